// Live cells compared with what golly's bgolly writes: bgolly writes the box
// of the live cells alone, so cells are compared from that box's corner.
// Without Qt, for the benchmarks as well as the tests.
#pragma once

#include "engine/bitboard.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using Cells = std::vector<std::pair<int, int>>;

// The cells moved so that their box starts at 0, 0, in order.
inline Cells FromCorner(Cells cells)
{
    int left = INT_MAX, top = INT_MAX;
    for (const auto &[x, y] : cells) {
        left = std::min(left, x);
        top = std::min(top, y);
    }
    for (auto &[x, y] : cells) {
        x -= left;
        y -= top;
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

inline Cells LiveCells(const BitBoard &board)
{
    Cells cells;
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x)
            if (board.Get(x, y))
                cells.emplace_back(x, y);
    return FromCorner(cells);
}

// The live cells of the run-length file of two states that bgolly wrote
// (runs of 'b', 'o' and '$').
inline Cells LiveCellsOfFile(const std::string &path)
{
    std::ifstream file(path);
    std::string line, body;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#' && line[0] != 'x')
            body += line;
    Cells cells;
    int x = 0, y = 0, run = 0;
    for (const char c : body) {
        if (c >= '0' && c <= '9') {
            run = run * 10 + (c - '0');
            continue;
        }
        const int count = std::max(run, 1);
        run = 0;
        if (c == 'o')
            for (int i = 0; i < count; ++i)
                cells.emplace_back(x + i, y);
        if (c == 'b' || c == 'o') {
            x += count;
        } else if (c == '$') {
            y += count;
            x = 0;
        } else if (c == '!') {
            break;
        }
    }
    return FromCorner(cells);
}
