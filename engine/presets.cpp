#include "engine/presets.h"

void ApplyPreset(BoardState &state, int index)
{
    if (index < 0 || index >= static_cast<int>(PresetTable.size()))
        return;
    state.birth = PresetTable[index].birth;
    state.survive = PresetTable[index].survive;
    state.birthShapes = {};
    state.surviveShapes = {};
}

void SelectNeighbourhood(BoardState &state, int index)
{
    if (index == 0)
        state.neighbourhood = EightCell;
    else if (index == 1)
        state.neighbourhood = FourCell;
}
