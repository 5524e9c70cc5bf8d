// The pattern files people share, besides the program's own format: RLE,
// Plaintext (.cells), Life 1.05 and Life 1.06. Bytes in, a board (and the
// rule the file names, if any) or a FileError out; no Qt.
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
};

// "RLE", "Plaintext", "Life 1.05", "Life 1.06"; "Tessaly" for Lenient.
std::string_view FormatName(PatternFormat format);

// The content is judged on its first DetectionWindow bytes.
constexpr std::size_t DetectionWindow = 64 * 1024;

// Which reader a file goes to. By content first: a first line "#Life 1.05"
// or "#Life 1.06"; an RLE header ("x = ...") as the first line that is
// neither blank nor a '#' line. Then by the extension of `fileName` (a name
// or a path, any case): ".rle", ".cells", and ".lif", which goes to Life
// 1.06 when its first line that is neither blank nor a '#' line is two
// whole numbers and to Life 1.05 otherwise. Everything else is Lenient.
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

// The pattern's box is centred on the board, left and top rounding down:
// for RLE the box "x = W, y = H" of its header, for Plaintext and Life
// 1.05/1.06 the box of its live cells; a 60 x 60 RLE lands where it was
// saved. A box larger than 60 x 60 is refused ("The pattern is 120 × 80
// cells; the board holds 60 × 60."; for the formats whose box shows only at
// their end, reading goes on for at most 4 MiB to measure it, and a longer
// rest gives "The pattern is at least ..."), a rule other than a two-state
// life-like one too (see ParseRule), and a fault in the file by a message
// naming the format and line ("RLE line 3: unexpected character '%'.").
// Reading stops at the first fault. Memory stays bounded whatever the input.
// Throws FileError and nothing else.
Pattern DecodePattern(std::string_view bytes, std::string_view fileName);
Pattern DecodePatternAs(std::string_view bytes, PatternFormat format);

// Reads the file at `path` as DecodePattern would, through a buffer, so
// that reading stops at the first fault, at the end of the pattern ('!' in
// RLE), once an RLE header shows the pattern too large, or once the other
// formats' box was measured as above. I/O errors give
// FileError(PatternErrorText(errno, path)).
Pattern ReadPatternAny(const std::string &path);

// The board as RLE: "#N name" (left out for an empty name; line breaks in
// it become blanks), a "#C" line naming Tessaly, the header
// "x = 60, y = 60, rule = ..." and the runs, in lines of at most 70
// characters. Trailing dead cells of a row and empty rows at the end are
// left out.
std::string EncodeRle(const Grid &grid, const Rule &rule, std::string_view name);
