// The pattern files people share, besides the program's own format: RLE,
// Plaintext (.cells), Life 1.05, Life 1.06 and two-state Macrocell (.mc).
// Bytes in, a board (and the rule and board the file names, if any) or a
// FileError out; no Qt.
#pragma once

#include "engine/boardstate.h"
#include "patterns/fileerror.h"
#include "patterns/rule.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class PatternFormat {
    Lenient,   // the program's own format, read by PatternParser
    Rle,
    Plaintext,
    Life105,
    Life106,
    Macrocell,
    MCell, // refused: "MCell files are not supported."
};

// "RLE", "Plaintext", "Life 1.05", "Life 1.06", "Macrocell", "MCell";
// "Tessaly" for Lenient.
std::string_view FormatName(PatternFormat format);

// The content is judged on its first DetectionWindow bytes.
constexpr std::size_t DetectionWindow = 64 * 1024;

// Which reader a file goes to. By content first: a first line "#Life 1.05"
// or "#Life 1.06", a first line starting with "[M2]" (Macrocell) or
// "#MCell" (MCell, refused); an RLE header ("x = ...") as the first line
// that is neither blank nor a '#' line. Then by the extension of `fileName`
// (a name or a path, any case): ".rle", ".cells", ".mc", and ".lif", which
// goes to Life 1.06 when its first line that is neither blank nor a '#'
// line is two whole numbers and to Life 1.05 otherwise. Everything else is Lenient.
// A UTF-8 byte order mark at the start is skipped.
PatternFormat DetectFormat(std::string_view bytes, std::string_view fileName);

// The extension of the last part of `fileName` (a name or a path), in lower
// case and without its dot; empty when there is none.
std::string LowerExtension(std::string_view fileName);

// Which reader pasted text goes to. It has no file name to tell Plaintext
// from the program's own format, where '.' is a live cell too: by content as
// DetectFormat, and then text whose first line that is not blank is a '!'
// comment or only '.' and 'O' is Plaintext, as a ".cells" file would be.
PatternFormat DetectPastedFormat(std::string_view text);

struct Pattern {
    Grid grid{}; // the cells on the board they were placed on
    std::optional<Rule> rule; // none when the file names no rule
    // The board's size and edges when the rule names them (":P60,60",
    // ":T48,48"), which the grid then has.
    std::optional<Topology> topology;

    friend bool operator==(const Pattern &, const Pattern &) = default;
};

// Where a pattern read goes: the board it is placed on, and whether a
// pattern larger than that board may make the board larger. The default is
// the start-up board, 60 x 60, which refuses larger patterns.
struct Placement {
    int width = BoardSize; // MinBoardSide..MaxBoardSide
    int height = BoardSize;
    // A larger pattern makes the board max(width, pattern width) x
    // max(height, pattern height), up to MaxBoardSide a side: from the
    // start-up board, the smallest board of at least 60 x 60 that holds it.
    bool fit = false;
    // A suffix in the file's rule (":P100,80", ":T100,80") names the board
    // the pattern goes on, its size and edges, whatever the above says; a
    // pattern larger than that board is refused. Set false where the board
    // is chosen otherwise (the command line's --size): the suffix is then
    // still read and checked, but the board above holds the pattern and
    // Pattern::topology stays empty.
    bool suffixSetsBoard = true;
    // The board is the pattern's own box (at least 1 x 1, at most
    // MaxBoardSide a side), its top-left cell at (0, 0), whatever the above
    // says: a pattern read to be put somewhere on a board later. A suffix is
    // read and checked, but names no board.
    bool ownBox = false;

    friend bool operator==(const Placement &, const Placement &) = default;
};

// The pattern's box is centred on the board, left and top rounding down:
// for RLE the box "x = W, y = H" of its header, for Plaintext, Life
// 1.05/1.06 and Macrocell the box of its live cells (where an RLE of the
// same cells would put them), for the program's own format the
// whole 60 x 60 board it holds; a 60 x 60 RLE lands where it was saved.
// The board is the placement's, or the one a suffix in the file's rule
// names, or with `fit` one made large enough. A box larger than the board is
// refused: "The pattern is 120 × 80 cells; the board holds 60 × 60.", or
// when fitting "... the board holds at most 4096 × 4096." (a
// PatternSizeError); for the formats whose box shows only at their end,
// reading goes on for a bounded part of the rest to measure it (see
// TextReader), and a longer rest gives "The pattern is at least ...". A rule
// other than a two-state life-like one is refused too (see ParseBoardRule),
// and a fault in the file by a message naming the format and line ("RLE line
// 3: unexpected character '%'."). Reading stops at the first fault. Memory
// stays bounded whatever the input: at most one board of the size the
// pattern is placed on, and for the measured formats 2.3 MiB more.
// Throws FileError (PatternSizeError among them) and nothing else.
Pattern DecodePattern(std::string_view bytes, std::string_view fileName, const Placement &placement = {});
Pattern DecodePatternAs(std::string_view bytes, PatternFormat format, const Placement &placement = {});

// Reads the file at `path` as DecodePattern would, through a buffer, so
// that reading stops at the first fault, at the end of the pattern ('!' in
// RLE), once an RLE header shows the pattern too large, or once the other
// formats' box was measured as above. I/O errors give
// FileError(PatternErrorText(errno, path)).
Pattern ReadPatternAny(const std::string &path, const Placement &placement = {});

// The board as RLE: "#N name" (left out for an empty name; line breaks in
// it become blanks), a "#C" line naming Tessaly, the header
// "x = W, y = H, rule = ..." with the grid's size and the runs, in lines of
// at most 70 characters. Trailing dead cells of a row and empty rows at the
// end are left out. Any board but the start-up one, 60 x 60 with bounded
// edges, has its size and edges after the rule (":PW,H", or ":TW,H" when
// `wrap`), so that it reopens as it was.
std::string EncodeRle(const Grid &grid, const Rule &rule, std::string_view name, bool wrap = false);
// The same for a part of a board (a selection copied): the rule without a
// size, since the cells bring no board of their own.
std::string EncodeRleCells(const Grid &cells, const Rule &rule, std::string_view name);
