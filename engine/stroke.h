// Painting with the pointer: a press flips one cell, and dragging from there
// gives every further cell the pointer passes over the state that first cell
// received, so one stroke either draws or erases.
#pragma once

#include "engine/boardstate.h"

#include <cstdint>
#include <vector>

struct CellPosition {
    int x;
    int y;

    friend bool operator==(const CellPosition &, const CellPosition &) = default;
};

// The cells of the straight line from (x0, y0) to (x1, y1), both ends
// included, from the first to the last; each cell touches the one before it
// at a side or a corner (Bresenham's line). Positions may lie off the board.
std::vector<CellPosition> LineCells(int x0, int y0, int x1, int y1);

// One stroke of the pointer over the board, in cell positions (which may lie
// off the board: those cells are left alone, and the stroke goes on where
// the pointer comes back).
class Stroke {
public:
    // Starts a stroke at (x, y): flips that cell, whose new state the stroke
    // then paints. A start off the board flips nothing and the stroke paints
    // nothing. A stroke already going is finished first.
    void Start(BoardState &state, int x, int y);

    // The pointer has moved to (x, y): every cell on the line from the last
    // position gets the stroke's state. Returns whether a cell changed.
    // Does nothing while no stroke is going.
    bool MoveTo(BoardState &state, int x, int y);

    void Finish();

    bool Going() const { return going_; }

private:
    bool going_ = false;
    std::uint8_t paint_ = 0;
    CellPosition last_{0, 0};
};
