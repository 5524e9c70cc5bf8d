// Boards the benchmarks work on.
#pragma once

#include "engine/boardstate.h"
#include "engine/random.h"

#include <cstdint>

// About half the cells alive, the same board in every run.
inline Grid HalfFullBoard()
{
    RandomSource source(0x7E55A1);
    Grid grid{};
    for (std::uint8_t &cell : grid)
        cell = static_cast<std::uint8_t>(source.Below(2));
    return grid;
}

// The same at any size: about half the cells alive.
inline Grid HalfFullBoard(int width, int height)
{
    RandomSource source(0x7E55A1);
    Grid grid(width, height);
    for (std::uint8_t &cell : grid)
        cell = static_cast<std::uint8_t>(source.Below(2));
    return grid;
}
