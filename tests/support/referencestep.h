// The generation step written plainly, cell by cell with bounds-tested reads
// (or, where the edges wrap, reads taken modulo the sides), to check the
// engine's faster steps against.
#pragma once

#include "engine/boardstate.h"

inline void ReferenceStep(BoardState &state)
{
    const int width = state.current.Width();
    const int height = state.current.Height();
    auto at = [&](int x, int y) -> int {
        if (state.wrap) {
            x = ((x % width) + width) % width;
            y = ((y % height) + height) % height;
        }
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0 : state.current[std::size_t(x) * height + y];
    };
    auto count = [&](int x, int y) -> int {
        if (state.neighbourhood == FourCell)
            return at(x, y - 1) + at(x + 1, y) + at(x, y + 1) + at(x - 1, y);
        return at(x, y - 1) + at(x + 1, y - 1) + at(x + 1, y) + at(x + 1, y + 1) + at(x, y + 1)
            + at(x - 1, y + 1) + at(x - 1, y) + at(x - 1, y - 1);
    };
    Statistics &s = state.statistics;
    Grid next(width, height);
    s.changes = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int n = count(x, y);
            const std::uint8_t c = state.current[std::size_t(x) * height + y];
            std::uint8_t &out = next[std::size_t(x) * height + y];
            if (c == 0 && state.birth[n] == 1) {
                out = 1;
                s.births = WrappingAdd(s.births, 1);
                ++s.changes;
            } else if (c == 1 && state.survive[n] == 0) {
                out = 0;
                s.deaths = WrappingAdd(s.deaths, 1);
                ++s.changes;
            } else {
                out = c;
            }
        }
    }
    s.alive = 0;
    s.dead = 0;
    for (std::size_t i = 0; i < next.size(); ++i) {
        state.current[i] = next[i];
        if (next[i] == 1)
            ++s.alive;
        else
            ++s.dead;
    }
    s.total = s.alive + s.dead;
    s.factor = s.deaths > 0 ? double(s.births) / double(s.deaths) : 0.0;
    s.steps = WrappingAdd(s.steps, 1);
}
