#include "engine/step.h"

#include "engine/boardstate.h"

#include <array>

std::uint8_t CountNeighbours(const BoardState &state, int x, int y)
{
    auto at = [&state](int column, int row) { return CellAt(state, column, row); };
    if (state.neighbourhood == FourCell)
        return at(x, y - 1) + at(x + 1, y) + at(x, y + 1) + at(x - 1, y);
    return at(x, y - 1) + at(x + 1, y - 1) + at(x + 1, y) + at(x + 1, y + 1) + at(x, y + 1)
        + at(x - 1, y + 1) + at(x - 1, y) + at(x - 1, y - 1);
}

namespace {

// The board with a ring of dead cells around it, column by column like Grid,
// so that every neighbour can be read without a bounds test.
constexpr int PaddedSize = BoardSize + 2;
using PaddedGrid = std::array<std::uint8_t, PaddedSize * PaddedSize>;

constexpr int PaddedIndex(int column, int row) { return column * PaddedSize + row; }

void CountAll(const PaddedGrid &padded, Neighbourhood mode, Grid &counts)
{
    if (mode == FourCell) {
        for (int x = 0; x < BoardSize; ++x) {
            const std::uint8_t *left = &padded[PaddedIndex(x, 1)];
            const std::uint8_t *middle = &padded[PaddedIndex(x + 1, 0)];
            const std::uint8_t *right = &padded[PaddedIndex(x + 2, 1)];
            std::uint8_t *out = &counts[CellIndex(x, 0)];
            for (int y = 0; y < BoardSize; ++y)
                out[y] = static_cast<std::uint8_t>(left[y] + right[y] + middle[y] + middle[y + 2]);
        }
        return;
    }
    // Sums of three vertically adjacent cells, one column of them per padded
    // column; a cell's eight-cell count is three of these minus the cell.
    std::array<std::uint8_t, PaddedSize * BoardSize> triples;
    for (int column = 0; column < PaddedSize; ++column) {
        const std::uint8_t *in = &padded[PaddedIndex(column, 0)];
        std::uint8_t *out = &triples[column * BoardSize];
        for (int y = 0; y < BoardSize; ++y)
            out[y] = static_cast<std::uint8_t>(in[y] + in[y + 1] + in[y + 2]);
    }
    for (int x = 0; x < BoardSize; ++x) {
        const std::uint8_t *a = &triples[x * BoardSize];
        const std::uint8_t *b = a + BoardSize;
        const std::uint8_t *c = b + BoardSize;
        const std::uint8_t *self = &padded[PaddedIndex(x + 1, 1)];
        std::uint8_t *out = &counts[CellIndex(x, 0)];
        for (int y = 0; y < BoardSize; ++y)
            out[y] = static_cast<std::uint8_t>(a[y] + b[y] + c[y] - self[y]);
    }
}

} // namespace

void StepGeneration(BoardState &state)
{
    PaddedGrid padded{};
    for (int x = 0; x < BoardSize; ++x)
        for (int y = 0; y < BoardSize; ++y)
            padded[PaddedIndex(x + 1, y + 1)] = state.current[CellIndex(x, y)];

    Grid counts;
    CountAll(padded, state.neighbourhood, counts);

    // next = lookup[cell * 9 + count]: a dead cell is born only on a birth
    // entry of exactly 1, a live cell dies only on a survive entry of exactly 0.
    std::array<std::uint8_t, 18> lookup;
    for (int n = 0; n < 9; ++n) {
        lookup[n] = state.birth[n] == 1 ? 1 : 0;
        lookup[9 + n] = state.survive[n] == 0 ? 0 : 1;
    }

    std::uint32_t births = 0;
    std::uint32_t deaths = 0;
    std::uint32_t alive = 0;
    for (int i = 0; i < CellCount; ++i) {
        const std::uint8_t cell = state.current[i];
        const std::uint8_t next = lookup[cell * 9 + counts[i]];
        births += next & ~cell & 1u;
        deaths += cell & ~next & 1u;
        alive += next;
        state.current[i] = next;
    }

    Statistics &s = state.statistics;
    s.changes = static_cast<std::uint16_t>(births + deaths);
    s.births = WrappingAdd(s.births, births);
    s.deaths = WrappingAdd(s.deaths, deaths);
    s.alive = static_cast<std::uint16_t>(alive);
    s.dead = static_cast<std::uint16_t>(CellCount - alive);
    s.total = static_cast<std::uint16_t>(s.alive + s.dead);
    s.factor = s.deaths > 0 ? static_cast<double>(s.births) / static_cast<double>(s.deaths) : 0.0;
    s.steps = WrappingAdd(s.steps, 1);
}
