#include "engine/isotropic.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace {

// One arrangement of each letter of the counts 1 to 4, drawn as its 3 x 3
// square, rows from the top joined by '/', 'x' for a live neighbour (the
// centre is never read); every other arrangement of the same letter is a
// rotation or a reflection of it. Those of 5 to 7 are the opposites of
// those of 3 to 1.
constexpr std::string_view Drawn[5][13] = {
    {},
    {"x../.../...", ".x./.../..."},
    {"x.x/.../...", ".x./x../...", "x../..x/...", "xx./.../...", ".x./.../.x.", "x../.../..x"},
    {"x.x/.../x..", ".x./x.x/...", "x../..x/.x.", "xx./x../...", "xxx/.../...", "x.x/..x/...", "x.x/.../.x.",
     "xx./.../..x", "xx./..x/...", "xx./.../.x."},
    {"x.x/.../x.x", ".x./x.x/.x.", "x.x/x../.x.", "xxx/..x/...", "x.x/x.x/...", "xxx/.../x..", "x.x/..x/x..",
     "xx./x../..x", "xx./..x/.x.", "xx./x.x/...", "xxx/.../.x.", "xx./..x/..x", "xx./.../.xx"},
};

constexpr std::uint8_t MaskOf(std::string_view picture)
{
    std::uint8_t mask = 0;
    int bit = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue;
            if (picture[std::size_t(row * 4 + column)] == 'x')
                mask = std::uint8_t(mask | (1 << bit));
            ++bit;
        }
    return mask;
}

// The neighbour bit at offset (dx, dy), each -1, 0 or 1, not both 0.
constexpr int BitAt(int dx, int dy)
{
    const int place = (dy + 1) * 3 + (dx + 1);
    return place < 4 ? place : place - 1;
}

// `mask` turned a quarter `turns` times, then mirrored left to right when
// `mirror` is set.
constexpr std::uint8_t Moved(std::uint8_t mask, int turns, bool mirror)
{
    std::uint8_t moved = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || !(mask >> BitAt(dx, dy) & 1))
                continue;
            int x = dx, y = dy;
            for (int t = 0; t < turns; ++t) {
                const int turned = -y;
                y = x;
                x = turned;
            }
            if (mirror)
                x = -x;
            moved = std::uint8_t(moved | (1 << BitAt(x, y)));
        }
    return moved;
}

struct ShapeTable {
    Shape shapes[256];
    bool complete; // every neighbourhood given exactly one shape
};

constexpr ShapeTable MakeShapes()
{
    ShapeTable table{};
    int given[256] = {};
    const auto give = [&](std::uint8_t mask, Shape shape) {
        for (int turns = 0; turns < 4; ++turns)
            for (bool mirror : {false, true}) {
                const std::uint8_t moved = Moved(mask, turns, mirror);
                if (given[moved] && !(table.shapes[moved] == shape))
                    given[moved] = 2; // two shapes claim it
                else if (!given[moved])
                    given[moved] = 1;
                table.shapes[moved] = shape;
            }
    };
    give(0, {0, 0});
    give(0xFF, {8, 0});
    for (int count = 1; count <= 4; ++count)
        for (int letter = 0; letter < int(ShapeLetters[count].size()); ++letter) {
            const std::uint8_t mask = MaskOf(Drawn[count][letter]);
            give(mask, {count, letter});
            if (count < 4)
                give(std::uint8_t(~mask), {8 - count, letter});
        }
    table.complete = true;
    for (int m = 0; m < 256; ++m)
        table.complete = table.complete && given[m] == 1 && table.shapes[m].count == std::popcount(unsigned(m));
    return table;
}

constexpr ShapeTable Shapes = MakeShapes();
static_assert(Shapes.complete, "each neighbourhood has one shape of its own count");

} // namespace

Shape ShapeOf(std::uint8_t neighbours)
{
    return Shapes.shapes[neighbours];
}

ShapeSet ShapesOfCounts(const RuleTable &counts)
{
    ShapeSet shapes{};
    for (std::size_t n = 0; n < shapes.size(); ++n)
        if (counts[n] == 1)
            shapes[n] = std::uint16_t((1u << std::max<std::size_t>(ShapeLetters[n].size(), 1)) - 1);
    return shapes;
}

NeighbourhoodTable TableOf(const ShapeSet &birth, const ShapeSet &survive)
{
    NeighbourhoodTable table;
    for (int neighbours = 0; neighbours < 256; ++neighbours) {
        const Shape shape = Shapes.shapes[neighbours];
        table[std::size_t(neighbours)] = birth[std::size_t(shape.count)] >> shape.letter & 1;
        table[std::size_t(256 + neighbours)] = survive[std::size_t(shape.count)] >> shape.letter & 1;
    }
    return table;
}
