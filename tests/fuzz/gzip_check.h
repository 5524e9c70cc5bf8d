// What reading a compressed pattern file must hold to on any bytes
// whatever; checked by fuzz_gzip.cpp on generated input and by
// tst_fuzz_regression on the saved inputs.
#pragma once

#include "format_check.h"
#include "patterns/fileerror.h"
#include "patterns/formats.h"
#include "patterns/gzip.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gzipcheck {

// Reads `data` (given gzip's magic number when it lacks one, so that every
// input reaches the inflater) as an RLE file compressed with gzip; returns
// nullptr when the reader behaved, else a short description of what went
// wrong.
inline const char *CheckGzip(const std::uint8_t *data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (!IsGzip(bytes))
        bytes.insert(0, "\x1f\x8b");
    std::string inflated;
    bool inflates = true;
    try {
        inflated = Inflate(bytes);
        if (inflated.size() > GzipInflater::MaxInflated)
            return "more inflated than the bound";
    } catch (const FileError &error) {
        inflates = false;
        if (!formatcheck::IsShowable(error.what()))
            return "a message with bytes a dialog cannot show";
    } catch (...) {
        return "something other than a FileError thrown while inflating";
    }
    try {
        const Pattern pattern = DecodePattern(bytes, "fuzz.rle.gz", Placement{BoardSize, BoardSize, true});
        if (!inflates)
            return "a pattern read from data that does not inflate";
        // The same as reading what it inflates to.
        if (!(DecodePattern(inflated, "fuzz.rle", Placement{BoardSize, BoardSize, true}) == pattern))
            return "another pattern than the inflated bytes give";
    } catch (const FileError &error) {
        if (!formatcheck::IsShowable(error.what()))
            return "a message with bytes a dialog cannot show";
    } catch (...) {
        return "something other than a FileError thrown";
    }
    return nullptr;
}

} // namespace gzipcheck
