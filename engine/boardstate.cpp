#include "engine/boardstate.h"

#include "engine/random.h"

std::uint8_t CellAt(const BoardState &state, int x, int y)
{
    return OnBoard(x, y) ? state.current[CellIndex(x, y)] : 0;
}

void ToggleCell(BoardState &state, int x, int y)
{
    if (OnBoard(x, y)) {
        std::uint8_t &cell = state.current[CellIndex(x, y)];
        cell = cell ? 0 : 1;
    }
}

void ClearGrid(BoardState &state)
{
    state.current.fill(0);
}

void RememberStartPattern(BoardState &state)
{
    state.saved = state.current;
}

void RestoreStartPattern(BoardState &state)
{
    state.current = state.saved;
}

void RandomFill(BoardState &state, RandomSource &random)
{
    for (int i = 0; i < 360; ++i) {
        const int y = static_cast<int>(random.Below(BoardSize));
        const int x = static_cast<int>(random.Below(BoardSize));
        state.current[CellIndex(x, y)] = 1;
    }
}

void ResetStatistics(BoardState &state)
{
    Statistics &s = state.statistics;
    s.alive = 0;
    s.dead = CellCount;
    s.total = CellCount;
    s.births = 0;
    s.deaths = 0;
    s.factor = 0.0;
    s.steps = 0;
    s.changes = 0;
}

void CountCells(BoardState &state)
{
    int alive = 0;
    for (const std::uint8_t cell : state.current)
        alive += cell;
    Statistics &s = state.statistics;
    s.alive = static_cast<std::uint16_t>(alive);
    s.dead = static_cast<std::uint16_t>(CellCount - alive);
    s.total = CellCount;
}

void ApplyStartupDefaults(BoardState &state)
{
    state.neighbourhood = EightCell;
    state.started = 0;
    state.birth = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    state.survive = {0, 0, 1, 1, 0, 0, 0, 0, 0};
}
