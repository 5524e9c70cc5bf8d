#include "patterns/formats.h"

#include "patterns/descriptor.h"
#include "patterns/formatreader.h"
#include "patterns/gzip.h"
#include "patterns/patternfile.h"
#include "patterns/textreader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The program's own format, read exactly as ReadPatternFile reads it: its
// 60 x 60 cells are the pattern's box, centred on a larger board.
class LenientReader final : public FormatReader {
public:
    explicit LenientReader(const Placement &placement) : placement_(placement) {}

    void Feed(std::string_view bytes) override
    {
        parser_.Feed(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    }
    bool Ended() const override { return parser_.Ended(); }
    Pattern Finish() override
    {
        const Grid &grid = parser_.Finish();
        const Topology board = formatreaders::BoardFor(placement_, std::nullopt, BoardSize, BoardSize);
        if (board.width == BoardSize && board.height == BoardSize)
            return Pattern{grid, std::nullopt, std::nullopt};
        return Pattern{Resized(grid, board.width, board.height), std::nullopt, std::nullopt};
    }

private:
    Placement placement_;
    PatternParser parser_;
};

// MCell files (MCell's own format, "#MCell" on the first line) hold rules
// of many states and neighbourhoods: refused whole, without reading them.
class MCellRefusal final : public FormatReader {
public:
    void Feed(std::string_view) override {}
    bool Ended() const override { return true; }
    Pattern Finish() override { throw FileError("MCell files are not supported."); }
};

using formatreaders::IsBlank;
using formatreaders::IsDigit;

// Splits text into lines at LF, CR LF or CR.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    bool Next(std::string_view &line)
    {
        if (done_)
            return false;
        const std::size_t end = text_.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            line = text_;
            done_ = true;
            return true;
        }
        line = text_.substr(0, end);
        const bool crLf = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
        text_.remove_prefix(end + (crLf ? 2 : 1));
        return true;
    }

private:
    std::string_view text_;
    bool done_ = false;
};

std::string_view WithoutLeadingBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// `line` starts with `word` followed by nothing or a blank.
bool StartsWithWord(std::string_view line, std::string_view word)
{
    return line.substr(0, word.size()) == word && (line.size() == word.size() || IsBlank(line[word.size()]));
}

// The first line that is neither blank nor a '#' line, without its
// leading blanks; empty when there is none.
std::string_view FirstContentLine(std::string_view text)
{
    Lines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        line = WithoutLeadingBlanks(line);
        if (!line.empty() && line.front() != '#')
            return line;
    }
    return {};
}

// Two whole numbers, each with an optional sign, separated by blanks.
bool IsCoordinateLine(std::string_view line)
{
    std::size_t at = 0;
    for (int i = 0; i < 2; ++i) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at < line.size() && (line[at] == '-' || line[at] == '+'))
            ++at;
        const std::size_t digits = at;
        while (at < line.size() && IsDigit(line[at]))
            ++at;
        if (at == digits || (i == 0 && (at == line.size() || !IsBlank(line[at]))))
            return false;
    }
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    return at == line.size();
}


// Reads up to `size` bytes, fewer only at the end of the file; -1 with
// errno set on an error.
ssize_t ReadSome(int fd, char *buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

namespace {

// A compressed file, whose first piece `bytes` is in `buffer`: inflated
// piece by piece into the reader of the format its contents and its name
// without ".gz" say, until the reader has had enough.
Pattern ReadGzipPattern(int fd, std::string &buffer, std::string_view bytes, const std::string &path,
                        const Placement &placement)
{
    GzipInflater inflater;
    std::unique_ptr<FormatReader> reader;
    std::string start; // the contents' first bytes, which tell the format
    const auto sink = [&](std::string_view piece) {
        if (!reader) {
            start.append(piece);
            if (start.size() < DetectionWindow)
                return true;
            reader = MakeFormatReader(DetectFormat(start, WithoutGzipSuffix(path)), placement);
            reader->Feed(start);
            return !reader->Ended();
        }
        reader->Feed(piece);
        return !reader->Ended();
    };
    while (!bytes.empty() && !inflater.Ended()) {
        inflater.Feed(bytes, sink);
        if (inflater.Ended())
            break;
        const ssize_t n = ReadSome(fd, buffer.data(), buffer.size());
        if (n < 0)
            throw FileError(PatternErrorText(errno, path));
        bytes = std::string_view(buffer.data(), static_cast<std::size_t>(n));
    }
    inflater.Finish();
    if (!reader) {
        reader = MakeFormatReader(DetectFormat(start, WithoutGzipSuffix(path)), placement);
        reader->Feed(start);
    }
    return reader->Finish();
}

} // namespace

std::string LowerExtension(std::string_view fileName)
{
    const auto slash = fileName.find_last_of('/');
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string_view::npos)
        return {};
    std::string extension(fileName.substr(dot + 1));
    for (char &c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

std::string_view FormatName(PatternFormat format)
{
    switch (format) {
    case PatternFormat::Lenient:
        return "Tessaly";
    case PatternFormat::Rle:
        return "RLE";
    case PatternFormat::Plaintext:
        return "Plaintext";
    case PatternFormat::Life105:
        return "Life 1.05";
    case PatternFormat::Life106:
        return "Life 1.06";
    case PatternFormat::Macrocell:
        return "Macrocell";
    case PatternFormat::MCell:
        return "MCell";
    }
    return "?";
}

PatternFormat DetectFormat(std::string_view bytes, std::string_view fileName)
{
    std::string_view text = bytes.substr(0, DetectionWindow);
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    std::string_view first;
    if (Lines(text).Next(first)) {
        if (StartsWithWord(first, "#Life 1.05"))
            return PatternFormat::Life105;
        if (StartsWithWord(first, "#Life 1.06"))
            return PatternFormat::Life106;
        if (first.substr(0, 4) == "[M2]")
            return PatternFormat::Macrocell;
        if (first.substr(0, 6) == "#MCell")
            return PatternFormat::MCell;
    }
    std::string_view content = FirstContentLine(text);
    if (!content.empty() && content.front() == 'x' && WithoutLeadingBlanks(content.substr(1)).substr(0, 1) == "=")
        return PatternFormat::Rle;

    const std::string extension = LowerExtension(fileName);
    if (extension == "rle")
        return PatternFormat::Rle;
    if (extension == "cells")
        return PatternFormat::Plaintext;
    if (extension == "mc")
        return PatternFormat::Macrocell;
    if (extension == "lif")
        return IsCoordinateLine(content) ? PatternFormat::Life106 : PatternFormat::Life105;
    return PatternFormat::Lenient;
}

PatternFormat DetectPastedFormat(std::string_view text)
{
    const PatternFormat format = DetectFormat(text, "");
    if (format != PatternFormat::Lenient)
        return format;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t last = line.find_last_not_of(" \t\r");
        if (last == std::string_view::npos)
            continue;
        line = line.substr(0, last + 1);
        const bool plaintext = line.front() == '!' || line.find_first_not_of(".O") == std::string_view::npos;
        return plaintext ? PatternFormat::Plaintext : PatternFormat::Lenient;
    }
    return PatternFormat::Lenient;
}

std::unique_ptr<FormatReader> MakeFormatReader(PatternFormat format, const Placement &placement)
{
    formatreaders::CheckPlacement(placement);
    switch (format) {
    case PatternFormat::Rle:
        return formatreaders::MakeRleReader(placement);
    case PatternFormat::Plaintext:
        return formatreaders::MakePlaintextReader(placement);
    case PatternFormat::Life105:
        return formatreaders::MakeLife105Reader(placement);
    case PatternFormat::Life106:
        return formatreaders::MakeLife106Reader(placement);
    case PatternFormat::Macrocell:
        return formatreaders::MakeMacrocellReader(placement);
    case PatternFormat::MCell:
        return std::make_unique<MCellRefusal>();
    case PatternFormat::Lenient:
        break;
    }
    return std::make_unique<LenientReader>(placement);
}

Pattern DecodePatternAs(std::string_view bytes, PatternFormat format, const Placement &placement)
{
    const auto reader = MakeFormatReader(format, placement);
    reader->Feed(bytes);
    return reader->Finish();
}

Pattern DecodePattern(std::string_view bytes, std::string_view fileName, const Placement &placement)
{
    if (IsGzip(bytes)) {
        const std::string inflated = Inflate(bytes);
        return DecodePatternAs(inflated, DetectFormat(inflated, WithoutGzipSuffix(fileName)), placement);
    }
    return DecodePatternAs(bytes, DetectFormat(bytes, fileName), placement);
}

Pattern ReadPatternAny(const std::string &path, const Placement &placement)
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        throw FileError(PatternErrorText(errno, path));

    std::string buffer(DetectionWindow, '\0');
    ssize_t n = ReadSome(fd.Get(), buffer.data(), buffer.size());
    if (n < 0)
        throw FileError(PatternErrorText(errno, path));
    std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
    if (IsGzip(bytes)) {
        Pattern pattern = ReadGzipPattern(fd.Get(), buffer, bytes, path, placement);
        if (const int error = fd.Close())
            throw FileError(PatternErrorText(error, path));
        return pattern;
    }
    const auto reader = MakeFormatReader(DetectFormat(bytes, path), placement);
    while (!bytes.empty()) {
        reader->Feed(bytes);
        if (reader->Ended())
            break;
        n = ReadSome(fd.Get(), buffer.data(), buffer.size());
        if (n < 0)
            throw FileError(PatternErrorText(errno, path));
        bytes = std::string_view(buffer.data(), static_cast<std::size_t>(n));
    }
    Pattern pattern = reader->Finish();
    if (const int error = fd.Close())
        throw FileError(PatternErrorText(error, path));
    return pattern;
}

namespace {

// RLE of the grid's cells under a header naming `rule` as `ruleText` gives it.
std::string RleText(const Grid &grid, std::string_view name, const std::string &ruleText)
{
    std::string text;
    if (!name.empty()) {
        text += "#N ";
        for (const char c : name)
            text += c == '\r' || c == '\n' ? ' ' : c;
        text += '\n';
    }
    text += "#C Written by Tessaly.\n";
    const Topology board{grid.Width(), grid.Height(), false};
    text += "x = " + std::to_string(board.width) + ", y = " + std::to_string(board.height) + ", rule = " + ruleText
        + '\n';

    constexpr std::size_t MaxLine = 70;
    std::size_t lineStart = text.size();
    auto put = [&](int count, char tag) {
        std::string run = count > 1 ? std::to_string(count) : std::string();
        run += tag;
        if (text.size() - lineStart + run.size() > MaxLine) {
            text += '\n';
            lineStart = text.size();
        }
        text += run;
    };

    int rowEnds = 0; // rows ended since the last live cell written
    for (int y = 0; y < board.height; ++y) {
        int dead = 0; // dead cells since the last live cell written in this row
        for (int x = 0; x < board.width;) {
            const bool alive = grid[grid.Index(x, y)] != 0;
            int end = x + 1;
            while (end < board.width && (grid[grid.Index(end, y)] != 0) == alive)
                ++end;
            if (!alive) {
                dead = end - x;
            } else {
                if (rowEnds)
                    put(rowEnds, '$');
                if (dead)
                    put(dead, 'b');
                put(end - x, 'o');
                rowEnds = 0;
                dead = 0;
            }
            x = end;
        }
        ++rowEnds;
    }
    put(1, '!');
    text += '\n';
    return text;
}

} // namespace

std::string EncodeRle(const Grid &grid, const Rule &rule, std::string_view name, bool wrap)
{
    const Topology board{grid.Width(), grid.Height(), wrap};
    return RleText(grid, name, board == Topology{} ? RuleText(rule) : RuleText(rule, board));
}

std::string EncodeRleCells(const Grid &cells, const Rule &rule, std::string_view name)
{
    return RleText(cells, name, RuleText(rule));
}
