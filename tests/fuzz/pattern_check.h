// What the pattern reader must hold to on any input whatever: the board of a
// plain reference reading, whatever the chunks it is fed in, and a file
// written from it that reads back the same. Checked by the fuzz target on
// generated input and by tst_fuzz_regression on the saved inputs (the seed
// corpus and every input that once failed).
#pragma once

#include "patterns/patternfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace patterncheck {

// The format read the plainest way, from its description alone, to hold the
// reader to: the input ends at the first Ctrl+Z byte (26); it is cut into
// lines at each LF, and a CR just before an LF belongs to the line end (any
// other CR, at the very end too, is an ordinary character); in each of the
// first 60 lines the first 60 characters are the cells of that row, any
// character but a blank alive. Everything else stays dead.
struct ReferenceBoard {
    bool alive[60][60] = {}; // [row][column]
};

inline ReferenceBoard ReferenceRead(const std::uint8_t *data, std::size_t size)
{
    std::size_t end = 0;
    while (end < size && data[end] != 26)
        ++end;

    ReferenceBoard board;
    std::size_t start = 0;
    for (int row = 0; row < 60 && start < end; ++row) {
        std::size_t stop = start;
        while (stop < end && data[stop] != '\n')
            ++stop;
        std::size_t length = stop - start;
        if (stop < end && length > 0 && data[stop - 1] == '\r')
            --length;
        for (std::size_t column = 0; column < 60 && column < length; ++column)
            board.alive[row][column] = data[start + column] != ' ';
        start = stop + 1;
    }
    return board;
}

// nullptr when `board` holds exactly the reference reading of the input,
// else where the two first differ. Cell (x, y) of a board is at x * 60 + y.
inline const char *CompareWithReference(const Grid &board, const std::uint8_t *data, std::size_t size)
{
    static char text[120];
    const ReferenceBoard reference = ReferenceRead(data, size);
    for (int row = 0; row < 60; ++row) {
        for (int column = 0; column < 60; ++column) {
            const int expected = reference.alive[row][column] ? 1 : 0;
            const int actual = board[static_cast<std::size_t>(column * 60 + row)];
            if (actual != expected) {
                std::snprintf(text, sizeof text,
                              "the board differs from the reference reading at row %d, column %d: %d, expected %d",
                              row, column, actual, expected);
                return text;
            }
        }
    }
    return nullptr;
}

// Where the input is cut for the two-chunk read: taken from its last two
// bytes, so that the fuzzer can steer it, anywhere from 0 (an empty first
// chunk) to the full size (an empty second chunk).
inline std::size_t SplitPoint(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t seed = data[size - 1];
    if (size >= 2)
        seed |= static_cast<std::size_t>(data[size - 2]) << 8;
    return seed % (size + 1);
}

inline Grid ReadWhole(const std::uint8_t *data, std::size_t size)
{
    PatternParser parser;
    parser.Feed(data, size);
    return parser.Finish();
}

inline Grid ReadInTwo(const std::uint8_t *data, std::size_t size, std::size_t split)
{
    PatternParser parser;
    parser.Feed(data, split);
    parser.Feed(data + split, size - split);
    return parser.Finish();
}

inline Grid ReadByteByByte(const std::uint8_t *data, std::size_t size)
{
    PatternParser parser;
    for (std::size_t i = 0; i < size; ++i)
        parser.Feed(data + i, 1);
    return parser.Finish();
}

// Reads `data` as a pattern file; returns nullptr when the reader behaved,
// else a short description of what went wrong.
inline const char *CheckPattern(const std::uint8_t *data, std::size_t size)
{
    const Grid board = ReadWhole(data, size);
    if (const char *difference = CompareWithReference(board, data, size))
        return difference;

    // The reader sees a file through a buffer: where the buffer boundaries
    // fall must not matter, inside a CR LF pair included.
    if (ReadInTwo(data, size, SplitPoint(data, size)) != board)
        return "reading in two chunks gives a different board";

    // Whatever was read, saving it and reading the file back gives it again.
    const std::string written = EncodePattern(board);
    if (written.size() != PatternFileSize)
        return "the written file does not have 3720 bytes";
    if (ReadWhole(reinterpret_cast<const std::uint8_t *>(written.data()), written.size()) != board)
        return "the board written out reads back differently";
    return nullptr;
}

// Every chunk boundary at once: too slow to repeat on each fuzzer input, but
// cheap for the saved inputs, where no fuzzer picks the split points.
inline const char *CheckByteByByte(const std::uint8_t *data, std::size_t size)
{
    if (ReadByteByByte(data, size) != ReadWhole(data, size))
        return "reading one byte at a time gives a different board";
    return nullptr;
}

} // namespace patterncheck
