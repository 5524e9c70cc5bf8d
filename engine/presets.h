// The rule list's built-in rules and the neighbourhood list's modes.
#pragma once

#include "engine/boardstate.h"

#include <array>
#include <initializer_list>
#include <string_view>

struct Preset {
    std::string_view caption;
    RuleTable survive; // survive[n] = 1: a live cell with n neighbours stays
    RuleTable birth;   // birth[n] = 1: a dead cell with n neighbours is born
};

namespace presets {
// The table with entry n set for each n in `counts`.
constexpr RuleTable Counts(std::initializer_list<int> counts)
{
    RuleTable table{};
    for (int n : counts)
        table[n] = 1;
    return table;
}
} // namespace presets

// The eight built-in rules in list order; the rule list adds CustomCaption.
inline constexpr std::array<Preset, 8> PresetTable = {{
    {"Game of life [23/3]", presets::Counts({2, 3}), presets::Counts({3})},
    // Survival on 1 to 5 neighbours: the maze rule.
    {"Labirynth [12345/3]", presets::Counts({1, 2, 3, 4, 5}), presets::Counts({3})},
    {"Cities and walls [2345/45678]", presets::Counts({2, 3, 4, 5}), presets::Counts({4, 5, 6, 7, 8})},
    {"Replicator [1357/1357]", presets::Counts({1, 3, 5, 7}), presets::Counts({1, 3, 5, 7})},
    {"Seeds [/2]", presets::Counts({}), presets::Counts({2})},
    {"Tableclothes [/234]", presets::Counts({}), presets::Counts({2, 3, 4})},
    {"Pyramides (by Pelmar) [12345/12]", presets::Counts({1, 2, 3, 4, 5}), presets::Counts({1, 2})},
    {"Growth [1/1]", presets::Counts({1}), presets::Counts({1})},
}};
constexpr std::string_view CustomCaption = "Custom...";
constexpr int CustomIndex = 8;

// Index 0 counts all eight surrounding cells, index 1 the four orthogonal ones.
inline constexpr std::array<std::string_view, 2> NeighbourhoodList = {"Moore's", "von Neumann's"};

// Writes all 18 rule entries from PresetTable[index]; other indexes are ignored.
void ApplyPreset(BoardState &state, int index);
// 0 -> EightCell, 1 -> FourCell; other indexes are ignored.
void SelectNeighbourhood(BoardState &state, int index);
