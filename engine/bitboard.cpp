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

// Both copies go in blocks of 64 x 64 cells: a word from each of 64 rows,
// and 64 bytes from each of 64 columns of the grid. Each word and each
// byte is touched once, and the loops over a block's rows are plain enough
// for vector instructions.
void CopyToBits(const Grid &grid, BitBoard &bits)
{
    const int height = grid.Height();
    for (int first = 0; first < grid.Width(); first += 64) {
        const int columns = std::min(64, grid.Width() - first);
        for (int top = 0; top < height; top += 64) {
            const int rows = std::min(64, height - top);
            std::uint64_t words[64] = {};
            for (int b = 0; b < columns; ++b) {
                const std::uint8_t *cells = &grid[grid.Index(first + b, top)];
                for (int r = 0; r < rows; ++r)
                    words[r] |= std::uint64_t(cells[r] != 0) << b;
            }
            for (int r = 0; r < rows; ++r)
                bits.Row(top + r)[first / 64] = words[r];
        }
    }
}

void CopyBits(const BitBoard &bits, Grid &grid)
{
    const int height = grid.Height();
    for (int first = 0; first < bits.Width(); first += 64) {
        const int columns = std::min(64, bits.Width() - first);
        for (int top = 0; top < height; top += 64) {
            const int rows = std::min(64, height - top);
            std::uint64_t words[64];
            for (int r = 0; r < rows; ++r)
                words[r] = bits.Row(top + r)[first / 64];
            for (int b = 0; b < columns; ++b) {
                std::uint8_t *cells = &grid[grid.Index(first + b, top)];
                for (int r = 0; r < rows; ++r)
                    cells[r] = static_cast<std::uint8_t>((words[r] >> b) & 1);
            }
        }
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

// Words [from, to) of a row's next state into `next`. `above`, `middle` and
// `below` are the rows around it as laid out with their guard words (word i
// at [i + 1]). A loop of plain logic, which the compiler turns into vector
// instructions.
template <bool Eight>
inline void NextWords(const Terms &birthTerms, const Terms &survivalTerms, const std::uint64_t *__restrict above,
                      const std::uint64_t *__restrict middle, const std::uint64_t *__restrict below, int words,
                      std::uint64_t *__restrict next)
{
    // Copies, which the stores to `next` cannot change.
    const Terms birth = birthTerms;
    const Terms survive = survivalTerms;
    for (int i = 0; i < words; ++i) {
        const int e = i + 1;
        const CountBits count = Eight
            ? EightCellCount(SumsOf(West(above, e), above[e], East(above, e)),
                             SumsOf(West(middle, e), middle[e], East(middle, e)),
                             SumsOf(West(below, e), below[e], East(below, e)))
            : FourCellCount(above[e], West(middle, e), East(middle, e), below[e]);
        next[i] = NextCells(birth, survive, middle[e], count);
    }
}

// Every row of the board, from the padded copy of its cells: `padded` holds
// height + 2 rows of stride + 2 words, the row above the first and below
// the last included. Each row's next state is computed into `next`, then
// counted and stored (the last word without the cells past the width).
template <bool Eight>
TESSALY_CLONES void StepRows(const Terms &birth, const Terms &survive, const std::uint64_t *padded, int height,
                             int stride, std::uint64_t lastMask, std::uint64_t *next, std::uint64_t *board,
                             Counted &counted)
{
    const std::size_t extended = std::size_t(stride) + 2;
    std::uint32_t born = 0, died = 0, live = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint64_t *above = padded + std::size_t(y) * extended;
        const std::uint64_t *middle = above + extended;
        const std::uint64_t *below = middle + extended;
        NextWords<Eight>(birth, survive, above, middle, below, stride, next);
        next[stride - 1] &= lastMask;
        const std::uint64_t *cells = middle + 1;
        std::uint64_t *out = board + std::size_t(y) * std::size_t(stride);
        for (int i = 0; i < stride; ++i) {
            const std::uint64_t was = i + 1 < stride ? cells[i] : cells[i] & lastMask;
            born += static_cast<std::uint32_t>(std::popcount(next[i] & ~was));
            died += static_cast<std::uint32_t>(std::popcount(was & ~next[i]));
            live += static_cast<std::uint32_t>(std::popcount(next[i]));
            out[i] = next[i];
        }
    }
    counted.births += born;
    counted.deaths += died;
    counted.alive += live;
}

// The same for rows of one word (boards up to 64 cells wide): computed,
// counted and stored in one go, for the small boards the timer runs.
template <bool Eight>
TESSALY_CLONES void StepNarrowRows(const Terms &birth, const Terms &survive, const std::uint64_t *padded,
                                   int height, std::uint64_t lastMask, std::uint64_t *board, Counted &counted)
{
    constexpr std::size_t extended = 3;
    std::uint32_t born = 0, died = 0, live = 0;
    const Terms birthTerms = birth;
    const Terms survivalTerms = survive;
    for (int y = 0; y < height; ++y) {
        const std::uint64_t *above = padded + std::size_t(y) * extended;
        const std::uint64_t *middle = above + extended;
        const std::uint64_t *below = middle + extended;
        const CountBits count = Eight
            ? EightCellCount(SumsOf(West(above, 1), above[1], East(above, 1)),
                             SumsOf(West(middle, 1), middle[1], East(middle, 1)),
                             SumsOf(West(below, 1), below[1], East(below, 1)))
            : FourCellCount(above[1], West(middle, 1), East(middle, 1), below[1]);
        const std::uint64_t was = middle[1] & lastMask;
        const std::uint64_t now = NextCells(birthTerms, survivalTerms, was, count) & lastMask;
        born += static_cast<std::uint32_t>(std::popcount(now & ~was));
        died += static_cast<std::uint32_t>(std::popcount(was & ~now));
        live += static_cast<std::uint32_t>(std::popcount(now));
        board[y] = now;
    }
    counted = {born, died, live};
}

} // namespace

StepCounts BitStepper::Step(BitBoard &board) const
{
    const int width = board.Width();
    const int height = board.Height();
    const int stride = board.Stride();
    const int lastBits = width - 64 * (stride - 1);
    const std::uint64_t lastMask = lastBits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << lastBits) - 1;

    // A copy of the cells with a guard word on each side of every row and a
    // row above the first and below the last, so that every cell's
    // neighbours are read the same way. The guards hold the cells across
    // the edges where the board wraps (cell width - 1 left of cell 0, cell 0
    // right of cell width - 1, inside the last word when the row does not
    // fill it; the last row above the first, the first below the last) and
    // dead cells where it does not.
    const std::size_t extended = std::size_t(stride) + 2;
    const std::size_t needed = (std::size_t(height) + 2) * extended + std::size_t(stride);
    if (scratch_.size() < needed)
        scratch_.resize(needed);
    std::uint64_t *padded = scratch_.data();
    std::uint64_t *next = padded + (std::size_t(height) + 2) * extended;
    for (int y = 0; y < height; ++y) {
        const std::uint64_t *row = board.Row(y);
        std::uint64_t *ext = padded + (std::size_t(y) + 1) * extended;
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
    }
    std::uint64_t *top = padded;
    std::uint64_t *bottom = padded + (std::size_t(height) + 1) * extended;
    if (wrap_) {
        std::copy(bottom - extended, bottom, top);
        std::copy(top + extended, top + 2 * extended, bottom);
    } else {
        std::fill(top, top + extended, 0);
        std::fill(bottom, bottom + extended, 0);
    }

    Counted counted;
    if (stride == 1 && mode_ == EightCell)
        StepNarrowRows<true>(birth_, survive_, padded, height, lastMask, board.Row(0), counted);
    else if (stride == 1)
        StepNarrowRows<false>(birth_, survive_, padded, height, lastMask, board.Row(0), counted);
    else if (mode_ == EightCell)
        StepRows<true>(birth_, survive_, padded, height, stride, lastMask, next, board.Row(0), counted);
    else
        StepRows<false>(birth_, survive_, padded, height, stride, lastMask, next, board.Row(0), counted);
    return {counted.births, counted.deaths, counted.alive};
}
