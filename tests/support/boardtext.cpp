#include "support/boardtext.h"

#include "engine/random.h"

#include <QStringList>

Grid GridFromRows(std::initializer_list<std::string_view> rows, int left, int top)
{
    QStringList lines;
    for (std::string_view row : rows)
        lines << QString::fromLatin1(row.data(), qsizetype(row.size()));
    return GridFromText(lines.join('/'), left, top);
}

Grid GridFromText(const QString &rows, int left, int top)
{
    Grid grid{};
    const QStringList lines = rows.split('/');
    for (int y = 0; y < lines.size(); ++y)
        for (int x = 0; x < lines[y].size(); ++x)
            if (lines[y][x] != '.')
                grid[CellIndex(left + x, top + y)] = 1;
    return grid;
}

std::string RowsOf(const Grid &grid, int left, int top, int width, int height)
{
    std::string text;
    for (int y = top; y < top + height; ++y) {
        if (y > top)
            text += '/';
        for (int x = left; x < left + width; ++x)
            text += grid.Contains(x, y) && grid[grid.Index(x, y)] ? 'x' : '.';
    }
    return text;
}

int LiveCells(const Grid &grid)
{
    int count = 0;
    for (auto cell : grid)
        count += cell;
    return count;
}

Grid RandomGrid(std::uint64_t seed)
{
    RandomSource random(seed);
    Grid grid;
    for (auto &cell : grid)
        cell = std::uint8_t(random.Below(2));
    return grid;
}

QString TableText(const RuleTable &table)
{
    QString text;
    for (auto entry : table)
        text += QChar('0' + entry);
    return text;
}

RuleTable TableFrom(const QString &text)
{
    RuleTable table{};
    for (int n = 0; n < 9 && n < text.size(); ++n)
        table[n] = text[n] == '1' ? 1 : 0;
    return table;
}

RuleTable TableOfCounts(const QString &counts)
{
    RuleTable table{};
    for (QChar digit : counts)
        table[digit.digitValue()] = 1;
    return table;
}
