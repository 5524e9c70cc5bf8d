// libFuzzer target for one reader of the shared pattern formats, chosen when
// building: FUZZ_FORMAT is "rle", "plaintext", "life105", "life106" or
// "macrocell". See format_check.h for what it checks. A failed check names
// itself and stops the run with a trap, so that libFuzzer saves the input.
#include "format_check.h"

#include <cstdio>

#ifndef FUZZ_FORMAT
#error "FUZZ_FORMAT names the format under test"
#endif

namespace {
const PatternFormat format = *formatcheck::FormatNamed(FUZZ_FORMAT);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const char *fault = formatcheck::CheckFormat(format, data, size)) {
        std::fprintf(stderr, "%s reader: %s\n", FUZZ_FORMAT, fault);
        __builtin_trap();
    }
    return 0;
}
