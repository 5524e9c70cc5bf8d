// Boards and rule tables for tests written as text. In a board row '.' is a
// dead cell and any other character a live one.
#pragma once

#include "engine/boardstate.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The rows drawn from (left, top) on an empty board.
Grid GridFromRows(std::initializer_list<std::string_view> rows, int left = 0, int top = 0);
// The same with the rows in one text, separated by '/': "x./.x".
Grid GridFromText(const QString &rows, int left = 0, int top = 0);

// The board's rows in `left`..`left + width - 1`, `top`..`top + height - 1`
// as "x" and "." joined by "/", for readable comparisons (cells off the
// board as ".").
std::string RowsOf(const Grid &grid, int left, int top, int width, int height);

int LiveCells(const Grid &grid);

// A board of random cells, the same for the same seed.
Grid RandomGrid(std::uint64_t seed);

// "000100000": entry n is character n.
QString TableText(const RuleTable &table);
RuleTable TableFrom(const QString &text);
// "23": entries 2 and 3 are 1, the others 0.
RuleTable TableOfCounts(const QString &counts);
