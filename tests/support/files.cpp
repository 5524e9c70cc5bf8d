#include "support/files.h"

#include "patterns/fileerror.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the child: writes all of `bytes` to `fd`, as far as it goes.
void WriteOut(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

QString Forked(const std::function<QString()> &operation, int seconds, bool dropRoot)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("(no pipe: %1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return QStringLiteral("(no child: %1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (child == 0) {
        // _exit: nothing of the test process (buffered output, exit handlers,
        // the leak check) runs twice.
        ::close(channel[0]);
        if (dropRoot
            && (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedId) != 0 || ::setuid(UnprivilegedId) != 0
                || ::geteuid() == 0)) {
            WriteOut(channel[1], QByteArray("(cannot give up root: ") + std::strerror(errno) + ")");
            ::_exit(1);
        }
        QString text;
        try {
            text = operation();
        } catch (const std::exception &error) {
            text = QStringLiteral("(exception: %1)").arg(QString::fromUtf8(error.what()));
        }
        WriteOut(channel[1], text.toUtf8());
        ::_exit(0);
    }

    ::close(channel[1]);
    QByteArray received;
    bool timedOut = false;
    pollfd ready{channel[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int polled = left.count() > 0 ? ::poll(&ready, 1, int(left.count())) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0) {
            timedOut = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    ::close(channel[0]);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        return QStringLiteral("(still running after %1 s)").arg(seconds);
    if (WIFSIGNALED(status))
        return QStringLiteral("(child ended by signal %1)").arg(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return QStringLiteral("(child exited with %1) %2").arg(WEXITSTATUS(status)).arg(QString::fromUtf8(received));
    return QString::fromUtf8(received);
}

} // namespace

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

bool RunsAsRoot() { return ::geteuid() == 0; }

bool OpenToAll(const QString &folder)
{
    return ::chmod(QFile::encodeName(folder).constData(), 0777) == 0;
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

int ModeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QString InChildProcess(const std::function<QString()> &operation, int seconds)
{
    return Forked(operation, seconds, false);
}

QString AsUnprivilegedUser(const std::function<QString()> &operation)
{
    return RunsAsRoot() ? Forked(operation, 30, true) : operation();
}

PipeReader::PipeReader(const QString &path)
    : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
    if (fd_ < 0)
        return;
    // Until a writer has opened the pipe, poll() waits rather than reporting
    // its end, and read() would find no writer and report the end at once.
    thread_ = std::thread([this] {
        for (;;) {
            pollfd ready{fd_, POLLIN, 0};
            const int polled = ::poll(&ready, 1, 30000);
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                return;
            char buffer[65536];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0)
                bytes_.append(buffer, n);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                return;
        }
    });
}

PipeReader::~PipeReader()
{
    if (thread_.joinable())
        thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

QByteArray PipeReader::Bytes()
{
    if (thread_.joinable())
        thread_.join();
    return bytes_;
}
