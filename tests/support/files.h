// Files for tests: contents, errors raised, and a scoped file size limit
// that makes writes fail part-way.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/resource.h>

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
