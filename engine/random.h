// The pseudo-random source behind random fills: each board keeps its own,
// seeded once. The generator (SplitMix64)
// and its reduction to a range are written out here so that the sequence is
// the same in every run, with every compiler and standard library.
#pragma once

#include <cstdint>

class RandomSource {
public:
    static constexpr std::uint64_t DefaultSeed = 0x5EED7E55A1ULL;

    explicit constexpr RandomSource(std::uint64_t seed = DefaultSeed) : state_(seed) {}

    constexpr std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A draw in 0..n-1 for n >= 1: the top 32 bits scaled into the range.
    constexpr std::uint32_t Below(std::uint32_t n)
    {
        return static_cast<std::uint32_t>(((Next() >> 32) * n) >> 32);
    }

private:
    std::uint64_t state_;
};

