// Reading RLE apart from the readers under test, to compare what they or
// the program give with what golly's bgolly writes: two states only, no
// checks, the cells from the corner of the header's box.
#pragma once

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

using Cells = std::set<std::pair<qint64, qint64>>;

// The live cells of RLE text, from the corner of its header's box: read
// here on its own, two states only, to compare with.
inline Cells RleCells(const QByteArray &text)
{
    Cells cells;
    bool header = false;
    qint64 x = 0, y = 0, count = 0;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('#') || trimmed.isEmpty())
            continue;
        if (!header) {
            header = trimmed.startsWith('x');
            continue;
        }
        for (const char c : trimmed) {
            if (c >= '0' && c <= '9') {
                count = count * 10 + (c - '0');
                continue;
            }
            const qint64 n = count ? count : 1;
            count = 0;
            if (c == 'b' || c == '.') {
                x += n;
            } else if (c == 'o' || c == 'A') {
                for (qint64 i = 0; i < n; ++i)
                    cells.insert({x + i, y});
                x += n;
            } else if (c == '$') {
                y += n;
                x = 0;
            } else if (c == '!') {
                return cells;
            }
        }
    }
    return cells;
}

// The cells moved so that their box starts at 0, 0.
inline Cells Normalised(const Cells &cells)
{
    qint64 left = std::numeric_limits<qint64>::max(), top = left;
    for (const auto &[x, y] : cells) {
        left = std::min(left, x);
        top = std::min(top, y);
    }
    Cells moved;
    for (const auto &[x, y] : cells)
        moved.insert({x - left, y - top});
    return moved;
}

