#include "ui/examples.h"

#include <QFile>

namespace {

struct Kind {
    const char *title;
    QStringList files; // base names in examples/, in menu order
};

const QList<Kind> &Kinds()
{
    static const QList<Kind> kinds = {
        {"Still lifes", {"block", "beehive", "loaf"}},
        {"Oscillators", {"blinker", "toad", "beacon", "pulsar", "pentadecathlon", "figure-eight"}},
        {"Spaceships", {"glider", "lwss", "mwss", "hwss"}},
        {"Methuselahs", {"r-pentomino", "acorn", "diehard"}},
        {"Guns", {"gosper-glider-gun"}},
        {"Rules",
         {"ten-in-a-row", "maze", "walled-city", "eight-copies", "explosion", "lace", "nested-squares", "lattice"}},
    };
    return kinds;
}

// "r-pentomino" -> "rPentominoExampleAction".
QString ObjectName(const QString &base)
{
    QString name;
    bool upper = false;
    for (const QChar c : base) {
        if (c == '-') {
            upper = true;
            continue;
        }
        name += upper ? c.toUpper() : c;
        upper = false;
    }
    return name + QStringLiteral("ExampleAction");
}

// The "#N" and first "#C" lines of the comments before the header.
Example Read(const QString &kind, const QString &base)
{
    Example example{kind, ObjectName(base), QStringLiteral(":/examples/%1.rle").arg(base), {}, {}};
    QFile file(example.path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("example %s is not among the resources", qPrintable(example.path));
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith('#'))
            break;
        if (line.startsWith(QLatin1String("#N")) && example.name.isEmpty())
            example.name = line.mid(2).trimmed();
        else if (line.startsWith(QLatin1String("#C")) && example.description.isEmpty())
            example.description = line.mid(2).trimmed();
    }
    return example;
}

} // namespace

const QList<Example> &Examples()
{
    static const QList<Example> examples = [] {
        QList<Example> all;
        for (const Kind &kind : Kinds())
            for (const QString &base : kind.files)
                all.append(Read(QString::fromLatin1(kind.title), base));
        return all;
    }();
    return examples;
}

QStringList ExampleKinds()
{
    QStringList titles;
    for (const Kind &kind : Kinds())
        titles << QString::fromLatin1(kind.title);
    return titles;
}
