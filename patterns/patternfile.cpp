#include "patterns/patternfile.h"

#include "patterns/descriptor.h"
#include "patterns/safefile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint8_t Blank = 0x20;
constexpr std::uint8_t Cr = 0x0D;
constexpr std::uint8_t Lf = 0x0A;
constexpr std::uint8_t EndOfText = 26; // Ctrl+Z

bool IsFolder(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void Fail(int error, const std::string &path)
{
    throw FileError(PatternErrorText(error, path));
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
    if (grid.Width() != BoardSize || grid.Height() != BoardSize) {
        throw FileError("Tessaly pattern files hold 60 \xC3\x97 60 boards; choose RLE to save a board of "
                        + std::to_string(grid.Width()) + " \xC3\x97 " + std::to_string(grid.Height()) + ".");
    }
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

void WriteFileText(const std::string &path, std::string_view bytes)
{
    if (const int error = WriteWholeFile(path, bytes).error)
        Fail(error, path);
}

void WritePattern(const BoardState &state, const std::string &path)
{
    WriteFileText(path, EncodePattern(state.current));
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

void ReadPattern(BoardState &state, const std::string &path)
{
    state.current = ReadPatternFile(path);
}

bool FileExists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
