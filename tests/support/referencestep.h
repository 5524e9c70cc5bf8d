// The generation step written plainly, cell by cell with bounds-tested reads,
// to check the engine's faster step against.
#pragma once

#include "engine/boardstate.h"

inline void ReferenceStep(BoardState &state)
{
    auto at = [&](int x, int y) -> int {
        return (x < 0 || y < 0 || x > 59 || y > 59) ? 0 : state.current[CellIndex(x, y)];
    };
    auto count = [&](int x, int y) -> int {
        if (state.neighbourhood == FourCell)
            return at(x, y - 1) + at(x + 1, y) + at(x, y + 1) + at(x - 1, y);
        return at(x, y - 1) + at(x + 1, y - 1) + at(x + 1, y) + at(x + 1, y + 1) + at(x, y + 1)
            + at(x - 1, y + 1) + at(x - 1, y) + at(x - 1, y - 1);
    };
    Statistics &s = state.statistics;
    Grid next;
    s.changes = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const int n = count(x, y);
            const std::uint8_t c = state.current[CellIndex(x, y)];
            std::uint8_t &out = next[CellIndex(x, y)];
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
    for (int i = 0; i < CellCount; ++i) {
        state.current[i] = next[i];
        if (next[i] == 1)
            ++s.alive;
        else
            ++s.dead;
    }
    s.total = static_cast<std::uint16_t>(s.alive + s.dead);
    s.factor = s.deaths > 0 ? double(s.births) / double(s.deaths) : 0.0;
    s.steps = WrappingAdd(s.steps, 1);
}
