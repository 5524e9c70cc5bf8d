/*
 * Turns pointer positions into painted cells. Start flips one cell and keeps the value it then
 * has; MoveTo writes that value along the line from the last position, until Finish ends the
 * stroke.
 */
#include "engine/stroke.h"

#include <algorithm>
#include <cstdlib>

std::vector<CellPosition> LineCells(int x0, int y0, int x1, int y1)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    std::vector<CellPosition> cells;
    cells.reserve(std::size_t(std::max(dx, -dy)) + 1);
    // From (0, 0) to (3, 1), error starts at 3 - 1 = 2 and the cells are (0, 0), (1, 0), (2, 1),
    // (3, 1).
    int error = dx + dy;
    for (int x = x0, y = y0;;) {
        cells.push_back({x, y});
        if (x == x1 && y == y1)
            return cells;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void Stroke::Start(BoardState &state, int x, int y)
{
    Finish();
    if (!state.current.Contains(x, y))
        return;
    ToggleCell(state, x, y);
    going_ = true;
    paint_ = CellAt(state, x, y);
    last_ = {x, y};
}

bool Stroke::MoveTo(BoardState &state, int x, int y)
{
    if (!going_)
        return false;
    bool changed = false;
    for (const CellPosition cell : LineCells(last_.x, last_.y, x, y)) {
        if (!state.current.Contains(cell.x, cell.y))
            continue;
        std::uint8_t &value = state.current[state.current.Index(cell.x, cell.y)];
        changed = changed || value != paint_;
        value = paint_;
    }
    // Kept for positions off the board too, so the line back in starts where the pointer was.
    last_ = {x, y};
    return changed;
}

void Stroke::Finish()
{
    going_ = false;
}
