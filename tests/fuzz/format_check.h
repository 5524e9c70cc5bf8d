// What the readers of the shared pattern formats must hold to on any input
// whatever; checked by the fuzz targets (fuzz_format.cpp) on generated input
// and by tst_fuzz_regression on the saved inputs.
#pragma once

#include "patterns/formatreader.h"
#include "patterns/formats.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formatcheck {

// A reading's outcome: the pattern, or the message of the FileError.
struct Outcome {
    std::optional<Pattern> pattern;
    std::string error;
    bool foreign = false; // something other than a FileError was thrown

    bool operator==(const Outcome &other) const
    {
        return pattern == other.pattern && error == other.error && foreign == other.foreign;
    }
};

// Feeds the input in pieces cut at `cuts` (ascending offsets).
template <typename Cuts>
Outcome Read(PatternFormat format, std::string_view bytes, const Cuts &cuts, const Placement &placement = {})
{
    Outcome outcome;
    try {
        const auto reader = MakeFormatReader(format, placement);
        std::size_t at = 0;
        for (const std::size_t cut : cuts) {
            reader->Feed(bytes.substr(at, cut - at));
            at = cut;
        }
        reader->Feed(bytes.substr(at));
        outcome.pattern = reader->Finish();
    } catch (const FileError &error) {
        outcome.error = error.what();
    } catch (...) {
        outcome.foreign = true;
    }
    return outcome;
}

inline Outcome ReadWhole(PatternFormat format, std::string_view bytes, const Placement &placement = {})
{
    return Read(format, bytes, std::initializer_list<std::size_t>{}, placement);
}

// Every input is read on the start-up board, on one that grows to fit the
// pattern (up to 4096 x 4096, whatever a header claims), on a board of an
// odd size taken from the input's length that a suffix does not change, and
// at the pattern's own box, as a paste is read.
inline std::vector<Placement> PlacementsFor(std::string_view bytes)
{
    const int width = MinBoardSide + int(bytes.size() % 91);
    const int height = MinBoardSide + int(bytes.size() / 7 % 83);
    Placement own;
    own.ownBox = true;
    return {Placement{}, Placement{BoardSize, BoardSize, true}, Placement{width, height, false, false}, own};
}

// Printable ASCII, and the multiplication sign in UTF-8.
inline bool IsShowable(const std::string &message)
{
    for (std::size_t i = 0; i < message.size(); ++i) {
        const auto byte = static_cast<unsigned char>(message[i]);
        if (byte == 0xC3 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) == 0x97) {
            ++i;
            continue;
        }
        if (byte < 0x20 || byte >= 0x7F)
            return false;
    }
    return true;
}

// Where the input is cut for the two-piece read: taken from its last two
// bytes, so that the fuzzer can steer it.
inline std::size_t SplitPoint(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    std::size_t seed = static_cast<unsigned char>(bytes.back());
    if (bytes.size() >= 2)
        seed |= static_cast<std::size_t>(static_cast<unsigned char>(bytes[bytes.size() - 2])) << 8;
    return seed % (bytes.size() + 1);
}

// Reads `bytes` in `format` placed as `placement` says; returns nullptr
// when the reader behaved, else a short description of what went wrong.
inline const char *CheckFormatAt(PatternFormat format, std::string_view bytes, const Placement &placement)
{
    const Outcome whole = ReadWhole(format, bytes, placement);
    if (whole.foreign)
        return "the reader threw something other than a FileError";
    if (!whole.pattern) {
        if (whole.error.empty())
            return "a refusal without a message";
        if (!IsShowable(whole.error))
            return "a message with bytes a dialog cannot show";
    } else {
        const Grid &grid = whole.pattern->grid;
        for (const std::uint8_t cell : grid) {
            if (cell > 1)
                return "a cell holds a value other than 0 or 1";
        }
        const std::optional<Topology> &topology = whole.pattern->topology;
        if (placement.ownBox) {
            if (grid.Width() < 1 || grid.Height() < 1 || grid.Width() > MaxBoardSide || grid.Height() > MaxBoardSide)
                return "a pattern's box outside 1 to 4096 cells a side";
            if (topology)
                return "a board named for a pattern read at its own box";
        } else if (grid.Width() < MinBoardSide || grid.Height() < MinBoardSide || grid.Width() > MaxBoardSide
                   || grid.Height() > MaxBoardSide) {
            return "a board outside 10 to 4096 cells a side";
        }
        if (topology && (topology->width != grid.Width() || topology->height != grid.Height()))
            return "the board named is not the board read";
        if (topology && !placement.suffixSetsBoard)
            return "a board named where the placement decides";
        if (!topology && !placement.fit && !placement.ownBox
            && (grid.Width() != placement.width || grid.Height() != placement.height))
            return "another board than the one asked for";
        if (!topology && !placement.ownBox && (grid.Width() < placement.width || grid.Height() < placement.height))
            return "a board smaller than the one asked for";
    }

    // Where the buffer's boundaries fall must not matter.
    const std::size_t split = SplitPoint(bytes);
    if (!(Read(format, bytes, std::initializer_list<std::size_t>{split}, placement) == whole))
        return "reading in two pieces gives another outcome";

    if (!whole.pattern)
        return nullptr;
    // Whatever was read, written as RLE and read back gives the same board
    // and rule (the usual rule for a file without one).
    Rule rule;
    rule.birth[3] = 1;
    rule.survive[2] = rule.survive[3] = 1;
    if (whole.pattern->rule)
        rule = *whole.pattern->rule;
    const Grid &grid = whole.pattern->grid;
    if (placement.ownBox) {
        // A part of a board written as RLE reads back as the same cells.
        const Outcome again = ReadWhole(PatternFormat::Rle, EncodeRleCells(grid, rule, "fuzz"), placement);
        if (!again.pattern || again.pattern->grid != grid || again.pattern->rule != rule)
            return "the cells written as RLE read back otherwise at their own box";
        return nullptr;
    }
    const bool wrap = whole.pattern->topology && whole.pattern->topology->wrap;
    const std::string written = EncodeRle(grid, rule, "fuzz", wrap);
    if (DetectFormat(written, "") != PatternFormat::Rle)
        return "the RLE written is not taken for RLE";
    const Outcome again = ReadWhole(PatternFormat::Rle, written);
    if (!again.pattern)
        return "the RLE written is refused";
    if (again.pattern->grid != grid)
        return "the RLE written reads back as another board";
    if (again.pattern->rule != rule)
        return "the RLE written reads back with another rule";
    const Topology board{grid.Width(), grid.Height(), wrap};
    if (again.pattern->topology != (board == Topology{} ? std::nullopt : std::optional<Topology>(board)))
        return "the RLE written reads back with other edges";
    return nullptr;
}

// Reads `data` in `format` on every placement of PlacementsFor.
inline const char *CheckFormat(PatternFormat format, const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    for (const Placement &placement : PlacementsFor(bytes)) {
        if (const char *fault = CheckFormatAt(format, bytes, placement))
            return fault;
    }
    return nullptr;
}

// Every piece boundary at once: too slow for each fuzzer input, cheap for
// the saved ones.
inline const char *CheckByteByByte(PatternFormat format, const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < size; ++i)
        cuts.push_back(i);
    for (const Placement &placement : PlacementsFor(bytes)) {
        if (!(Read(format, bytes, cuts, placement) == ReadWhole(format, bytes, placement)))
            return "reading one byte at a time gives another outcome";
    }
    return nullptr;
}

// "rle", "plaintext", "life105", "life106", "macrocell".
inline std::optional<PatternFormat> FormatNamed(std::string_view name)
{
    if (name == "rle")
        return PatternFormat::Rle;
    if (name == "plaintext")
        return PatternFormat::Plaintext;
    if (name == "life105")
        return PatternFormat::Life105;
    if (name == "life106")
        return PatternFormat::Life106;
    if (name == "macrocell")
        return PatternFormat::Macrocell;
    return std::nullopt;
}

} // namespace formatcheck
