// One generation of the automaton, and the neighbour count behind it.
#pragma once

#include <cstdint>

// Live cells around (x, y) under boardState.neighbourhood; positions off the
// board count as dead, and (x, y) itself may lie off the board.
std::uint8_t CountNeighbours(int x, int y);

// Replaces boardState.current by the next generation and updates every
// counter of boardState.statistics.
void StepGeneration();
