// Reading one pattern format from bytes handed over in pieces of any size,
// so that a file can be read through a buffer and reading can stop early.
#pragma once

#include "patterns/formats.h"

#include <memory>
#include <string_view>

class FormatReader {
public:
    virtual ~FormatReader() = default;
    // Reads more of the input. Throws FileError at the first fault; the
    // reader is not to be used after that. Bytes fed once Ended() is true
    // are ignored.
    virtual void Feed(std::string_view bytes) = 0;
    // True once the rest of the input cannot change the outcome.
    virtual bool Ended() const = 0;
    // Ends the input; returns the pattern placed on the board. Throws
    // FileError.
    virtual Pattern Finish() = 0;
};

// A reader placing the pattern as `placement` says (see DecodePattern).
// Throws FileError for a placement whose board is outside
// MinBoardSide..MaxBoardSide.
std::unique_ptr<FormatReader> MakeFormatReader(PatternFormat format, const Placement &placement = {});
