// Runs the fuzz target's checks (pattern_check.h), and the one-byte-at-a-time
// read on top, over every file in the folders named on the command line,
// without libFuzzer: the seed corpus and the inputs that once made the fuzzer
// fail. Files whose names start with a
// dot (.gitkeep) are not inputs.
#include "pattern_check.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER...\n";
        return 2;
    }

    int passed = 0;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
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
            if (!file) {
                std::cout << "FAIL " << input.string() << ": cannot be opened\n";
                ++failed;
                continue;
            }
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                                  std::istreambuf_iterator<char>()};
            const char *fault = patterncheck::CheckPattern(bytes.data(), bytes.size());
            if (!fault)
                fault = patterncheck::CheckByteByByte(bytes.data(), bytes.size());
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
