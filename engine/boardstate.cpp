/*
 * Edits and measures the board held in a BoardState. Edits touch only the cells, so after a
 * toggle, clear, fill or restore the statistics are stale until CountCells runs; ResizeBoards runs
 * it itself. ResetStatistics reports an empty board whatever the cells hold, so a count has to
 * come after it, not before.
 */
#include "engine/boardstate.h"

#include "engine/random.h"

namespace {

// a / b rounded down, for b > 0.
int FloorDivide(int a, int b)
{
    // Plain division rounds toward zero: -5 / 2 gives -2, while this gives -((5 + 1) / 2) = -3.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The position a coordinate wraps around to on a side of `side` cells.
int Wrapped(int position, int side)
{
    // The remainder takes the sign of `position`: on a side of 60, -1 leaves -1, which becomes 59.
    const int rest = position % side;
    return rest < 0 ? rest + side : rest;
}

} // namespace

std::uint8_t CellAt(const BoardState &state, int x, int y)
{
    const Grid &grid = state.current;
    if (state.wrap)
        return grid[grid.Index(Wrapped(x, grid.Width()), Wrapped(y, grid.Height()))];
    return grid.Contains(x, y) ? grid[grid.Index(x, y)] : 0;
}

void ToggleCell(BoardState &state, int x, int y)
{
    if (state.current.Contains(x, y)) {
        std::uint8_t &cell = state.current[state.current.Index(x, y)];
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
    Grid &grid = state.current;
    // Draws may repeat or hit live cells, so this is the most cells that can be born; nothing is
    // cleared first.
    const std::size_t draws = grid.size() / 10;
    for (std::size_t i = 0; i < draws; ++i) {
        const int y = static_cast<int>(random.Below(std::uint32_t(grid.Height())));
        const int x = static_cast<int>(random.Below(std::uint32_t(grid.Width())));
        grid[grid.Index(x, y)] = 1;
    }
}

void ResetStatistics(BoardState &state)
{
    const auto cells = static_cast<std::uint32_t>(state.current.size());
    Statistics &s = state.statistics;
    s.alive = 0;
    s.dead = cells;
    s.total = cells;
    s.births = 0;
    s.deaths = 0;
    s.factor = 0.0;
    s.steps = 0;
    s.changes = 0;
}

void CountCells(BoardState &state)
{
    std::uint32_t alive = 0;
    // The sum is the live count only because cells hold 0 or 1.
    for (const std::uint8_t cell : state.current)
        alive += cell;
    const auto cells = static_cast<std::uint32_t>(state.current.size());
    Statistics &s = state.statistics;
    s.alive = alive;
    s.dead = cells - alive;
    s.total = cells;
}

void ApplyStartupDefaults(BoardState &state)
{
    state.neighbourhood = EightCell;
    state.started = 0;
    state.birth = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    state.survive = {0, 0, 1, 1, 0, 0, 0, 0, 0};
    state.birthShapes = {};
    state.surviveShapes = {};
}

Grid Resized(const Grid &grid, int width, int height)
{
    Grid resized(width, height);
    // Negative when shrinking: from 60 to 25 wide, left is -18, so old columns 18 to 42 are kept.
    const int left = FloorDivide(width - grid.Width(), 2);
    const int top = FloorDivide(height - grid.Height(), 2);
    for (int x = 0; x < grid.Width(); ++x) {
        if (!resized.Contains(x + left, 0))
            continue;
        for (int y = 0; y < grid.Height(); ++y)
            if (resized.Contains(x + left, y + top))
                resized[resized.Index(x + left, y + top)] = grid[grid.Index(x, y)];
    }
    return resized;
}

void ResizeBoards(BoardState &state, int width, int height)
{
    // Both boards change together, so a later restore keeps the new size.
    state.current = Resized(state.current, width, height);
    state.saved = Resized(state.saved, width, height);
    CountCells(state);
}

Topology TopologyOf(const BoardState &state)
{
    return {state.current.Width(), state.current.Height(), state.wrap};
}
