#include "patterns/textreader.h"

#include "patterns/messagetext.h"

#include <algorithm>

namespace formatreaders {

namespace {
constexpr unsigned char ByteOrderMark[3] = {0xEF, 0xBB, 0xBF};
constexpr char Times[] = " \xC3\x97 "; // U+00D7 in UTF-8
} // namespace

std::string PatternSizeText(std::int64_t width, std::int64_t height, bool atLeast)
{
    return std::string("The pattern is ") + (atLeast ? "at least " : "") + std::to_string(width) + Times
        + std::to_string(height)
        + " cells; the board holds " + std::to_string(BoardSize) + Times + std::to_string(BoardSize) + ".";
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
    if (cells_.TooLarge() && measuringLeft_ < 0)
        measuringLeft_ = MeasuringBytes;
}

Grid TextReader::PlaceCells() const
{
    return cells_.Place(cut_);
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
    } else {
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }
    if (tooLarge_)
        return;
    if (maxX_ - minX_ >= BoardSize || maxY_ - minY_ >= BoardSize) {
        tooLarge_ = true; // from here on only the box is measured
        return;
    }
    // The box holds the first cell and is at most 60 wide and high, so the
    // cell is at most Reach from it either way.
    window_.set(static_cast<std::size_t>((x - originX_) * Side + (y - originY_)));
}

Grid CellBox::Place(bool partOfPattern) const
{
    Grid grid{};
    if (!any_)
        return grid;
    const std::int64_t width = maxX_ - minX_ + 1;
    const std::int64_t height = maxY_ - minY_ + 1;
    if (tooLarge_)
        throw FileError(PatternSizeText(width, height, partOfPattern));
    const std::int64_t left = (BoardSize - width) / 2;
    const std::int64_t top = (BoardSize - height) / 2;
    for (std::int64_t x = minX_; x <= maxX_; ++x) {
        for (std::int64_t y = minY_; y <= maxY_; ++y) {
            if (window_.test(static_cast<std::size_t>((x - originX_) * Side + (y - originY_))))
                grid[CellIndex(static_cast<int>(left + x - minX_), static_cast<int>(top + y - minY_))] = 1;
        }
    }
    return grid;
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
