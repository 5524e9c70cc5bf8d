#include "engine/presets.h"

#include <initializer_list>

namespace {
constexpr RuleTable Counts(std::initializer_list<int> counts)
{
    RuleTable table{};
    for (int n : counts)
        table[n] = 1;
    return table;
}
} // namespace

const std::array<Preset, 8> PresetTable = {{
    {"Game of life [23/3]", Counts({2, 3}), Counts({3})},
    // Survival on 1 to 5 neighbours: the maze rule.
    {"Labirynth [12345/3]", Counts({1, 2, 3, 4, 5}), Counts({3})},
    {"Cities and walls [2345/45678]", Counts({2, 3, 4, 5}), Counts({4, 5, 6, 7, 8})},
    {"Replicator [1357/1357]", Counts({1, 3, 5, 7}), Counts({1, 3, 5, 7})},
    {"Seeds [/2]", Counts({}), Counts({2})},
    {"Tableclothes [/234]", Counts({}), Counts({2, 3, 4})},
    {"Pyramides (by Pelmar) [12345/12]", Counts({1, 2, 3, 4, 5}), Counts({1, 2})},
    {"Growth [1/1]", Counts({1}), Counts({1})},
}};

const std::array<std::string_view, 2> NeighbourhoodList = {"Moore's", "von Neumann's"};

void ApplyPreset(BoardState &state, int index)
{
    if (index < 0 || index >= static_cast<int>(PresetTable.size()))
        return;
    state.birth = PresetTable[index].birth;
    state.survive = PresetTable[index].survive;
}

void SelectNeighbourhood(BoardState &state, int index)
{
    if (index == 0)
        state.neighbourhood = EightCell;
    else if (index == 1)
        state.neighbourhood = FourCell;
}
