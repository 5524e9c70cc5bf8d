#include "engine/edits.h"

#include "engine/random.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The position a coordinate wraps around to on a side of `side` cells.
int Wrapped(std::int64_t position, int side)
{
    const std::int64_t rest = position % side;
    return int(rest < 0 ? rest + side : rest);
}

// A position moved far off a bounded board brought within reach of an int,
// still far enough off that an area there misses the board.
int Nearer(std::int64_t position)
{
    constexpr std::int64_t Far = std::int64_t(1) << 30;
    return int(std::clamp(position, -Far, Far));
}

// a / 2 rounded down, also for negative a.
int HalfDown(int a)
{
    return a >= 0 ? a / 2 : -((1 - a) / 2);
}

// Calls run(boardX, boardY, x, y, length) for each stretch of a column of a
// width x height rectangle put with its top-left cell at (left, top) on a
// board of boardWidth x boardHeight cells: column x of the rectangle, rows
// y .. y + length - 1 land on board column boardX, rows boardY onwards. On a
// bounded board the rectangle is cut at the edges; on a torus a column is
// split where it runs across the bottom edge (more than once when it is
// taller than the board). The columns come from left to right, each stretch
// of one from the top down.
template <typename Run>
void ForEachRun(int boardWidth, int boardHeight, std::int64_t left, std::int64_t top, int width, int height, bool wrap,
                Run run)
{
    if (boardWidth <= 0 || boardHeight <= 0 || width <= 0 || height <= 0)
        return;
    if (!wrap) {
        const std::int64_t x0 = std::max(left, std::int64_t(0));
        const std::int64_t x1 = std::min(left + width, std::int64_t(boardWidth));
        const std::int64_t y0 = std::max(top, std::int64_t(0));
        const std::int64_t y1 = std::min(top + height, std::int64_t(boardHeight));
        if (x0 >= x1 || y0 >= y1)
            return;
        for (std::int64_t x = x0; x < x1; ++x)
            run(int(x), int(y0), int(x - left), int(y0 - top), int(y1 - y0));
        return;
    }
    const int firstColumn = Wrapped(left, boardWidth);
    const int firstRow = Wrapped(top, boardHeight);
    int boardX = firstColumn;
    for (int x = 0; x < width; ++x) {
        int boardY = firstRow;
        for (int y = 0; y < height;) {
            const int length = std::min(height - y, boardHeight - boardY);
            run(boardX, boardY, x, y, length);
            y += length;
            boardY = 0;
        }
        boardX = boardX + 1 == boardWidth ? 0 : boardX + 1;
    }
}

// `cells` turned a quarter, a square tile at a time so that both the column
// read and the row written stay in the cache on large grids.
Grid Turned(const Grid &cells, bool clockwise)
{
    constexpr int Tile = 64;
    const int width = cells.Width();
    const int height = cells.Height();
    Grid turned(height, width);
    std::uint8_t *out = turned.data();
    for (int x0 = 0; x0 < width; x0 += Tile) {
        const int x1 = std::min(x0 + Tile, width);
        for (int y0 = 0; y0 < height; y0 += Tile) {
            const int y1 = std::min(y0 + Tile, height);
            for (int x = x0; x < x1; ++x) {
                // Column x becomes row x read from the right (clockwise) or
                // row width - 1 - x read from the left (anticlockwise).
                const std::uint8_t *column = cells.data() + cells.Index(x, 0);
                const int row = clockwise ? x : width - 1 - x;
                for (int y = y0; y < y1; ++y)
                    out[turned.Index(clockwise ? height - 1 - y : y, row)] = column[y];
            }
        }
    }
    return turned;
}

} // namespace

CellRect ClippedArea(const CellRect &area, int boardWidth, int boardHeight)
{
    const std::int64_t x0 = std::max(area.x, 0);
    const std::int64_t y0 = std::max(area.y, 0);
    const std::int64_t x1 = std::min(std::int64_t(area.x) + area.width, std::int64_t(boardWidth));
    const std::int64_t y1 = std::min(std::int64_t(area.y) + area.height, std::int64_t(boardHeight));
    if (area.Empty() || x0 >= x1 || y0 >= y1)
        return CellRect{};
    return CellRect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

Grid CopyCells(const Grid &board, const CellRect &area, bool wrap)
{
    Grid cells(std::max(area.width, 0), std::max(area.height, 0));
    ForEachRun(board.Width(), board.Height(), area.x, area.y, area.width, area.height, wrap,
               [&](int boardX, int boardY, int x, int y, int length) {
                   std::memcpy(cells.data() + cells.Index(x, y), board.data() + board.Index(boardX, boardY),
                               std::size_t(length));
               });
    return cells;
}

std::optional<CellRect> LiveBounds(const Grid &board)
{
    return LiveBounds(board, CellRect{0, 0, board.Width(), board.Height()});
}

std::optional<CellRect> LiveBounds(const Grid &board, const CellRect &within)
{
    const CellRect area = ClippedArea(within, board.Width(), board.Height());
    int left = -1, right = -1, top = area.y + area.height, bottom = area.y - 1;
    for (int x = area.x; x < area.x + area.width; ++x) {
        const std::uint8_t *first = board.data() + board.Index(x, area.y);
        const std::uint8_t *end = first + area.height;
        // A column's first live cell, and its last one looked for from the
        // bottom up to it.
        const std::uint8_t *live = std::find_if(first, end, [](std::uint8_t cell) { return cell != 0; });
        if (live == end)
            continue;
        const std::uint8_t *last = end - 1;
        while (*last == 0)
            --last;
        if (left < 0)
            left = x;
        right = x;
        top = std::min(top, area.y + int(live - first));
        bottom = std::max(bottom, area.y + int(last - first));
    }
    if (left < 0)
        return std::nullopt;
    return CellRect{left, top, right - left + 1, bottom - top + 1};
}

void PasteCells(Grid &board, const Grid &pattern, int x, int y, PasteMode mode, bool wrap)
{
    if (&pattern == &board) {
        const Grid copy = pattern;
        PasteCells(board, copy, x, y, mode, wrap);
        return;
    }
    ForEachRun(board.Width(), board.Height(), x, y, pattern.Width(), pattern.Height(), wrap,
               [&](int boardX, int boardY, int patternX, int patternY, int length) {
                   std::uint8_t *to = board.data() + board.Index(boardX, boardY);
                   const std::uint8_t *from = pattern.data() + pattern.Index(patternX, patternY);
                   switch (mode) {
                   case PasteMode::Or:
                       for (int i = 0; i < length; ++i)
                           to[i] |= from[i];
                       break;
                   case PasteMode::Copy:
                       std::memcpy(to, from, std::size_t(length));
                       break;
                   case PasteMode::Xor:
                       for (int i = 0; i < length; ++i)
                           to[i] ^= from[i];
                       break;
                   }
               });
}

void ClearCells(Grid &board, const CellRect &area, bool wrap)
{
    ForEachRun(board.Width(), board.Height(), area.x, area.y, area.width, area.height, wrap,
               [&](int boardX, int boardY, int, int, int length) {
                   std::memset(board.data() + board.Index(boardX, boardY), 0, std::size_t(length));
               });
}

void ClearOutside(Grid &board, const CellRect &area, bool wrap)
{
    const CellRect kept = wrap ? area : ClippedArea(area, board.Width(), board.Height());
    const Grid cells = CopyCells(board, kept, wrap);
    board.fill(0);
    PasteCells(board, cells, kept.x, kept.y, PasteMode::Copy, wrap);
}

void FillRandomly(Grid &board, const CellRect &area, int percent, RandomSource &random, bool wrap)
{
    ForEachRun(board.Width(), board.Height(), area.x, area.y, area.width, area.height, wrap,
               [&](int boardX, int boardY, int, int, int length) {
                   std::uint8_t *cells = board.data() + board.Index(boardX, boardY);
                   for (int i = 0; i < length; ++i)
                       cells[i] = std::int64_t(random.Below(100)) < percent ? 1 : 0;
               });
}

Grid FlippedLeftRight(const Grid &cells)
{
    Grid flipped(cells.Width(), cells.Height());
    const std::size_t height = std::size_t(cells.Height());
    for (int x = 0; x < cells.Width(); ++x)
        std::memcpy(flipped.data() + flipped.Index(cells.Width() - 1 - x, 0), cells.data() + cells.Index(x, 0),
                    height);
    return flipped;
}

Grid FlippedTopBottom(const Grid &cells)
{
    Grid flipped(cells.Width(), cells.Height());
    for (int x = 0; x < cells.Width(); ++x) {
        const std::uint8_t *column = cells.data() + cells.Index(x, 0);
        std::reverse_copy(column, column + cells.Height(), flipped.data() + flipped.Index(x, 0));
    }
    return flipped;
}

Grid RotatedClockwise(const Grid &cells)
{
    return Turned(cells, true);
}

Grid RotatedAnticlockwise(const Grid &cells)
{
    return Turned(cells, false);
}

std::optional<CellRect> RotatedArea(const CellRect &area, int boardWidth, int boardHeight, bool wrap)
{
    CellRect turned{area.x + HalfDown(area.width - area.height), area.y + HalfDown(area.height - area.width),
                    area.height, area.width};
    if (wrap) {
        if (boardWidth <= 0 || boardHeight <= 0)
            return std::nullopt;
        turned.x = Wrapped(turned.x, boardWidth);
        turned.y = Wrapped(turned.y, boardHeight);
        return turned;
    }
    if (turned.x < 0 || turned.y < 0 || std::int64_t(turned.x) + turned.width > boardWidth
        || std::int64_t(turned.y) + turned.height > boardHeight)
        return std::nullopt;
    return turned;
}

std::optional<CellRect> RotateCells(Grid &board, const CellRect &area, bool clockwise, bool wrap)
{
    const CellRect from = wrap ? area : ClippedArea(area, board.Width(), board.Height());
    const std::optional<CellRect> to = RotatedArea(from, board.Width(), board.Height(), wrap);
    if (!to)
        return std::nullopt;
    const Grid cells = CopyCells(board, from, wrap);
    ClearCells(board, from, wrap);
    PasteCells(board, Turned(cells, clockwise), to->x, to->y, PasteMode::Copy, wrap);
    return to;
}

void FlipCells(Grid &board, const CellRect &area, bool leftRight, bool wrap)
{
    const CellRect within = wrap ? area : ClippedArea(area, board.Width(), board.Height());
    const Grid cells = CopyCells(board, within, wrap);
    PasteCells(board, leftRight ? FlippedLeftRight(cells) : FlippedTopBottom(cells), within.x, within.y,
               PasteMode::Copy, wrap);
}

CellRect MoveCells(Grid &board, const CellRect &area, int dx, int dy, bool wrap)
{
    const CellRect from = wrap ? area : ClippedArea(area, board.Width(), board.Height());
    const Grid cells = CopyCells(board, from, wrap);
    ClearCells(board, from, wrap);
    const std::int64_t x = std::int64_t(from.x) + dx;
    const std::int64_t y = std::int64_t(from.y) + dy;
    if (wrap) {
        if (board.Width() <= 0 || board.Height() <= 0)
            return from;
        PasteCells(board, cells, Wrapped(x, board.Width()), Wrapped(y, board.Height()), PasteMode::Copy, true);
        return CellRect{Wrapped(x, board.Width()), Wrapped(y, board.Height()), from.width, from.height};
    }
    PasteCells(board, cells, Nearer(x), Nearer(y), PasteMode::Copy, false);
    return ClippedArea(CellRect{Nearer(x), Nearer(y), from.width, from.height}, board.Width(), board.Height());
}
