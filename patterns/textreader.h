// What the text format readers (RLE, Plaintext, Life 1.05, Life 1.06)
// share: bytes turned into characters and line ends, whole numbers of
// bounded length, and the box of live cells. Internal to patterns/.
#pragma once

#include "patterns/formatreader.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

// The readers' own names, apart from the rest of the program.
namespace formatreaders {

// "The pattern is 120 × 80 cells; the board holds 60 × 60.", with "at
// least" before the size when it was measured on part of the pattern.
std::string PatternSizeText(std::int64_t width, std::int64_t height, bool atLeast = false);

// A whole number read one character at a time, with an optional sign:
// up to 18 significant digits, so that sums and differences of a few stay
// well inside 64 bits.
class Number {
public:
    static constexpr int MaxDigits = 18;

    // The first character; false when it cannot start a number.
    bool Start(char c, bool signAllowed);
    // A further digit; false when the number grows too large.
    bool AddDigit(char c);
    bool HasDigits() const { return hasDigits_; }
    std::int64_t Value() const { return negative_ ? -value_ : value_; }
    // The number as written, cut after 20 characters or where it grew too
    // large and followed by "..." then, for messages.
    std::string Text() const { return std::string(text_, std::size_t(textLength_)); }

private:
    static constexpr int TextLength = 20;

    void Note(char c);

    std::int64_t value_ = 0;
    int digits_ = 0;
    bool negative_ = false;
    bool hasDigits_ = false;
    int textLength_ = 0;
    char text_[TextLength + 3] = {};
};

// The live cells of a pattern whose size is known only at its end: kept
// in a window around the first cell that holds any pattern fitting the
// board, while the box of all cells is measured whatever its size.
class CellBox {
public:
    void Add(std::int64_t x, std::int64_t y);
    bool TooLarge() const { return tooLarge_; }
    // The cells with their box centred on the board (left and top rounding
    // down); FileError(PatternSizeText(...)) when the box is larger.
    Grid Place(bool partOfPattern = false) const;

private:
    static constexpr int Reach = BoardSize - 1; // farthest a cell lies from the first
    static constexpr int Side = 2 * Reach + 1;

    std::bitset<Side * Side> window_;
    std::int64_t originX_ = 0; // the window's corner: the first cell less Reach
    std::int64_t originY_ = 0;
    std::int64_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    bool any_ = false;
    bool tooLarge_ = false;
};

// Turns bytes into characters and line ends: LF, CR LF and CR alone each
// end a line, and a UTF-8 byte order mark at the very start is skipped.
// Lines are counted from 1. At the end of the input an unfinished last line
// is ended, so that End() always sees the number of the line after the last.
class TextReader : public FormatReader {
public:
    void Feed(std::string_view bytes) final;
    bool Ended() const final { return ended_; }
    Pattern Finish() final;

protected:
    explicit TextReader(const char *formatName) : formatName_(formatName) {}

    // Any byte but CR and LF.
    virtual void Character(unsigned char byte) = 0;
    // Line() is still the number of the line that ends.
    virtual void LineEnd() = 0;
    // After the last line end.
    virtual Pattern End() = 0;

    std::int64_t Line() const { return line_; }
    // For the formats whose size shows only at the end: a live cell, and
    // the cells with their box centred on the board. Once the box is too
    // large, at most MeasuringBytes more bytes are read to measure it; an
    // input longer than that is cut short and its size given as "at least".
    void AddCell(std::int64_t x, std::int64_t y);
    Grid PlaceCells() const;
    // The rest of the input is ignored.
    void Stop() { ended_ = true; }
    // Throws FileError("<format> line <n>: <what>").
    [[noreturn]] void Fail(const std::string &what) const { FailAt(line_, what); }
    [[noreturn]] void FailAt(std::int64_t line, const std::string &what) const;
    // "unexpected character '%'."
    [[noreturn]] void FailUnexpected(unsigned char byte) const;

    // A character of a row of cells drawn with '.' for a dead cell and a
    // character for which `live` holds for a live one. Blanks may only end
    // the row: `blank` keeps the row's first one (0 while none was seen).
    // Anything else fails.
    enum class RowCharacter { Blank, Dead, Live };
    RowCharacter ReadRowCharacter(unsigned char byte, bool live, unsigned char &blank) const;

private:
    void Put(unsigned char byte);

    static constexpr std::int64_t MeasuringBytes = std::int64_t(4) << 20;

    const char *formatName_;
    CellBox cells_;
    std::int64_t measuringLeft_ = -1; // bytes left to read once too large
    bool cut_ = false;                // the input was cut short
    std::int64_t line_ = 1;
    int startBytes_ = 0;     // bytes of the byte order mark matched; -1 once past it
    bool afterCr_ = false;   // an LF now completes a CR LF pair
    bool lineOpen_ = false;  // the current line has bytes
    bool ended_ = false;
};

std::unique_ptr<FormatReader> MakeRleReader();
std::unique_ptr<FormatReader> MakePlaintextReader();
std::unique_ptr<FormatReader> MakeLife105Reader();
std::unique_ptr<FormatReader> MakeLife106Reader();

inline bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

} // namespace formatreaders
