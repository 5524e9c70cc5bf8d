// The generation step written plainly, cell by cell with bounds-tested reads
// (or, where the edges wrap, reads taken modulo the sides), to check the
// engine's faster steps against; for isotropic rules, each cell's 3 x 3
// square matched against drawings of the arrangements, turned and mirrored.
#pragma once

#include "engine/boardstate.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

inline void ReferenceStep(BoardState &state)
{
    const int width = state.current.Width();
    const int height = state.current.Height();
    auto at = [&](int x, int y) -> int {
        if (state.wrap) {
            x = ((x % width) + width) % width;
            y = ((y % height) + height) % height;
        }
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0 : state.current[std::size_t(x) * height + y];
    };
    auto count = [&](int x, int y) -> int {
        if (state.neighbourhood == FourCell)
            return at(x, y - 1) + at(x + 1, y) + at(x, y + 1) + at(x - 1, y);
        return at(x, y - 1) + at(x + 1, y - 1) + at(x + 1, y) + at(x + 1, y + 1) + at(x, y + 1)
            + at(x - 1, y + 1) + at(x - 1, y) + at(x - 1, y - 1);
    };
    Statistics &s = state.statistics;
    Grid next(width, height);
    s.changes = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int n = count(x, y);
            const std::uint8_t c = state.current[std::size_t(x) * height + y];
            std::uint8_t &out = next[std::size_t(x) * height + y];
            if (c == 0 && state.birth[n] == 1) {
                out = 1;
                s.births = WrappingAdd(s.births, 1);
                ++s.changes;
            } else if (c == 1 && state.survive[n] == 0) {
                out = 0;
                s.deaths = WrappingAdd(s.deaths, 1);
                ++s.changes;
            } else {
                out = c;
            }
        }
    }
    s.alive = 0;
    s.dead = 0;
    for (std::size_t i = 0; i < next.size(); ++i) {
        state.current[i] = next[i];
        if (next[i] == 1)
            ++s.alive;
        else
            ++s.dead;
    }
    s.total = s.alive + s.dead;
    s.factor = s.deaths > 0 ? double(s.births) / double(s.deaths) : 0.0;
    s.steps = WrappingAdd(s.steps, 1);
}

// One drawing of each arrangement of live neighbours, as the rows of the
// cell's 3 x 3 square from the top, joined by '/': 'x' a live neighbour,
// 'o' the cell itself. Every other arrangement of the same count and
// letter is one of these turned or mirrored. Counts 0 and 8 have the
// letter ' '.
struct DrawnShape {
    int count;
    char letter;
    const char *picture;
};

inline constexpr DrawnShape DrawnShapes[] = {
    {0, ' ', ".../.o./..."},
    {1, 'c', "x../.o./..."}, {1, 'e', ".x./.o./..."},
    {2, 'c', "x.x/.o./..."}, {2, 'e', ".x./xo./..."}, {2, 'k', "x../.ox/..."},
    {2, 'a', "xx./.o./..."}, {2, 'i', ".x./.o./.x."}, {2, 'n', "x../.o./..x"},
    {3, 'c', "x.x/.o./x.."}, {3, 'e', ".x./xox/..."}, {3, 'k', "x../.ox/.x."},
    {3, 'a', "xx./xo./..."}, {3, 'i', "xxx/.o./..."}, {3, 'n', "x.x/.ox/..."},
    {3, 'y', "x.x/.o./.x."}, {3, 'q', "xx./.o./..x"}, {3, 'j', "xx./.ox/..."},
    {3, 'r', "xx./.o./.x."},
    {4, 'c', "x.x/.o./x.x"}, {4, 'e', ".x./xox/.x."}, {4, 'k', "x.x/xo./.x."},
    {4, 'a', "xxx/.ox/..."}, {4, 'i', "x.x/xox/..."}, {4, 'n', "xxx/.o./x.."},
    {4, 'y', "x.x/.ox/x.."}, {4, 'q', "xx./xo./..x"}, {4, 'j', "xx./.ox/.x."},
    {4, 'r', "xx./xox/..."}, {4, 't', "xxx/.o./.x."}, {4, 'w', "xx./.ox/..x"},
    {4, 'z', "xx./.o./.xx"},
    {5, 'c', ".x./xox/.xx"}, {5, 'e', "x.x/.o./xxx"}, {5, 'k', ".xx/xo./x.x"},
    {5, 'a', "..x/.ox/xxx"}, {5, 'i', ".../xox/xxx"}, {5, 'n', ".x./xo./xxx"},
    {5, 'y', ".x./xox/x.x"}, {5, 'q', "..x/xox/xx."}, {5, 'j', "..x/xo./xxx"},
    {5, 'r', "..x/xox/x.x"},
    {6, 'c', ".x./xox/xxx"}, {6, 'e', "x.x/.ox/xxx"}, {6, 'k', ".xx/xo./xxx"},
    {6, 'a', "..x/xox/xxx"}, {6, 'i', "x.x/xox/x.x"}, {6, 'n', ".xx/xox/xx."},
    {7, 'c', ".xx/xox/xxx"}, {7, 'e', "x.x/xox/xxx"},
    {8, ' ', "xxx/xox/xxx"},
};

// `picture` turned a quarter clockwise.
inline std::string TurnedPicture(const std::string &picture)
{
    std::string turned = picture;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            turned[std::size_t(row * 4 + column)] = picture[std::size_t((2 - column) * 4 + row)];
    return turned;
}

// `picture` mirrored left to right.
inline std::string MirroredPicture(const std::string &picture)
{
    std::string mirrored = picture;
    for (int row = 0; row < 3; ++row)
        std::swap(mirrored[std::size_t(row * 4)], mirrored[std::size_t(row * 4 + 2)]);
    return mirrored;
}

// Every drawing in all eight of its positions, to its count and letter.
inline const std::map<std::string, std::pair<int, char>> &ShapesByPicture()
{
    static const std::map<std::string, std::pair<int, char>> shapes = [] {
        std::map<std::string, std::pair<int, char>> all;
        for (const DrawnShape &drawn : DrawnShapes) {
            std::string picture = drawn.picture;
            for (int turn = 0; turn < 4; ++turn) {
                all[picture] = {drawn.count, drawn.letter};
                all[MirroredPicture(picture)] = {drawn.count, drawn.letter};
                picture = TurnedPicture(picture);
            }
        }
        return all;
    }();
    return shapes;
}

// What one generation of an isotropic rule changed, and the live cells
// after it.
struct ReferenceCounts {
    std::uint32_t births = 0;
    std::uint32_t deaths = 0;
    std::uint32_t alive = 0;
};

// One generation of `grid` under an isotropic rule: a dead cell is born
// where its neighbours' arrangement is in `birth`, a live cell stays where
// it is in `survive` (bit i of [n] for the i-th letter of count n, in the
// order of Hensel's table: c e k a i n y q j r t w z, those of 5 to 7 as
// of 3 to 1; bit 0 for 0 and 8). Off a bounded board cells are dead.
inline ReferenceCounts ReferenceStep(Grid &grid, const std::array<std::uint16_t, 9> &birth,
                                     const std::array<std::uint16_t, 9> &survive, bool wrap)
{
    static constexpr std::string_view Letters = "cekainyqjrtwz";
    const int width = grid.Width();
    const int height = grid.Height();
    auto at = [&](int x, int y) -> bool {
        if (wrap) {
            x = ((x % width) + width) % width;
            y = ((y % height) + height) % height;
        }
        return x >= 0 && y >= 0 && x < width && y < height && grid[grid.Index(x, y)] != 0;
    };
    ReferenceCounts counts;
    Grid next(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::string square = ".../.../...";
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx != 0 || dy != 0) && at(x + dx, y + dy))
                        square[std::size_t((dy + 1) * 4 + dx + 1)] = 'x';
            square[5] = 'o';
            const auto [count, letter] = ShapesByPicture().at(square);
            const std::size_t bit = letter == ' ' ? 0 : Letters.find(letter);
            const bool alive = at(x, y);
            const bool lives = ((alive ? survive : birth)[std::size_t(count)] >> bit) & 1;
            next[next.Index(x, y)] = lives ? 1 : 0;
            counts.births += !alive && lives;
            counts.deaths += alive && !lives;
            counts.alive += lives;
        }
    grid = next;
    return counts;
}
