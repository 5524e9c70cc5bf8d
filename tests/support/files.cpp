#include "support/files.h"

#include "patterns/fileerror.h"

#include <QFile>

#include <csignal>

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool PutFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString ErrorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const FileError &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("no error");
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit low = saved_;
    low.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &low);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
}
