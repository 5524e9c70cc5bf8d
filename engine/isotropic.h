// Rules that tell apart the arrangements of a cell's live neighbours, not
// only their number: isotropic non-totalistic rules in Hensel's letters.
// Each count of live neighbours, 0 to 8, comes in a few arrangements, each
// standing for itself and all its rotations and reflections, 51 in all:
//
//   1: c e    2: c e k a i n    3: c e k a i n y q j r
//   4: c e k a i n y q j r t w z
//
// and 5, 6 and 7 have the letters of 3, 2 and 1, an arrangement of 8 - n
// live cells standing for the one where exactly the other cells are alive
// (5c has a live cell wherever 3c has a dead one). 0 and 8 have one
// arrangement each.
#pragma once

#include "engine/boardstate.h"
#include "engine/shapes.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

// An arrangement of live neighbours: their count, and the index of its
// letter in ShapeLetters[count] (0 for counts 0 and 8).
struct Shape {
    int count;
    int letter;

    friend bool operator==(const Shape &, const Shape &) = default;
};

// The arrangement of a cell's live neighbours, given as the bits of a byte:
// bit 0 the one up and left (x - 1, y - 1), 1 up, 2 up and right, 3 left,
// 4 right, 5 down and left, 6 down, 7 down and right.
Shape ShapeOf(std::uint8_t neighbours);

// The set of every arrangement of the counts where `counts` holds 1: a
// totalistic rule's table as arrangements.
ShapeSet ShapesOfCounts(const RuleTable &counts);

// A rule as the next state of a cell for each of its 512 neighbourhoods:
// entry (alive << 8 | neighbours), `alive` the cell's own state and
// `neighbours` as ShapeOf takes them.
using NeighbourhoodTable = std::bitset<512>;

// A dead cell is born where its arrangement is in `birth`, a live one stays
// alive where its arrangement is in `survive`.
NeighbourhoodTable TableOf(const ShapeSet &birth, const ShapeSet &survive);
