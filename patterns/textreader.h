// What the text format readers (RLE, Plaintext, Life 1.05, Life 1.06)
// share: bytes turned into characters and line ends, whole numbers of
// bounded length, and the box of live cells. Internal to patterns/.
#pragma once

#include "patterns/formatreader.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The readers' own names, apart from the rest of the program.
namespace formatreaders {

// "The pattern is 120 × 80 cells; the board holds 60 × 60.", with "at
// least" before the size when it was measured on part of the pattern, and
// "at most" before the board's when the board would have grown to hold it.
std::string PatternSizeText(std::int64_t width, std::int64_t height, int boardWidth, int boardHeight,
                            bool atLeast = false, bool atMost = false);

// Throws FileError unless the placement's board is MinBoardSide to
// MaxBoardSide a side.
void CheckPlacement(const Placement &placement);

// The board a box of width x height goes on, placed as `placement` says,
// with `suffix` the board the file's rule names, if any. Throws
// PatternSizeError(PatternSizeText(...)) when the box is larger.
Topology BoardFor(const Placement &placement, const std::optional<Topology> &suffix, std::int64_t width,
                  std::int64_t height, bool atLeast = false);

// The largest box that can go on any board `placement` allows, while no
// suffix was read: a suffix may name a board up to MaxBoardSide a side.
Topology LargestBoard(const Placement &placement, const std::optional<Topology> &suffix);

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

// The live cells of a pattern whose size is known only at its end. Every
// cell is kept while the box of all cells is at most MaxBoardSide a side,
// the largest board any pattern goes on; past that only the box is
// measured, whatever its size. Cells are kept in tiles of 64 x 64 made as
// cells land in them, in a window of 2 * MaxBoardSide - 1 cells a side
// around the first cell, which holds every box that size: at most 65 x 65
// tiles of 512 bytes (2.1 MiB) and a directory of 128 x 128 entries (64
// KiB), whatever the input.
class CellBox {
public:
    void Add(std::int64_t x, std::int64_t y);
    bool Any() const { return any_; }
    // The box of all cells added; 0 x 0 while none was.
    std::int64_t Width() const { return any_ ? maxX_ - minX_ + 1 : 0; }
    std::int64_t Height() const { return any_ ? maxY_ - minY_ + 1 : 0; }
    // The cells on `grid` with the box's corner at (left, top), which the
    // caller has made sure holds the box (so it was kept).
    void Place(Grid &grid, std::int64_t left, std::int64_t top) const;

private:
    static constexpr int TileSide = 64;
    static constexpr int Reach = MaxBoardSide - 1; // farthest a kept cell lies from the first
    static constexpr int Tiles = (2 * Reach + 1 + TileSide - 1) / TileSide; // a side of the window
    using Tile = std::array<std::uint64_t, TileSide>; // bit x of word y: cell (x, y) of the tile

    std::vector<std::int32_t> directory_; // Tiles x Tiles: index into tiles_, -1 for none
    std::deque<Tile> tiles_;              // grows without moving (or doubling) what it holds
    std::int64_t originX_ = 0; // the window's corner: the first cell less Reach
    std::int64_t originY_ = 0;
    std::int64_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    bool any_ = false;
    bool tooLarge_ = false; // the box outgrew MaxBoardSide: cells are no longer kept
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
    TextReader(const char *formatName, const Placement &placement);

    // Any byte but CR and LF.
    virtual void Character(unsigned char byte) = 0;
    // Line() is still the number of the line that ends.
    virtual void LineEnd() = 0;
    // After the last line end.
    virtual Pattern End() = 0;

    std::int64_t Line() const { return line_; }
    const Placement &Placed() const { return placement_; }
    // The board the file's rule names, once read; see Placement.
    void SetSuffix(const std::optional<Topology> &suffix);
    const std::optional<Topology> &Suffix() const { return suffix_; }
    // The topology a pattern reports: the suffix's where it sets the board.
    std::optional<Topology> ReportedTopology() const;
    // For the formats whose size shows only at the end: a live cell, and
    // the cells with their box centred on the board. Once the box is larger
    // than any board it could go on (LargestBoard), at most MeasuringBytes
    // more bytes are read to measure it; an input longer than that is cut
    // short and its size given as "at least".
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

    // What is read once the box is too large, to measure it: 4 MiB, or for
    // larger boards two bytes per cell of the largest board allowed (a
    // Plaintext file of that board is about one byte per cell), so that a
    // file a little too large for a 4096 x 4096 board (16.8 MB as
    // Plaintext) is measured whole; 32 MiB at most. Time only: measuring
    // keeps no cells.
    std::int64_t MeasuringBytes() const;
    void CheckBox();

    const char *formatName_;
    Placement placement_;
    std::optional<Topology> suffix_;
    CellBox cells_;
    std::int64_t measuringLeft_ = -1; // bytes left to read once too large
    bool cut_ = false;                // the input was cut short
    std::int64_t line_ = 1;
    int startBytes_ = 0;     // bytes of the byte order mark matched; -1 once past it
    bool afterCr_ = false;   // an LF now completes a CR LF pair
    bool lineOpen_ = false;  // the current line has bytes
    bool ended_ = false;
};

std::unique_ptr<FormatReader> MakeRleReader(const Placement &placement);
std::unique_ptr<FormatReader> MakePlaintextReader(const Placement &placement);
std::unique_ptr<FormatReader> MakeLife105Reader(const Placement &placement);
std::unique_ptr<FormatReader> MakeLife106Reader(const Placement &placement);
std::unique_ptr<FormatReader> MakeMacrocellReader(const Placement &placement);

inline bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

} // namespace formatreaders
