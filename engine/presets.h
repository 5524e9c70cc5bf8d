// The rule list's built-in rules and the neighbourhood list's modes.
#pragma once

#include "engine/boardstate.h"

#include <array>
#include <string_view>

struct Preset {
    std::string_view caption;
    RuleTable survive; // survive[n] = 1: a live cell with n neighbours stays
    RuleTable birth;   // birth[n] = 1: a dead cell with n neighbours is born
};

// The eight built-in rules in list order; the rule list adds CustomCaption.
extern const std::array<Preset, 8> PresetTable;
constexpr std::string_view CustomCaption = "Custom...";
constexpr int CustomIndex = 8;

// Index 0 counts all eight surrounding cells, index 1 the four orthogonal ones.
extern const std::array<std::string_view, 2> NeighbourhoodList;

// Writes all 18 rule entries from PresetTable[index]; other indexes are ignored.
void ApplyPreset(BoardState &state, int index);
// 0 -> EightCell, 1 -> FourCell; other indexes are ignored.
void SelectNeighbourhood(BoardState &state, int index);
