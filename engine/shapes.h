// The letters of Hensel's notation for the arrangements of a cell's live
// neighbours, and sets of arrangements, as rules and boards hold them (see
// isotropic.h for what the arrangements are).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The letters of each count's arrangements, in this order; 5, 6 and 7 have
// those of 3, 2 and 1 for the complementary arrangements, 0 and 8 none.
constexpr std::string_view ShapeLetters[9] = {"",           "ce",     "cekain", "cekainyqjr", "cekainyqjrtwz",
                                              "cekainyqjr", "cekain", "ce",     ""};

// The arrangements a rule's births or survivals happen on: bit i of [n] is
// the arrangement of letter ShapeLetters[n][i] (for counts 0 and 8, bit 0).
// A count that counts whatever the arrangement has all its bits set.
using ShapeSet = std::array<std::uint16_t, 9>;

// Every arrangement of `count` live neighbours.
constexpr std::uint16_t AllShapes(int count)
{
    const std::size_t letters = ShapeLetters[count].size();
    return static_cast<std::uint16_t>(letters == 0 ? 1 : (1u << letters) - 1);
}
