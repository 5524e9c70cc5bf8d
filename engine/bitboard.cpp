#include "engine/bitboard.h"

#include <algorithm>
#include <bit>

BitBoard::BitBoard(int width, int height)
    : width_(width), height_(height), stride_((width + 63) / 64), words_(WordsFor(width, height))
{
}

void BitBoard::Set(int x, int y, bool alive)
{
    std::uint64_t &word = Row(y)[x / 64];
    const std::uint64_t bit = std::uint64_t{1} << (x % 64);
    word = alive ? word | bit : word & ~bit;
}

BitBoard ToBits(const Grid &grid)
{
    BitBoard bits(grid.Width(), grid.Height());
    CopyToBits(grid, bits);
    return bits;
}

void CopyToBits(const Grid &grid, BitBoard &bits)
{
    std::fill(bits.Row(0), bits.Row(0) + bits.Words().size(), 0);
    const int stride = bits.Stride();
    for (int x = 0; x < grid.Width(); ++x) {
        const std::uint8_t *column = &grid[grid.Index(x, 0)];
        const std::uint64_t bit = std::uint64_t{1} << (x % 64);
        std::uint64_t *word = bits.Row(0) + x / 64;
        for (int y = 0; y < grid.Height(); ++y, word += stride)
            if (column[y] != 0)
                *word |= bit;
    }
}

void CopyBits(const BitBoard &bits, Grid &grid)
{
    const int stride = bits.Stride();
    for (int x = 0; x < bits.Width(); ++x) {
        std::uint8_t *column = &grid[grid.Index(x, 0)];
        const int shift = x % 64;
        const std::uint64_t *word = bits.Row(0) + x / 64;
        for (int y = 0; y < bits.Height(); ++y, word += stride)
            column[y] = static_cast<std::uint8_t>((*word >> shift) & 1);
    }
}

Grid FromBits(const BitBoard &bits)
{
    Grid grid(bits.Width(), bits.Height());
    CopyBits(bits, grid);
    return grid;
}

namespace {

constexpr std::uint64_t AllOnes = ~std::uint64_t{0};

// The terms of BitStepper's sum of products for one table: the product of
// the bits in m has the coefficient that is the exclusive or of the table's
// values at every count whose bits lie within m.
std::array<std::uint64_t, 9> TermsOf(const RuleTable &table, bool alive)
{
    // The next state of a cell with n neighbours.
    auto next = [&](int n) { return alive ? table[n] != 0 : table[n] == 1; };
    std::array<std::uint64_t, 9> terms{};
    for (int m = 0; m < 8; ++m) {
        bool coefficient = false;
        for (int n = 0; n < 8; ++n)
            if ((n & ~m) == 0)
                coefficient ^= next(n);
        terms[m] = coefficient ? AllOnes : 0;
    }
    terms[8] = next(8) != next(0) ? AllOnes : 0;
    return terms;
}

// The bits of the neighbour counts of one row's cells: count = b0 + 2 b1 +
// 4 b2 + 8 b3, cell by cell.
struct CountBits {
    std::uint64_t b0, b1, b2, b3;
};

// A table's value at every cell of a row, from the count's bits and their
// products (b01 = b0 & b1, ...).
inline std::uint64_t Apply(const std::array<std::uint64_t, 9> &t, std::uint64_t b0, std::uint64_t b1,
                           std::uint64_t b2, std::uint64_t b01, std::uint64_t b02, std::uint64_t b12,
                           std::uint64_t b012, std::uint64_t b3)
{
    return t[0] ^ (t[1] & b0) ^ (t[2] & b1) ^ (t[3] & b01) ^ (t[4] & b2) ^ (t[5] & b02)
        ^ (t[6] & b12) ^ (t[7] & b012) ^ (t[8] & b3);
}

// The four cells left, right, above and below: two full adders and a half
// adder for the pair of carries. `west` holds cell x - 1 at bit x, `east`
// cell x + 1.
inline CountBits FourCellCount(std::uint64_t above, std::uint64_t west, std::uint64_t east, std::uint64_t below)
{
    const std::uint64_t side = west ^ east;
    const std::uint64_t sum = side ^ above;
    const std::uint64_t carry = (west & east) | (side & above);
    const std::uint64_t carry2 = sum & below;
    return {sum ^ below, carry ^ carry2, carry & carry2, 0};
}

// A row's three cells x - 1, x, x + 1 (`ones`, `twos`), and the pair x - 1,
// x + 1 without the middle one.
struct RowSums {
    std::uint64_t ones, twos, pairOnes, pairTwos;
};

inline RowSums SumsOf(std::uint64_t west, std::uint64_t row, std::uint64_t east)
{
    const std::uint64_t side = west ^ east;
    const std::uint64_t both = west & east;
    return {side ^ row, both | (side & row), side, both};
}

// The three cells above, the two beside and the three below: the ones of
// the three sums, then their twos with the carry of the ones.
inline CountBits EightCellCount(const RowSums &above, const RowSums &row, const RowSums &below)
{
    const std::uint64_t ones = above.ones ^ below.ones;
    const std::uint64_t b0 = ones ^ row.pairOnes;
    const std::uint64_t carry1 = (above.ones & below.ones) | (ones & row.pairOnes);
    const std::uint64_t twos = above.twos ^ below.twos;
    const std::uint64_t sum2 = twos ^ row.pairTwos;
    const std::uint64_t carry2 = (above.twos & below.twos) | (twos & row.pairTwos);
    const std::uint64_t carry3 = sum2 & carry1;
    return {b0, sum2 ^ carry1, carry2 ^ carry3, carry2 & carry3};
}

// Word i of a row laid out with a guard word on each side (ext[0] and
// ext[stride + 1]), shifted so that bit x holds cell x - 1 (West) or x + 1
// (East).
inline std::uint64_t West(const std::uint64_t *ext, int i) { return (ext[i] << 1) | (ext[i - 1] >> 63); }
inline std::uint64_t East(const std::uint64_t *ext, int i) { return (ext[i] >> 1) | (ext[i + 1] << 63); }

} // namespace

BitStepper::BitStepper(const RuleTable &birth, const RuleTable &survive, Neighbourhood mode, bool wrap)
    : birth_(TermsOf(birth, false)), survive_(TermsOf(survive, true)), mode_(mode), wrap_(wrap)
{
}

// Compiled for the processor's widest vector instructions (and its popcnt),
// chosen when the program starts: the package runs on any x86-64.
#if defined(__x86_64__) && !defined(__clang__)
#define TESSALY_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define TESSALY_CLONES
#endif

namespace {

using Terms = std::array<std::uint64_t, 9>;

// The next state of `count` words of cells from their count bits.
struct Counted {
    std::uint32_t births = 0, deaths = 0, alive = 0;
};

inline std::uint64_t NextCells(const Terms &birth, const Terms &survive, std::uint64_t cell, const CountBits &c)
{
    const std::uint64_t b01 = c.b0 & c.b1;
    const std::uint64_t b02 = c.b0 & c.b2;
    const std::uint64_t b12 = c.b1 & c.b2;
    const std::uint64_t b012 = b01 & c.b2;
    const std::uint64_t born = Apply(birth, c.b0, c.b1, c.b2, b01, b02, b12, b012, c.b3);
    const std::uint64_t stays = Apply(survive, c.b0, c.b1, c.b2, b01, b02, b12, b012, c.b3);
    return born ^ ((born ^ stays) & cell);
}

// One row of `words` words into `out`: the eight-cell count from the row
// sums of the rows above, at and below.
TESSALY_CLONES void EightCellRow(
    const Terms &birth, const Terms &survive, const RowSums *above, const RowSums *middle, const RowSums *below,
    const std::uint64_t *cells, int words, std::uint64_t *out)
{
    for (int i = 0; i < words; ++i)
        out[i] = NextCells(birth, survive, cells[i], EightCellCount(above[i], middle[i], below[i]));
}

TESSALY_CLONES void FourCellRow(
    const Terms &birth, const Terms &survive, const std::uint64_t *above, const std::uint64_t *middle,
    const std::uint64_t *below, const std::uint64_t *cells, int words, std::uint64_t *out)
{
    // `middle` has its guard words: word i is at middle[i + 1].
    for (int i = 0; i < words; ++i)
        out[i] = NextCells(birth, survive, cells[i],
                           FourCellCount(above[i + 1], West(middle, i + 1), East(middle, i + 1), below[i + 1]));
}

TESSALY_CLONES void SumRow(const std::uint64_t *ext, int words,
                                                                        RowSums *sums)
{
    for (int i = 0; i < words; ++i)
        sums[i] = SumsOf(West(ext, i + 1), ext[i + 1], East(ext, i + 1));
}

// Births, deaths and live cells of a row's next state, and the row stored.
TESSALY_CLONES void CountRow(const std::uint64_t *cells, const std::uint64_t *next, int words, std::uint64_t *out,
                             std::uint32_t &births, std::uint32_t &deaths, std::uint32_t &alive)
{
    std::uint32_t born = 0, died = 0, live = 0;
    for (int i = 0; i < words; ++i) {
        born += static_cast<std::uint32_t>(std::popcount(next[i] & ~cells[i]));
        died += static_cast<std::uint32_t>(std::popcount(cells[i] & ~next[i]));
        live += static_cast<std::uint32_t>(std::popcount(next[i]));
        out[i] = next[i];
    }
    births += born;
    deaths += died;
    alive += live;
}

} // namespace

StepCounts BitStepper::Step(BitBoard &board) const
{
    const int width = board.Width();
    const int height = board.Height();
    const int stride = board.Stride();
    const int lastBits = width - 64 * (stride - 1);
    const std::uint64_t lastMask = lastBits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << lastBits) - 1;

    // Rows with their guard words (the rows above, at and below the one
    // being computed, the first row as it was, which lies below the last on
    // a torus, and a row of dead cells), then each of the three rows' sums
    // of three (four words each), then the cells of the row being computed
    // and its next state.
    const std::size_t extended = std::size_t(stride) + 2;
    const std::size_t sums = 4 * std::size_t(stride);
    const std::size_t needed = 5 * extended + 3 * sums + 2 * std::size_t(stride);
    if (scratch_.size() < needed)
        scratch_.resize(needed);
    std::uint64_t *above = &scratch_[0];
    std::uint64_t *middle = above + extended;
    std::uint64_t *below = middle + extended;
    std::uint64_t *first = below + extended;
    std::uint64_t *dead = first + extended;
    auto *aboveSums = reinterpret_cast<RowSums *>(dead + extended);
    RowSums *middleSums = aboveSums + stride;
    RowSums *belowSums = middleSums + stride;
    std::uint64_t *cells = reinterpret_cast<std::uint64_t *>(belowSums + stride);
    std::uint64_t *next = cells + stride;
    std::fill(dead, dead + extended, 0);

    // The guards hold the cells across the edges where the board wraps:
    // cell width - 1 left of cell 0, cell 0 right of cell width - 1 (inside
    // the last word when the row does not fill it).
    auto extend = [&](const std::uint64_t *row, std::uint64_t *ext) {
        std::copy(row, row + stride, ext + 1);
        ext[0] = 0;
        ext[stride + 1] = 0;
        if (wrap_) {
            ext[0] = ((row[(width - 1) / 64] >> ((width - 1) % 64)) & 1) << 63;
            const std::uint64_t cell0 = row[0] & 1;
            if (lastBits < 64)
                ext[stride] |= cell0 << lastBits;
            else
                ext[stride + 1] = cell0;
        }
    };
    const bool eight = mode_ == EightCell;

    std::uint32_t births = 0;
    std::uint32_t deaths = 0;
    std::uint32_t alive = 0;
    extend(board.Row(0), middle);
    if (wrap_) {
        std::copy(middle, middle + extended, first);
        extend(board.Row(height - 1), above);
    } else {
        std::copy(dead, dead + extended, above);
    }
    if (eight) {
        SumRow(above, stride, aboveSums);
        SumRow(middle, stride, middleSums);
    }
    for (int y = 0; y < height; ++y) {
        if (y + 1 < height)
            extend(board.Row(y + 1), below);
        else
            std::copy(wrap_ ? first : dead, (wrap_ ? first : dead) + extended, below);
        // The row's own cells, without the guard bit past the last one.
        std::copy(middle + 1, middle + 1 + stride, cells);
        cells[stride - 1] &= lastMask;
        if (eight) {
            SumRow(below, stride, belowSums);
            EightCellRow(birth_, survive_, aboveSums, middleSums, belowSums, cells, stride, next);
        } else {
            FourCellRow(birth_, survive_, above, middle, below, cells, stride, next);
        }
        next[stride - 1] &= lastMask;
        CountRow(cells, next, stride, board.Row(y), births, deaths, alive);
        std::swap(above, middle);
        std::swap(middle, below);
        std::swap(aboveSums, middleSums);
        std::swap(middleSums, belowSums);
    }
    return {births, deaths, alive};
}
