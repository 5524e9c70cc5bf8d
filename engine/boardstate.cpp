#include "engine/boardstate.h"

#include "engine/random.h"

BoardState boardState;

namespace {
RandomSource processRandom;
}

int Random(int n)
{
    return static_cast<int>(processRandom.Below(static_cast<std::uint32_t>(n)));
}

std::uint8_t CellAt(int x, int y)
{
    return OnBoard(x, y) ? boardState.current[CellIndex(x, y)] : 0;
}

void ToggleCell(int x, int y)
{
    if (OnBoard(x, y)) {
        std::uint8_t &cell = boardState.current[CellIndex(x, y)];
        cell = cell ? 0 : 1;
    }
}

void ClearGrid()
{
    boardState.current.fill(0);
}

void SavePattern()
{
    boardState.saved = boardState.current;
}

void RestorePattern()
{
    boardState.current = boardState.saved;
}

void RandomFill()
{
    for (int i = 0; i < 360; ++i) {
        const int y = Random(BoardSize);
        const int x = Random(BoardSize);
        boardState.current[CellIndex(x, y)] = 1;
    }
}

void ResetStatistics()
{
    Statistics &s = boardState.statistics;
    s.alive = 0;
    s.dead = CellCount;
    s.total = CellCount;
    s.births = 0;
    s.deaths = 0;
    s.factor = 0.0;
    s.steps = 0;
    s.changes = 0;
}

void ApplyStartupDefaults()
{
    boardState.neighbourhood = EightCell;
    boardState.started = 0;
    boardState.stepPending = 0;
    boardState.birth = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    boardState.survive = {0, 0, 1, 1, 0, 0, 0, 0, 0};
}
