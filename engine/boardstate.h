// The automaton's model: a record holding the board, the remembered start
// pattern, the statistics, the rules and whether the start pattern belongs
// to the run. Every operation works on the record it is given; the program's
// model (model/simulation.h) keeps one.
#pragma once

#include <array>
#include <cstdint>

constexpr int BoardSize = 60;
constexpr int CellCount = BoardSize * BoardSize;

// 60 x 60 cells stored column by column: cell (x, y) is at x * 60 + y.
// A cell holds 0 (dead) or 1 (alive).
using Grid = std::array<std::uint8_t, CellCount>;

// Indexed by a live-neighbour count 0..8; each entry is 0 or 1.
using RuleTable = std::array<std::uint8_t, 9>;

enum Neighbourhood : std::uint8_t {
    EightCell = 0, // the eight surrounding cells
    FourCell = 1,  // the four orthogonal cells
};

struct Statistics {
    std::uint16_t total;
    std::uint16_t alive;
    std::uint16_t dead;
    std::int32_t births;  // wraps modulo 2^32
    std::int32_t deaths;  // wraps modulo 2^32
    double factor;        // births / deaths, 0 while deaths <= 0
    std::int32_t steps;   // wraps modulo 2^32
    std::uint16_t changes;

    friend bool operator==(const Statistics &, const Statistics &) = default;
};

struct BoardState {
    Grid current;
    Grid saved;
    Statistics statistics;
    Neighbourhood neighbourhood;
    std::uint8_t started; // the start pattern of this run is remembered
    RuleTable birth;
    RuleTable survive;
};

constexpr int CellIndex(int x, int y) { return x * BoardSize + y; }

constexpr bool OnBoard(int x, int y)
{
    return x >= 0 && y >= 0 && x < BoardSize && y < BoardSize;
}

class RandomSource;

// Bounds-tested read of `current`: 0 for any position off the board.
std::uint8_t CellAt(const BoardState &state, int x, int y);
// Flips a cell of `current`; positions off the board are ignored.
void ToggleCell(BoardState &state, int x, int y);
void ClearGrid(BoardState &state);
// The start pattern that Reset brings back: current -> saved, and back.
void RememberStartPattern(BoardState &state);
void RestoreStartPattern(BoardState &state);
// 360 random positions of `current` become alive; draws y, then x.
void RandomFill(BoardState &state, RandomSource &random);
void ResetStatistics(BoardState &state);
// Sets the statistics' total, alive and dead from `current`, so that they
// describe the board shown; the counters of the run stay as they are.
void CountCells(BoardState &state);
void ApplyStartupDefaults(BoardState &state);

// Adds `amount` to a counter that wraps modulo 2^32 as two's complement.
constexpr std::int32_t WrappingAdd(std::int32_t counter, std::uint32_t amount)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + amount);
}
