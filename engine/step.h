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
