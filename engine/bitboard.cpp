#include "engine/bitboard.h"

#include <bit>

BitBoard ToBits(const Grid &grid)
{
    BitBoard bits;
    for (int x = 0; x < BoardSize; ++x) {
        const std::uint8_t *column = &grid[CellIndex(x, 0)];
        for (int y = 0; y < BoardSize; ++y)
            bits.rows[y] |= std::uint64_t{column[y] != 0} << x;
    }
    return bits;
}

Grid FromBits(const BitBoard &bits)
{
    Grid grid;
    for (int x = 0; x < BoardSize; ++x) {
        std::uint8_t *column = &grid[CellIndex(x, 0)];
        for (int y = 0; y < BoardSize; ++y)
            column[y] = static_cast<std::uint8_t>((bits.rows[y] >> x) & 1);
    }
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
    // The other terms meet count bits, which are 0 beyond the board; with
    // the constant kept within it too, no cell beyond the board is born.
    terms[0] &= RowMask;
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
// adder for the pair of carries.
inline CountBits FourCellCount(std::uint64_t above, std::uint64_t row, std::uint64_t below)
{
    const std::uint64_t west = (row << 1) & RowMask; // bit x holds cell x - 1
    const std::uint64_t east = row >> 1;             // bit x holds cell x + 1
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

inline RowSums SumsOf(std::uint64_t row)
{
    const std::uint64_t west = (row << 1) & RowMask;
    const std::uint64_t east = row >> 1;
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

} // namespace

BitStepper::BitStepper(const RuleTable &birth, const RuleTable &survive, Neighbourhood mode)
    : birth_(TermsOf(birth, false)), survive_(TermsOf(survive, true)), mode_(mode)
{
}

StepCounts BitStepper::Step(BitBoard &board) const
{
    std::uint32_t births = 0;
    std::uint32_t deaths = 0;
    std::uint32_t alive = 0;
    // Row y is written back once row y + 1 has been read, so the old rows
    // y - 1, y and y + 1 are kept as they were.
    auto finish = [&](int y, std::uint64_t cell, const CountBits &c) {
        const std::uint64_t b01 = c.b0 & c.b1;
        const std::uint64_t b02 = c.b0 & c.b2;
        const std::uint64_t b12 = c.b1 & c.b2;
        const std::uint64_t b012 = b01 & c.b2;
        const std::uint64_t born = Apply(birth_, c.b0, c.b1, c.b2, b01, b02, b12, b012, c.b3);
        const std::uint64_t stays = Apply(survive_, c.b0, c.b1, c.b2, b01, b02, b12, b012, c.b3);
        const std::uint64_t next = born ^ ((born ^ stays) & cell);
        births += static_cast<std::uint32_t>(std::popcount(next & ~cell));
        deaths += static_cast<std::uint32_t>(std::popcount(cell & ~next));
        alive += static_cast<std::uint32_t>(std::popcount(next));
        board.rows[y] = next;
    };

    auto &rows = board.rows;
    if (mode_ == FourCell) {
        std::uint64_t above = 0;
        std::uint64_t row = rows[0] & RowMask;
        for (int y = 0; y < BoardSize; ++y) {
            const std::uint64_t below = y + 1 < BoardSize ? rows[y + 1] & RowMask : 0;
            finish(y, row, FourCellCount(above, row, below));
            above = row;
            row = below;
        }
    } else {
        RowSums above{};
        std::uint64_t row = rows[0] & RowMask;
        RowSums middle = SumsOf(row);
        for (int y = 0; y < BoardSize; ++y) {
            const std::uint64_t next = y + 1 < BoardSize ? rows[y + 1] & RowMask : 0;
            const RowSums below = SumsOf(next);
            finish(y, row, EightCellCount(above, middle, below));
            above = middle;
            middle = below;
            row = next;
        }
    }
    return {births, deaths, alive};
}
