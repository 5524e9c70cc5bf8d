// Boards for tests drawn as text: each string is a row, '.' or ' ' a dead
// cell and any other character a live one.
#pragma once

#include "engine/boardstate.h"

#include <initializer_list>
#include <string>
#include <string_view>

inline Grid GridFromRows(std::initializer_list<std::string_view> rows, int left = 0, int top = 0)
{
    Grid grid{};
    int y = top;
    for (std::string_view row : rows) {
        for (int i = 0; i < static_cast<int>(row.size()); ++i)
            if (row[i] != '.' && row[i] != ' ')
                grid[CellIndex(left + i, y)] = 1;
        ++y;
    }
    return grid;
}

// The board's rows in `left`..`left + width - 1`, `top`..`top + height - 1`
// as "x" and "." joined by "/", for readable comparisons.
inline std::string RowsOf(const Grid &grid, int left, int top, int width, int height)
{
    std::string text;
    for (int y = top; y < top + height; ++y) {
        if (y > top)
            text += '/';
        for (int x = left; x < left + width; ++x)
            text += grid[CellIndex(x, y)] ? 'x' : '.';
    }
    return text;
}

inline int LiveCells(const Grid &grid)
{
    int count = 0;
    for (auto cell : grid)
        count += cell;
    return count;
}
