// Files for tests: contents, errors raised, a scoped file size limit that
// makes writes fail part-way, operations run in a child process (as an
// unprivileged user or with a deadline), and a reader for named pipes.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/resource.h>
#include <sys/types.h>
#include <thread>

// The file's bytes, or "(unreadable)".
QByteArray Contents(const QString &path);
// Creates or truncates `path` with `bytes`; false when that failed.
bool PutFile(const QString &path, const QByteArray &bytes);

// The text of the FileError that `operation` raises, or "no error".
QString ErrorOf(const std::function<void()> &operation);

// While it lives, no file of this process may grow past `bytes`: a write
// past the limit fails with EFBIG (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

// The user and group an unprivileged run takes when the tests run as root:
// the overflow id, "nobody" on Debian.
constexpr uid_t UnprivilegedId = 65534;

bool RunsAsRoot();

// Runs `operation` in a forked child process and returns the text it
// returned, or a text in brackets saying why there is none or what went
// wrong: the child was still running after `seconds` (it is then killed),
// died, or ended with an exit code other than 0.
QString InChildProcess(const std::function<QString()> &operation, int seconds = 30);

// Runs `operation` without root's rights and returns its text. As root, in a
// forked child (as InChildProcess) that first takes UnprivilegedId as user
// and group, with no supplementary groups; otherwise right here. A folder
// the operation writes in must be writable by that user.
QString AsUnprivilegedUser(const std::function<QString()> &operation);

// Lets anyone write in `folder`, so that only a file's own mode stands in
// the way of a save there (the sticky /tmp would refuse a rename by itself).
bool OpenToAll(const QString &folder);

// The names in `folder`, hidden ones included, in order.
QStringList Entries(const QString &folder);

// The permission bits of `path` (links followed), or -1 when it is missing.
int ModeOf(const QString &path);

// Opens the named pipe `path` for reading at once and takes everything
// written to it on a thread of its own, until the last writer closes it (or
// nothing comes for 30 s).
class PipeReader {
public:
    explicit PipeReader(const QString &path);
    ~PipeReader();
    PipeReader(const PipeReader &) = delete;
    PipeReader &operator=(const PipeReader &) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Waits until the writer has closed the pipe; the bytes read.
    QByteArray Bytes();

private:
    int fd_;
    QByteArray bytes_;
    std::thread thread_;
};
