// Writes the application icon as PNG files for installation:
// <folder>/<size>x<size>/tessaly.png for each size named.
#include "ui/artwork.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QString folder = QStringLiteral("%1/%2x%2").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (size <= 0 || !QDir().mkpath(folder)
            || !ApplicationIconImage(size).save(folder + QStringLiteral("/tessaly.png"))) {
            std::fprintf(stderr, "cannot write the %s-pixel icon into %s\n", argv[i], argv[1]);
            return 1;
        }
    }
    return 0;
}
