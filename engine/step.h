// One generation of the automaton, and the neighbour count behind it.
#pragma once

#include "engine/boardstate.h"

#include <cstdint>

// Live cells around (x, y) under state.neighbourhood; positions off the
// board count as dead, and (x, y) itself may lie off the board.
std::uint8_t CountNeighbours(const BoardState &state, int x, int y);

// Replaces state.current by the next generation and updates every counter
// of state.statistics.
void StepGeneration(BoardState &state);

// Updates every counter of `statistics` for a generation that gave `births`
// and `deaths` and left `alive` of `cells` cells alive.
void CountGeneration(Statistics &statistics, std::uint32_t births, std::uint32_t deaths, std::uint32_t alive,
                     std::uint32_t cells);
