// libFuzzer target for the rule reader, with the board a suffix names: see
// rule_check.h for what it checks. A failed check names itself and stops
// the run with a trap, so that libFuzzer saves the input.
#include "rule_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (const char *fault = rulecheck::CheckRule(data, size)) {
        std::fprintf(stderr, "rule reader: %s\n", fault);
        __builtin_trap();
    }
    return 0;
}
