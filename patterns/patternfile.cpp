#include "patterns/patternfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint8_t Blank = 0x20;
constexpr std::uint8_t Cr = 0x0D;
constexpr std::uint8_t Lf = 0x0A;
constexpr std::uint8_t EndOfText = 26; // Ctrl+Z

std::string ParentFolder(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFolder(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void Fail(int error, const std::string &path)
{
    throw FileError(PatternErrorText(error, path));
}

// Closes a descriptor on every path out of a scope unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    // Closes now; returns 0 or the error number.
    int Close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes all of `bytes`; returns 0 or the error number.
int WriteAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Devices, pipes and the like cannot be replaced by a rename: they are
// written in place.
void WriteInPlace(const std::string &path, const std::string &bytes)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (fd.Get() < 0)
        Fail(errno, path);
    if (const int error = WriteAll(fd.Get(), bytes))
        Fail(error, path);
    if (const int error = fd.Close())
        Fail(error, path);
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void WriteReplacing(const std::string &path, const std::string &bytes, mode_t mode)
{
    std::string base = BaseName(path).substr(0, 200);
    std::string temporary = ParentFolder(path) + "/." + base + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        Fail(errno, path);

    int error = ::fchmod(fd.Get(), mode) == 0 ? 0 : errno;
    if (!error)
        error = WriteAll(fd.Get(), bytes);
    if (!error && ::fsync(fd.Get()) != 0)
        error = errno;
    if (const int closeError = fd.Close(); !error)
        error = closeError;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.c_str());
        Fail(error, path);
    }
}

} // namespace

std::string PatternErrorText(int error, const std::string &path)
{
    switch (error) {
    case ENOENT:
        return IsFolder(ParentFolder(path)) ? "File not found" : "Invalid filename";
    case ENOTDIR:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(error);
    }
}

std::string EncodePattern(const Grid &grid)
{
    std::string bytes;
    bytes.reserve(PatternFileSize);
    for (int y = 0; y < BoardSize; ++y) {
        for (int x = 0; x < BoardSize; ++x)
            bytes += grid[CellIndex(x, y)] ? 'x' : ' ';
        bytes += "\r\n";
    }
    return bytes;
}

void PatternParser::Feed(const std::uint8_t *data, std::size_t size)
{
    for (std::size_t i = 0; i < size && !ended_; ++i)
        Put(data[i]);
}

const Grid &PatternParser::Finish()
{
    if (pendingCr_ && !ended_)
        SetCell(true); // a CR at the very end is an ordinary character
    pendingCr_ = false;
    ended_ = true;
    return grid_;
}

void PatternParser::Put(std::uint8_t byte)
{
    if (pendingCr_) {
        pendingCr_ = false;
        if (byte == Lf) {
            EndRow();
            return;
        }
        SetCell(true); // not a line end: the CR is a character of the row
    }
    if (byte == EndOfText) {
        ended_ = true;
        return;
    }
    if (byte == Lf) {
        EndRow();
        return;
    }
    if (skipping_)
        return;
    if (byte == Cr) {
        pendingCr_ = true;
        return;
    }
    SetCell(byte != Blank);
}

void PatternParser::SetCell(bool alive)
{
    grid_[CellIndex(column_, row_)] = alive ? 1 : 0;
    if (++column_ == BoardSize)
        skipping_ = true;
}

void PatternParser::EndRow()
{
    column_ = 0;
    skipping_ = false;
    if (++row_ == BoardSize)
        ended_ = true;
}

void WritePattern(const std::string &path)
{
    const std::string bytes = EncodePattern(boardState.current);

    std::string target = path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Replace the file the link points to, not the link.
        if (char *resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }

    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            Fail(EISDIR, target);
        if (!S_ISREG(st.st_mode)) {
            WriteInPlace(target, bytes);
            return;
        }
        WriteReplacing(target, bytes, st.st_mode & 07777);
        return;
    }
    WriteReplacing(target, bytes, NewFileMode());
}

Grid ReadPatternFile(const std::string &path)
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        Fail(errno, path);

    PatternParser parser;
    std::uint8_t buffer[16384];
    while (!parser.Ended()) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, path);
        }
        if (n == 0)
            break;
        parser.Feed(buffer, static_cast<std::size_t>(n));
    }
    const Grid grid = parser.Finish();
    if (const int error = fd.Close())
        Fail(error, path);
    return grid;
}

void ReadPattern(const std::string &path)
{
    boardState.current = ReadPatternFile(path);
}

bool FileExists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
