// What the pattern reader must hold to on any input whatever; checked by the
// fuzz target on generated input and by tst_fuzz_regression on the saved
// inputs (the seed corpus and every input that once failed).
#pragma once

#include "patterns/patternfile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace patterncheck {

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
    for (const std::uint8_t cell : board) {
        if (cell > 1)
            return "a cell holds a value other than 0 or 1";
    }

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
