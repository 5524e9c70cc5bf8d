// The pattern editor's operations on rectangles of cells: copying, pasting,
// clearing and filling them, turning and flipping them and moving them about
// the board.
//
// An area given for a bounded board is cut at the board's edges: the
// operations work on the part of it that lies on the board. On a board whose
// edges wrap (a torus) an area's position is taken modulo the board's width
// and height, so that an area may run across an edge and come in across the
// opposite one; it should be no wider and no taller than the board.
#pragma once

#include "engine/boardstate.h"

#include <optional>

class RandomSource;

// A rectangle of cells: columns x .. x + width - 1, rows y .. y + height - 1.
struct CellRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const CellRect &, const CellRect &) = default;
};

// The part of `area` on a width x height board; CellRect{} when none is.
CellRect ClippedArea(const CellRect &area, int boardWidth, int boardHeight);

// The cells of `area` as a grid of its size. Cells off a bounded board are
// dead in the copy.
Grid CopyCells(const Grid &board, const CellRect &area, bool wrap = false);
// The smallest rectangle holding every live cell of the board, or of the
// part of `within` on the board; nullopt when there is none.
std::optional<CellRect> LiveBounds(const Grid &board);
std::optional<CellRect> LiveBounds(const Grid &board, const CellRect &within);

enum class PasteMode {
    Or,   // the pattern's live cells become alive, the rest stay as they are
    Copy, // the pattern's whole rectangle replaces the cells under it, dead cells too
    Xor,  // the cells under the pattern's live cells flip
};
// `pattern` put with its top-left cell at (x, y), which may lie off the
// board. On a bounded board the cells that fall off are cut off; on a torus
// they come in across the opposite edge. A pattern wider or taller than a
// torus lands on some cells more than once: its cells are put column by
// column, each top to bottom, so in Copy mode a cell ends up as the last of
// them, in Or mode alive if any of them is, and in Xor mode flipped once for
// each live one. `pattern` may be `board` itself.
void PasteCells(Grid &board, const Grid &pattern, int x, int y, PasteMode mode, bool wrap);

// Every cell of `area` dead.
void ClearCells(Grid &board, const CellRect &area, bool wrap = false);
// Every cell outside `area` dead.
void ClearOutside(Grid &board, const CellRect &area, bool wrap = false);
// Each cell of `area` alive with probability percent / 100 (0..100) and dead
// otherwise, drawn as random.Below(100) < percent, column by column, each
// column from the top.
void FillRandomly(Grid &board, const CellRect &area, int percent, RandomSource &random, bool wrap = false);

Grid FlippedLeftRight(const Grid &cells);
Grid FlippedTopBottom(const Grid &cells);
// A width x height grid becomes height x width; the top-left cell goes to the
// top right (clockwise) or to the bottom left (anticlockwise).
Grid RotatedClockwise(const Grid &cells);
Grid RotatedAnticlockwise(const Grid &cells);

// Where a selection lands when turned a quarter about its centre: the
// rectangle of height x width with the same centre, rounded toward the top
// left where that centre falls between cells:
//   x' = x + floor((width - height) / 2), y' = y + floor((height - width) / 2).
// On a bounded board nullopt when it does not lie within the board; on a torus
// always, with x' and y' taken modulo the board's width and height.
std::optional<CellRect> RotatedArea(const CellRect &area, int boardWidth, int boardHeight, bool wrap);

// The selection's cells turned a quarter in place: the cells of `area` become
// dead and the turned cells are put at RotatedArea's rectangle as Copy pastes
// them. Returns the new area; when it does not fit a bounded board, nullopt,
// and the board is left as it was. On a torus that is not square the turned
// cells may be wider or taller than the board: they land as PasteCells puts
// such a pattern.
std::optional<CellRect> RotateCells(Grid &board, const CellRect &area, bool clockwise, bool wrap);
// The selection's cells flipped in place within `area`.
void FlipCells(Grid &board, const CellRect &area, bool leftRight, bool wrap = false);
// The cells of `area` moved by (dx, dy): the cells they leave become dead and
// the cells they cover are replaced, as Copy pastes them. Returns the moved
// area: on a bounded board the part of it still on the board (CellRect{}
// when none is), on a torus with x and y modulo the board's size.
CellRect MoveCells(Grid &board, const CellRect &area, int dx, int dy, bool wrap);
