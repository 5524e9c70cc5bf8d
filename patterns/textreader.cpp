#include "patterns/textreader.h"

#include "patterns/messagetext.h"

#include <algorithm>
#include <bit>

namespace formatreaders {

namespace {
constexpr unsigned char ByteOrderMark[3] = {0xEF, 0xBB, 0xBF};
constexpr char Times[] = " \xC3\x97 "; // U+00D7 in UTF-8
} // namespace

std::string PatternSizeText(std::int64_t width, std::int64_t height, int boardWidth, int boardHeight, bool atLeast,
                            bool atMost)
{
    return std::string("The pattern is ") + (atLeast ? "at least " : "") + std::to_string(width) + Times
        + std::to_string(height) + " cells; the board holds " + (atMost ? "at most " : "")
        + std::to_string(boardWidth) + Times + std::to_string(boardHeight) + ".";
}

void CheckPlacement(const Placement &placement)
{
    for (const int side : {placement.width, placement.height}) {
        if (side < MinBoardSide || side > MaxBoardSide) {
            throw FileError("A board has " + std::to_string(MinBoardSide) + " to " + std::to_string(MaxBoardSide)
                            + " cells a side, not " + std::to_string(placement.width) + Times
                            + std::to_string(placement.height) + ".");
        }
    }
}

Topology BoardFor(const Placement &placement, const std::optional<Topology> &suffix, std::int64_t width,
                  std::int64_t height, bool atLeast)
{
    if (placement.ownBox) {
        if (width > MaxBoardSide || height > MaxBoardSide)
            throw PatternSizeError(PatternSizeText(width, height, MaxBoardSide, MaxBoardSide, atLeast, true));
        return Topology{std::max(int(width), 1), std::max(int(height), 1), false};
    }
    if (suffix && placement.suffixSetsBoard) {
        if (width > suffix->width || height > suffix->height)
            throw PatternSizeError(PatternSizeText(width, height, suffix->width, suffix->height, atLeast));
        return *suffix;
    }
    const Topology board{placement.width, placement.height, false};
    if (width <= board.width && height <= board.height)
        return board;
    if (!placement.fit)
        throw PatternSizeError(PatternSizeText(width, height, board.width, board.height, atLeast));
    if (width > MaxBoardSide || height > MaxBoardSide)
        throw PatternSizeError(PatternSizeText(width, height, MaxBoardSide, MaxBoardSide, atLeast, true));
    return Topology{std::max(board.width, int(width)), std::max(board.height, int(height)), false};
}

Topology LargestBoard(const Placement &placement, const std::optional<Topology> &suffix)
{
    if (placement.ownBox)
        return Topology{MaxBoardSide, MaxBoardSide, false};
    if (suffix && placement.suffixSetsBoard)
        return *suffix;
    if (placement.fit)
        return Topology{MaxBoardSide, MaxBoardSide, false};
    return Topology{placement.width, placement.height, false};
}

TextReader::TextReader(const char *formatName, const Placement &placement)
    : formatName_(formatName), placement_(placement)
{
}

void TextReader::Feed(std::string_view bytes)
{
    for (const char c : bytes) {
        if (ended_)
            return;
        if (measuringLeft_ >= 0 && measuringLeft_-- == 0) {
            ended_ = true;
            cut_ = true;
            return;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (startBytes_ >= 0) {
            if (byte == ByteOrderMark[startBytes_]) {
                if (++startBytes_ == 3)
                    startBytes_ = -1;
                continue;
            }
            // Not a byte order mark after all: its first bytes are text.
            const int matched = startBytes_;
            startBytes_ = -1;
            for (int i = 0; i < matched && !ended_; ++i)
                Put(ByteOrderMark[i]);
            if (ended_)
                return;
        }
        Put(byte);
    }
}

Pattern TextReader::Finish()
{
    const int matched = startBytes_;
    startBytes_ = -1;
    for (int i = 0; i < matched && !ended_; ++i)
        Put(ByteOrderMark[i]);
    if (!ended_ && lineOpen_) {
        lineOpen_ = false;
        LineEnd();
        ++line_;
    }
    ended_ = true;
    return End();
}

void TextReader::Put(unsigned char byte)
{
    if (byte == '\n' && afterCr_) {
        afterCr_ = false;
        return;
    }
    afterCr_ = byte == '\r';
    if (byte == '\n' || byte == '\r') {
        lineOpen_ = false;
        LineEnd();
        ++line_;
        return;
    }
    lineOpen_ = true;
    Character(byte);
}

void TextReader::FailAt(std::int64_t line, const std::string &what) const
{
    throw FileError(std::string(formatName_) + " line " + std::to_string(line) + ": " + what);
}

void TextReader::FailUnexpected(unsigned char byte) const
{
    Fail("unexpected " + messagetext::CharacterText(byte) + ".");
}

void TextReader::AddCell(std::int64_t x, std::int64_t y)
{
    cells_.Add(x, y);
    CheckBox();
}

void TextReader::SetSuffix(const std::optional<Topology> &suffix)
{
    suffix_ = suffix;
    CheckBox();
}

std::optional<Topology> TextReader::ReportedTopology() const
{
    return placement_.suffixSetsBoard && !placement_.ownBox ? suffix_ : std::nullopt;
}

void TextReader::CheckBox()
{
    if (cut_)
        return;
    const Topology largest = LargestBoard(placement_, suffix_);
    const bool tooLarge = cells_.Width() > largest.width || cells_.Height() > largest.height;
    if (tooLarge && measuringLeft_ < 0)
        measuringLeft_ = MeasuringBytes();
    else if (!tooLarge)
        measuringLeft_ = -1; // a suffix read since made the board large enough
}

std::int64_t TextReader::MeasuringBytes() const
{
    const Topology largest = LargestBoard(placement_, suffix_);
    const std::int64_t least = std::int64_t(4) << 20;
    const std::int64_t most = std::int64_t(32) << 20;
    return std::clamp(2 * std::int64_t(largest.width) * (largest.height + 2), least, most);
}

Grid TextReader::PlaceCells() const
{
    const Topology board = BoardFor(placement_, suffix_, cells_.Width(), cells_.Height(), cut_);
    Grid grid(board.width, board.height);
    if (cells_.Any())
        cells_.Place(grid, (board.width - cells_.Width()) / 2, (board.height - cells_.Height()) / 2);
    return grid;
}

bool Number::Start(char c, bool signAllowed)
{
    if (signAllowed && (c == '-' || c == '+')) {
        negative_ = c == '-';
        Note(c);
        return true;
    }
    return IsDigit(static_cast<unsigned char>(c)) && AddDigit(c);
}

bool Number::AddDigit(char c)
{
    hasDigits_ = true;
    Note(c);
    if (digits_ == 0 && c == '0')
        return true; // a leading zero
    if (digits_ == MaxDigits) {
        if (textLength_ <= TextLength) { // the number goes on
            for (const char dot : {'.', '.', '.'})
                text_[textLength_++] = dot;
        }
        return false;
    }
    value_ = value_ * 10 + (c - '0');
    ++digits_;
    return true;
}

void Number::Note(char c)
{
    if (textLength_ < TextLength) {
        text_[textLength_++] = c;
    } else if (textLength_ == TextLength) {
        for (const char dot : {'.', '.', '.'})
            text_[textLength_++] = dot;
    }
}

void CellBox::Add(std::int64_t x, std::int64_t y)
{
    if (!any_) {
        any_ = true;
        originX_ = x - Reach;
        originY_ = y - Reach;
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
        directory_.assign(std::size_t(Tiles) * Tiles, -1);
    } else {
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }
    if (tooLarge_)
        return;
    if (maxX_ - minX_ >= MaxBoardSide || maxY_ - minY_ >= MaxBoardSide) {
        tooLarge_ = true; // from here on only the box is measured
        std::vector<std::int32_t>().swap(directory_);
        std::deque<Tile>().swap(tiles_);
        return;
    }
    // The box holds the first cell and is at most MaxBoardSide wide and
    // high, so the cell is at most Reach from it either way.
    const auto dx = static_cast<std::size_t>(x - originX_);
    const auto dy = static_cast<std::size_t>(y - originY_);
    std::int32_t &slot = directory_[dx / TileSide * Tiles + dy / TileSide];
    if (slot < 0) {
        slot = std::int32_t(tiles_.size());
        tiles_.emplace_back();
    }
    tiles_[std::size_t(slot)][dy % TileSide] |= std::uint64_t{1} << (dx % TileSide);
}

void CellBox::Place(Grid &grid, std::int64_t left, std::int64_t top) const
{
    for (std::size_t i = 0; i < directory_.size(); ++i) {
        if (directory_[i] < 0)
            continue;
        const Tile &tile = tiles_[std::size_t(directory_[i])];
        const std::int64_t tileX = originX_ + std::int64_t(i / Tiles) * TileSide - minX_ + left;
        const std::int64_t tileY = originY_ + std::int64_t(i % Tiles) * TileSide - minY_ + top;
        for (int row = 0; row < TileSide; ++row) {
            for (std::uint64_t bits = tile[std::size_t(row)]; bits; bits &= bits - 1) {
                const int column = std::countr_zero(bits);
                grid[grid.Index(int(tileX + column), int(tileY + row))] = 1;
            }
        }
    }
}

TextReader::RowCharacter TextReader::ReadRowCharacter(unsigned char byte, bool live, unsigned char &blank) const
{
    if (IsBlank(byte)) {
        if (!blank)
            blank = byte;
        return RowCharacter::Blank;
    }
    if (blank)
        FailUnexpected(blank); // blanks only at the end of a row
    if (live)
        return RowCharacter::Live;
    if (byte != '.')
        FailUnexpected(byte);
    return RowCharacter::Dead;
}

} // namespace formatreaders
