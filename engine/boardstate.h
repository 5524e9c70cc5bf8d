// The automaton's model: a record holding the board, the remembered start
// pattern, the statistics, the rules and whether the start pattern belongs
// to the run. Every operation works on the record it is given; the program's
// model (model/simulation.h) keeps one.
#pragma once

#include "engine/shapes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int BoardSize = 60; // the side of the board at start-up
constexpr int CellCount = BoardSize * BoardSize;
// The sides a board may have.
constexpr int MinBoardSide = 10;
constexpr int MaxBoardSide = 4096;

// A board of Width() x Height() cells stored column by column: cell (x, y)
// is at Index(x, y) = x * Height() + y. A cell holds 0 (dead) or 1 (alive).
// A new grid is 60 x 60 and empty.
class Grid {
public:
    Grid() : Grid(BoardSize, BoardSize) {}
    Grid(int width, int height)
        : width_(width), height_(height), cells_(std::size_t(width) * std::size_t(height))
    {
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t Index(int x, int y) const { return std::size_t(x) * std::size_t(height_) + std::size_t(y); }

    std::size_t size() const { return cells_.size(); }
    std::uint8_t &operator[](std::size_t i) { return cells_[i]; }
    const std::uint8_t &operator[](std::size_t i) const { return cells_[i]; }
    std::uint8_t *data() { return cells_.data(); }
    const std::uint8_t *data() const { return cells_.data(); }
    auto begin() { return cells_.begin(); }
    auto end() { return cells_.end(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }
    void fill(std::uint8_t value) { std::fill(cells_.begin(), cells_.end(), value); }

    friend bool operator==(const Grid &, const Grid &) = default;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> cells_;
};

// A board's size and edges.
struct Topology {
    int width = BoardSize;
    int height = BoardSize;
    bool wrap = false; // the edges wrap around: a torus

    friend bool operator==(const Topology &, const Topology &) = default;
};

// Indexed by a live-neighbour count 0..8; each entry is 0 or 1.
using RuleTable = std::array<std::uint8_t, 9>;

enum Neighbourhood : std::uint8_t {
    EightCell = 0, // the eight surrounding cells
    FourCell = 1,  // the four orthogonal cells
};

// The cell counts are those of the board shown; a 4096 x 4096 board has more
// cells than 16 bits hold.
struct Statistics {
    std::uint32_t total;
    std::uint32_t alive;
    std::uint32_t dead;
    std::int32_t births;  // wraps modulo 2^32
    std::int32_t deaths;  // wraps modulo 2^32
    double factor;        // births / deaths, 0 while deaths <= 0
    std::int32_t steps;   // wraps modulo 2^32
    std::uint32_t changes;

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
    // Where birth[n] or survive[n] is 0, the arrangements of n live
    // neighbours that are born or stay all the same (see shapes.h); all
    // zero for a rule of counts alone.
    ShapeSet birthShapes{};
    ShapeSet surviveShapes{};
    // The edges wrap around: the board is a torus, where the neighbours of
    // an edge cell lie across the opposite edge.
    bool wrap = false;

    friend bool operator==(const BoardState &, const BoardState &) = default;
};

// The index of cell (x, y) on a 60 x 60 board.
constexpr int CellIndex(int x, int y) { return x * BoardSize + y; }

class RandomSource;

// Bounds-tested read of `current`: 0 for any position off the board, or on
// a board whose edges wrap, the cell that position wraps around to.
std::uint8_t CellAt(const BoardState &state, int x, int y);
// Flips a cell of `current`; positions off the board are ignored.
void ToggleCell(BoardState &state, int x, int y);
void ClearGrid(BoardState &state);
// The start pattern that Reset brings back: current -> saved, and back.
void RememberStartPattern(BoardState &state);
void RestoreStartPattern(BoardState &state);
// Width x Height / 10 random positions of `current` become alive (360 on a
// 60 x 60 board); draws y, then x.
void RandomFill(BoardState &state, RandomSource &random);
void ResetStatistics(BoardState &state);
// Sets the statistics' total, alive and dead from `current`, so that they
// describe the board shown; the counters of the run stay as they are.
void CountCells(BoardState &state);
void ApplyStartupDefaults(BoardState &state);
// Makes both boards width x height cells, each keeping the cells that still
// fit with its box centred as a pattern is placed (left and top rounding
// down); the statistics' cell counts follow.
void ResizeBoards(BoardState &state, int width, int height);
Topology TopologyOf(const BoardState &state);
// `grid` made width x height, its cells centred as ResizeBoards places them.
Grid Resized(const Grid &grid, int width, int height);

// Adds `amount` to a counter that wraps modulo 2^32 as two's complement.
constexpr std::int32_t WrappingAdd(std::int32_t counter, std::uint32_t amount)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + amount);
}
