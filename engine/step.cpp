#include "engine/step.h"

#include "engine/boardstate.h"

#include <array>
#include <vector>

std::uint8_t CountNeighbours(const BoardState &state, int x, int y)
{
    auto at = [&state](int column, int row) { return CellAt(state, column, row); };
    if (state.neighbourhood == FourCell)
        return at(x, y - 1) + at(x + 1, y) + at(x, y + 1) + at(x - 1, y);
    return at(x, y - 1) + at(x + 1, y - 1) + at(x + 1, y) + at(x + 1, y + 1) + at(x, y + 1)
        + at(x - 1, y + 1) + at(x - 1, y) + at(x - 1, y - 1);
}

namespace {

// The board with a ring of cells around it, column by column like Grid, so
// that every neighbour can be read without a bounds test: dead cells, or
// where the edges wrap, the cells across the opposite edge.
class PaddedGrid {
public:
    void Fill(const Grid &grid, bool wrap)
    {
        width_ = grid.Width();
        height_ = grid.Height();
        cells_.assign(std::size_t(width_ + 2) * std::size_t(height_ + 2), 0);
        for (int x = -1; x <= width_; ++x) {
            const bool inside = x >= 0 && x < width_;
            if (!inside && !wrap)
                continue;
            const int column = (x + width_) % width_;
            const std::uint8_t *in = &grid[grid.Index(column, 0)];
            std::uint8_t *out = &cells_[Index(x, 0)];
            for (int y = 0; y < height_; ++y)
                out[y] = in[y];
            if (wrap) {
                out[-1] = in[height_ - 1];
                out[height_] = in[0];
            }
        }
    }

    // The padded cell at (x, y), for x in -1..width and y in -1..height.
    std::size_t Index(int x, int y) const { return std::size_t(x + 1) * std::size_t(height_ + 2) + std::size_t(y + 1); }
    const std::uint8_t *At(int x, int y) const { return &cells_[Index(x, y)]; }
    int Stride() const { return height_ + 2; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> cells_;
};

void CountAll(const PaddedGrid &padded, Neighbourhood mode, int width, int height, std::vector<std::uint8_t> &counts)
{
    counts.resize(std::size_t(width) * std::size_t(height));
    if (mode == FourCell) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t *left = padded.At(x - 1, 0);
            const std::uint8_t *middle = padded.At(x, -1);
            const std::uint8_t *right = padded.At(x + 1, 0);
            std::uint8_t *out = &counts[std::size_t(x) * std::size_t(height)];
            for (int y = 0; y < height; ++y)
                out[y] = static_cast<std::uint8_t>(left[y] + right[y] + middle[y] + middle[y + 2]);
        }
        return;
    }
    // A cell's eight-cell count is the sums of three vertically adjacent
    // cells in its column and the two beside it, less the cell.
    for (int x = 0; x < width; ++x) {
        const std::uint8_t *a = padded.At(x - 1, -1);
        const std::uint8_t *b = padded.At(x, -1);
        const std::uint8_t *c = padded.At(x + 1, -1);
        std::uint8_t *out = &counts[std::size_t(x) * std::size_t(height)];
        for (int y = 0; y < height; ++y)
            out[y] = static_cast<std::uint8_t>(a[y] + a[y + 1] + a[y + 2] + b[y] + b[y + 2] + c[y] + c[y + 1]
                                               + c[y + 2]);
    }
}

} // namespace

void StepGeneration(BoardState &state)
{
    // Kept from one generation to the next, so that a run allocates nothing.
    thread_local PaddedGrid padded;
    thread_local std::vector<std::uint8_t> counts;
    Grid &grid = state.current;
    padded.Fill(grid, state.wrap);
    CountAll(padded, state.neighbourhood, grid.Width(), grid.Height(), counts);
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
    const std::size_t cells = grid.size();
    for (std::size_t i = 0; i < cells; ++i) {
        const std::uint8_t cell = grid[i];
        const std::uint8_t next = lookup[cell * 9 + counts[i]];
        births += next & ~cell & 1u;
        deaths += cell & ~next & 1u;
        alive += next;
        grid[i] = next;
    }
    CountGeneration(state.statistics, births, deaths, alive, static_cast<std::uint32_t>(cells));
}

void CountGeneration(Statistics &s, std::uint32_t births, std::uint32_t deaths, std::uint32_t alive,
                     std::uint32_t cells)
{
    s.changes = births + deaths;
    s.births = WrappingAdd(s.births, births);
    s.deaths = WrappingAdd(s.deaths, deaths);
    s.alive = alive;
    s.dead = cells - alive;
    s.total = s.alive + s.dead;
    s.factor = s.deaths > 0 ? static_cast<double>(s.births) / static_cast<double>(s.deaths) : 0.0;
    s.steps = WrappingAdd(s.steps, 1);
}
