#include "patterns/safefile.h"

#include "patterns/descriptor.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a device or pipe may refuse to take more bytes before the write
// is given up.
constexpr int StallMilliseconds = 5000;
constexpr int MaxLinks = 40;

std::string BaseName(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}


// Writes all of `bytes`, waiting at most StallMilliseconds whenever a
// non-blocking descriptor is full; returns 0 or the error number.
int WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
        pollfd ready{fd, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, StallMilliseconds);
        if (polled == 0)
            return EAGAIN;
        if (polled < 0 && errno != EINTR)
            return errno;
    }
    return 0;
}

// The file that `path` names once every symbolic link is followed, whether
// or not that file exists; 0 or the error number (ELOOP for a cycle).
int FollowLinks(std::string &path)
{
    for (int hops = 0; hops < MaxLinks; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
        if (length < 0)
            return errno;
        if (length == static_cast<ssize_t>(sizeof buffer))
            return ENAMETOOLONG;
        std::string target(buffer, static_cast<std::size_t>(length));
        if (target.empty() || target[0] != '/')
            target = ParentFolder(path) + "/" + target;
        path = target;
    }
    return ELOOP;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

WriteOutcome WriteInPlace(const std::string &path, std::string_view bytes)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        return {errno, false};
    int error = WriteAll(fd.Get(), bytes);
    if (const int closeError = fd.Close(); !error)
        error = closeError;
    return {error, true};
}

WriteOutcome WriteReplacing(const std::string &path, std::string_view bytes, mode_t mode)
{
    std::string temporary = ParentFolder(path) + "/." + BaseName(path).substr(0, 200) + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return {errno, false};

    int error = ::fchmod(fd.Get(), mode) == 0 ? 0 : errno;
    if (!error)
        error = WriteAll(fd.Get(), bytes);
    if (!error && ::fsync(fd.Get()) != 0)
        error = errno;
    if (const int closeError = fd.Close(); !error)
        error = closeError;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error)
        ::unlink(temporary.c_str());
    return {error, true};
}

} // namespace

std::string ParentFolder(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

WriteOutcome WriteWholeFile(const std::string &path, std::string_view bytes)
{
    std::string target = path;
    if (const int error = FollowLinks(target))
        return {error, false};

    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return {errno, false};
        return WriteReplacing(target, bytes, NewFileMode());
    }
    if (S_ISDIR(st.st_mode))
        return {EISDIR, false};
    if (!S_ISREG(st.st_mode))
        return WriteInPlace(target, bytes);
    // The rename would replace a file that this user may not write; root
    // keeps its usual rights.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return {errno, false};
    return WriteReplacing(target, bytes, st.st_mode & 07777);
}
