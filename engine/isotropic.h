// Isotropic non-totalistic rules: a count of live neighbours refined by
// their arrangement (Hensel's letters), each arrangement standing for all its
// rotations and reflections.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The letters of each count's arrangements, in Hensel's order; 5..7 use
// those of 3..1 for the complement of that arrangement. 0 and 8 have one
// arrangement and no letter.
constexpr std::string_view ShapeLetters[9] = {"",           "ce",    "cekain", "cekainyqjr", "cekainyqjrtwz",
                                              "cekainyqjr", "cekain", "ce",     ""};

// Which arrangements of each count a rule means: bit i of [n] stands for
// ShapeLetters[n][i].
using ShapeSet = std::array<std::uint16_t, 9>;

// Every arrangement of `count` live neighbours.
constexpr std::uint16_t AllShapes(int count)
{
    const std::size_t letters = ShapeLetters[count].size();
    return static_cast<std::uint16_t>(letters == 0 ? 1 : (1u << letters) - 1);
}
