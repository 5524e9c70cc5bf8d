// Runs a fuzz target's checks (pattern_check.h for the program's own format,
// format_check.h for the shared ones, rule_check.h for rules), and for the
// pattern readers the one-byte-at-a-time read on top, over every file in the
// folders named on the command line, without libFuzzer: the seed corpus and
// the inputs that once made the fuzzer fail. Files whose names start with a
// dot (.gitkeep) are not inputs.
//   tst_fuzz_regression READER FOLDER...   (READER: pattern, rle, plaintext, life105, life106, macrocell, rule, gzip)
#include "format_check.h"
#include "gzip_check.h"
#include "pattern_check.h"
#include "rule_check.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The fault the reader's checks find in `bytes`, or null.
using Check = std::function<const char *(const std::uint8_t *data, std::size_t size)>;

Check CheckNamed(std::string_view reader)
{
    if (reader == "pattern") {
        return [](const std::uint8_t *data, std::size_t size) {
            const char *fault = patterncheck::CheckPattern(data, size);
            return fault ? fault : patterncheck::CheckByteByByte(data, size);
        };
    }
    if (reader == "rule")
        return rulecheck::CheckRule;
    if (reader == "gzip")
        return gzipcheck::CheckGzip;
    if (const auto format = formatcheck::FormatNamed(reader)) {
        return [format = *format](const std::uint8_t *data, std::size_t size) {
            const char *fault = formatcheck::CheckFormat(format, data, size);
            return fault ? fault : formatcheck::CheckByteByByte(format, data, size);
        };
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    const Check check = argc >= 3 ? CheckNamed(argv[1]) : nullptr;
    if (!check) {
        std::cerr << "usage: " << argv[0] << " pattern|rle|plaintext|life105|life106|macrocell|rule|gzip FOLDER...\n";
        return 2;
    }

    int passed = 0;
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        const fs::path folder = argv[i];
        if (!fs::is_directory(folder)) {
            std::cerr << folder.string() << ": not a folder\n";
            return 2;
        }
        std::vector<fs::path> inputs;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                inputs.push_back(entry.path());
        }
        std::sort(inputs.begin(), inputs.end());

        for (const fs::path &input : inputs) {
            std::ifstream file(input, std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                                  std::istreambuf_iterator<char>()};
            const char *fault = file ? check(bytes.data(), bytes.size()) : "cannot be read";
            if (fault) {
                std::cout << "FAIL " << input.string() << ": " << fault << '\n';
                ++failed;
            } else {
                ++passed;
            }
        }
    }

    std::cout << passed << " passed, " << failed << " failed\n";
    if (passed + failed == 0) {
        std::cerr << "no inputs found\n";
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
