// libFuzzer target for compressed pattern files: see gzip_check.h for what
// it checks. A failed check names itself and stops the run with a trap, so
// that libFuzzer saves the input.
#include "gzip_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const char *fault = gzipcheck::CheckGzip(data, size)) {
        std::fprintf(stderr, "gzip reader: %s\n", fault);
        __builtin_trap();
    }
    return 0;
}
