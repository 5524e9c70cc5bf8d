#include "engine/bitboard.h"

#include "engine/choices.h"
#include "engine/workers.h"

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
// `count` is what the step adds up for a cell: its neighbours in the four-
// cell neighbourhood; in the eight-cell one, the nine cells of its 3 x 3
// square, itself included, so one more for a live cell (a count of 0 is
// then never seen for a live cell, nor 9 for a dead one).
std::array<std::uint64_t, 10> TermsOf(const RuleTable &table, bool alive, Neighbourhood mode)
{
    const int self = alive && mode == EightCell ? 1 : 0;
    // The next state of a cell whose count is c.
    auto next = [&](int c) {
        const int n = c - self;
        if (n < 0 || n > 8)
            return false;
        return alive ? table[std::size_t(n)] != 0 : table[std::size_t(n)] == 1;
    };
    std::array<std::uint64_t, 10> terms{};
    for (int m = 0; m < 8; ++m) {
        bool coefficient = false;
        for (int n = 0; n < 8; ++n)
            if ((n & ~m) == 0)
                coefficient ^= next(n);
        terms[std::size_t(m)] = coefficient ? AllOnes : 0;
    }
    // 8 and 9 are the counts with b3 set, b1 and b2 clear.
    const bool eight = next(8) != next(0);
    terms[8] = eight ? AllOnes : 0;
    terms[9] = (next(9) != next(1)) != eight ? AllOnes : 0;
    return terms;
}

// The bits of the neighbour counts of one row's cells: count = b0 + 2 b1 +
// 4 b2 + 8 b3, cell by cell.
struct CountBits {
    std::uint64_t b0, b1, b2, b3;
};

// A table's value at every cell of a row, from the count's bits and their
// products (b01 = b0 & b1, ...).
inline std::uint64_t Apply(const std::array<std::uint64_t, 10> &t, std::uint64_t b0, std::uint64_t b1,
                           std::uint64_t b2, std::uint64_t b01, std::uint64_t b02, std::uint64_t b12,
                           std::uint64_t b012, std::uint64_t b3, std::uint64_t b03)
{
    return t[0] ^ (t[1] & b0) ^ (t[2] & b1) ^ (t[3] & b01) ^ (t[4] & b2) ^ (t[5] & b02)
        ^ (t[6] & b12) ^ (t[7] & b012) ^ (t[8] & b3) ^ (t[9] & b03);
}

// The four cells left, right, above and below: two full adders and a half
// adder for the pair of carries, from the row's sides as RowPlanes keeps
// them (`sides` = west ^ east, `both` = west & east, where west holds cell
// x - 1 at bit x and east cell x + 1).
inline CountBits FourCellCount(std::uint64_t above, std::uint64_t sides, std::uint64_t both, std::uint64_t below)
{
    const std::uint64_t sum = sides ^ above;
    const std::uint64_t carry = both | (sides & above);
    const std::uint64_t carry2 = sum & below;
    return {sum ^ below, carry ^ carry2, carry & carry2, 0};
}

// The cells of a 3 x 3 square added up, from the sums of its three rows
// (each 0 to 3: `ones` and `twos`): a full adder for the ones, then the
// twos and the carry, 0 to 4 of them.
inline CountBits NineCellCount(std::uint64_t aboveOnes, std::uint64_t aboveTwos, std::uint64_t ones,
                               std::uint64_t twos, std::uint64_t belowOnes, std::uint64_t belowTwos)
{
    const std::uint64_t b0 = aboveOnes ^ ones ^ belowOnes;
    const std::uint64_t carry = (aboveOnes & ones) | (belowOnes & (aboveOnes ^ ones));
    const std::uint64_t odd = aboveTwos ^ twos ^ belowTwos;
    const std::uint64_t pairs = (aboveTwos & twos) | (belowTwos & (aboveTwos ^ twos));
    const std::uint64_t carry2 = odd & carry;
    return {b0, odd ^ carry, pairs ^ carry2, pairs & carry2};
}

} // namespace

// A band's step is compiled for the processor's widest vector instructions
// (and its popcnt), chosen when the program starts: the package runs on any
// x86-64. Where the processor also counts the bits of vectors (AVX-512
// VPOPCNTDQ), a version that counts and hashes in vectors too is taken.
#if defined(__x86_64__) && !defined(__clang__)
#define TESSALY_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#define TESSALY_VECTOR_COUNTS __attribute__((target("arch=x86-64-v4,avx512vpopcntdq")))
#define TESSALY_INLINE inline __attribute__((always_inline))
#else
#define TESSALY_CLONES
#define TESSALY_INLINE inline
#endif

namespace {

using Terms = std::array<std::uint64_t, 10>;

// The next state of the cells of a word from their count bits.
inline std::uint64_t NextCells(const Terms &birth, const Terms &survive, std::uint64_t cell, const CountBits &c)
{
    const std::uint64_t b01 = c.b0 & c.b1;
    const std::uint64_t b02 = c.b0 & c.b2;
    const std::uint64_t b12 = c.b1 & c.b2;
    const std::uint64_t b012 = b01 & c.b2;
    const std::uint64_t b03 = c.b0 & c.b3;
    const std::uint64_t born = Apply(birth, c.b0, c.b1, c.b2, b01, b02, b12, b012, c.b3, b03);
    const std::uint64_t stays = Apply(survive, c.b0, c.b1, c.b2, b01, b02, b12, b012, c.b3, b03);
    return born ^ ((born ^ stays) & cell);
}

// The three planes of `count` consecutive rows of a board (`rows`, or null
// for rows of dead cells) as the wide step reads them, `stride` words a
// row each, one row after another. In the eight-cell neighbourhood each
// cell added to its two neighbours in the row (bit x of planes 0 and 1
// hold the ones and twos of the count of cells x - 1, x and x + 1); in the
// four-cell one the cells, then the sides: cells x - 1 and x + 1
// exclusive-ored, then anded. Across the left and right edges lie the
// cells of the other edge where the board wraps and dead cells where it
// does not. Bits past the width may hold anything: the cells they give are
// cleared after the step. The rows are taken as one run of words, so that
// the loop is long enough for vector instructions to pay, and the first and
// last word of each row are put right after.
template <bool Eight>
TESSALY_INLINE void RowPlanes(const std::uint64_t *__restrict rows, int count, int stride, int width, bool wrap,
                              std::uint64_t *__restrict plane0, std::uint64_t *__restrict plane1,
                              std::uint64_t *__restrict plane2)
{
    const std::size_t words = std::size_t(count) * std::size_t(stride);
    if (!rows) {
        std::fill(plane0, plane0 + words, 0);
        std::fill(plane1, plane1 + words, 0);
        if constexpr (!Eight)
            std::fill(plane2, plane2 + words, 0);
        return;
    }
    const auto put = [&](std::size_t i, std::uint64_t west, std::uint64_t cell, std::uint64_t east) {
        if constexpr (Eight) {
            plane0[i] = west ^ cell ^ east;
            plane1[i] = (west & cell) | (east & (west ^ cell));
        } else {
            plane0[i] = cell;
            plane1[i] = west ^ east;
            plane2[i] = west & east;
        }
    };
    for (std::size_t i = 1; i + 1 < words; ++i)
        put(i, (rows[i] << 1) | (rows[i - 1] >> 63), rows[i], (rows[i] >> 1) | (rows[i + 1] << 63));
    const int last = stride - 1;
    const int lastBits = width - 64 * last;
    for (int r = 0; r < count; ++r) {
        const std::size_t at = std::size_t(r) * std::size_t(stride);
        const std::uint64_t *row = rows + at;
        // Cell width - 1 left of cell 0 and cell 0 right of cell width - 1.
        const std::uint64_t leftOfFirst = wrap ? (row[last] >> (lastBits - 1)) & 1 : 0;
        const std::uint64_t rightOfLast = wrap ? (row[0] & 1) << (lastBits - 1) : 0;
        put(at, (row[0] << 1) | leftOfFirst, row[0], (row[0] >> 1) | (row[1] << 63));
        put(at + std::size_t(last), (row[last] << 1) | (row[last - 1] >> 63), row[last],
            (row[last] >> 1) | rightOfLast);
    }
}

// Each word of the board is mixed with its place and the results are added
// up, so that any band of rows can be hashed on its own and the sums of the
// bands added; an odd multiplier and an xorshift are both one-to-one, so
// boards that differ in one word differ in the sum. SplitMix64's finaliser
// spreads the sum over every bit.
constexpr std::uint64_t HashStep = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t HashMultiplier = 0xD6E8FEB86659FD93ULL;

inline std::uint64_t WordHash(std::uint64_t word, std::uint64_t place)
{
    const std::uint64_t mixed = (word + place * HashStep) * HashMultiplier;
    return mixed ^ (mixed >> 32);
}

std::uint64_t FinishHash(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// What a band of rows gives, in four words: its births, deaths and live
// cells and its part of the hash.
void PutResult(std::uint64_t *result, std::uint32_t born, std::uint32_t died, std::uint32_t live, std::uint64_t hash)
{
    result[0] = born;
    result[1] = died;
    result[2] = live;
    result[3] = hash;
}

// How many words of a band a wide step takes at a time: the planes of that
// many cells and of the rows around them stay in the first-level cache.
constexpr std::size_t ChunkWords = 1024;

// The rows of a chunk for rows of `stride` words, and the words its planes
// take: three planes of the chunk's rows and the rows above and below.
inline int ChunkRows(int stride) { return std::max(1, int(ChunkWords / std::size_t(stride))); }
inline std::size_t ChunkPlaneWords(int stride) { return (std::size_t(ChunkRows(stride)) + 2) * std::size_t(stride); }

// After a chunk's rows of `words` words were stepped: the cells past the
// width (dead before the step) cleared, and taken back out of the counts
// and the hash.
template <bool Hashing>
TESSALY_INLINE void ClearPastWidth(std::uint64_t *cells, int rows, std::size_t words, std::uint64_t lastMask,
                                   std::uint64_t place, std::uint64_t &born, std::uint64_t &live,
                                   std::uint64_t &hash)
{
    if (lastMask == AllOnes)
        return;
    for (int r = 0; r < rows; ++r) {
        const std::size_t k = std::size_t(r) * words + words - 1;
        const std::uint64_t beyond = cells[k] & ~lastMask;
        born -= std::uint64_t(std::popcount(beyond));
        live -= std::uint64_t(std::popcount(beyond));
        if constexpr (Hashing)
            hash += WordHash(cells[k] & lastMask, place + k) - WordHash(cells[k], place + k);
        cells[k] &= lastMask;
    }
}

// The rows [first, last) of a board more than one word wide, stepped in
// place, a chunk of rows at a time: the planes of the chunk's rows and of
// the rows around them (RowPlanes) are made first, from the cells as they
// were, so that the next state of every word of the chunk comes out of
// one plain loop, which the compiler turns into vector instructions. The
// planes of the rows beyond the band's ends were made before any band
// started (`edges`: the row above, then the row below, three planes each);
// each chunk starts from the last two rows of planes of the one before.
template <bool Eight, bool Hashing>
TESSALY_INLINE void StepWideBand(const Terms &birthTerms, const Terms &survivalTerms, std::uint64_t *board, int width,
                                 int stride, bool wrap, int first, int last, const std::uint64_t *edges,
                                 std::uint64_t *planes, std::uint64_t *copy, std::uint64_t *result)
{
    const Terms birth = birthTerms;
    const Terms survive = survivalTerms;
    const std::size_t words = std::size_t(stride);
    const int lastBits = width - 64 * (stride - 1);
    const std::uint64_t lastMask = lastBits == 64 ? AllOnes : (std::uint64_t{1} << lastBits) - 1;
    const int chunkRows = ChunkRows(stride);
    const std::size_t planeWords = ChunkPlaneWords(stride);
    // Row j of the chunk's planes, j = 0 for the row above the chunk.
    const auto planeRow = [=](int plane, int j) {
        return planes + std::size_t(plane) * planeWords + std::size_t(j) * words;
    };
    // `count` rows from `row` on into rows j, j + 1, ...
    const auto makeRows = [=](const std::uint64_t *row, int count, int j) {
        RowPlanes<Eight>(row, count, stride, width, wrap, planeRow(0, j), planeRow(1, j), planeRow(2, j));
    };
    // Edge e (0 above, 1 below) into row j.
    const auto edgeRow = [=](int e, int j) {
        for (int plane = 0; plane < 3; ++plane) {
            const std::uint64_t *from = edges + (std::size_t(e) * 3 + std::size_t(plane)) * words;
            std::copy(from, from + words, planeRow(plane, j));
        }
    };
    std::uint64_t born = 0, died = 0, live = 0, hash = 0;
    int rows = 0;
    for (int top = first; top < last; top += rows) {
        const int previous = rows;
        rows = std::min(chunkRows, last - top);
        std::uint64_t *out = board + std::size_t(top) * words;
        // The rows above and at the top of the chunk, as they were; then
        // the chunk's other rows and the row below while it is the band's.
        const bool belowInBand = top + rows < last;
        if (top == first) {
            edgeRow(0, 0);
            makeRows(out, rows + belowInBand, 1);
        } else {
            for (int plane = 0; plane < 3; ++plane)
                std::copy(planeRow(plane, previous), planeRow(plane, previous + 2), planeRow(plane, 0));
            if (rows - 1 + belowInBand > 0)
                makeRows(out + words, rows - 1 + belowInBand, 2);
        }
        if (!belowInBand)
            edgeRow(1, rows + 1);

        const std::size_t count = std::size_t(rows) * words;
        const std::uint64_t place = std::uint64_t(top) * std::uint64_t(words);
        const std::uint64_t *__restrict p0 = planeRow(0, 0);
        const std::uint64_t *__restrict p1 = planeRow(1, 0);
        const std::uint64_t *__restrict p2 = planeRow(2, 0);
        std::uint64_t *__restrict cells = out;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint64_t cell = cells[k];
            CountBits c;
            if constexpr (Eight)
                c = NineCellCount(p0[k], p1[k], p0[k + words], p1[k + words], p0[k + 2 * words], p1[k + 2 * words]);
            else
                c = FourCellCount(p0[k], p1[k + words], p2[k + words], p0[k + 2 * words]);
            const std::uint64_t next = NextCells(birth, survive, cell, c);
            born += std::uint64_t(std::popcount(next & ~cell));
            died += std::uint64_t(std::popcount(cell & ~next));
            live += std::uint64_t(std::popcount(next));
            if constexpr (Hashing)
                hash += WordHash(next, place + k);
            cells[k] = next;
        }
        ClearPastWidth<Hashing>(cells, rows, words, lastMask, place, born, live, hash);
        if (copy)
            std::copy(out, out + count, copy + place);
    }
    PutResult(result, std::uint32_t(born), std::uint32_t(died), std::uint32_t(live), hash);
}

// The same for rows of one word (boards up to 64 cells wide): the band's
// words, with the one above and the one below, are copied into `column`
// first (and their sums in threes after it, `rows` + 2 words each), so
// that every row is computed the same way, straight into the board, and
// counted after.
template <bool Eight, bool Hashing>
TESSALY_INLINE void StepNarrowBand(const Terms &birthTerms, const Terms &survivalTerms, std::uint64_t *board,
                                   int width, bool wrap, int first, int last, std::uint64_t aboveFirst,
                                   std::uint64_t belowLast, std::uint64_t *column, std::uint64_t *copy,
                                   std::uint64_t *result)
{
    const std::uint64_t lastMask = width == 64 ? AllOnes : (std::uint64_t{1} << width) - 1;
    const std::uint64_t wraps = wrap ? 1 : 0;
    const int rows = last - first;
    column[0] = aboveFirst;
    std::copy(board + first, board + last, column + 1);
    column[rows + 1] = belowLast;
    const Terms birth = birthTerms;
    const Terms survive = survivalTerms;
    std::uint64_t *__restrict out = board + first;
    const std::uint64_t *__restrict in = column;
    const auto west = [&](std::uint64_t w) { return (w << 1) | ((w >> (width - 1)) & wraps); };
    const auto east = [&](std::uint64_t w) { return (w >> 1) | ((w & wraps) << (width - 1)); };
    if constexpr (Eight) {
        std::uint64_t *__restrict ones = column + rows + 2;
        std::uint64_t *__restrict twos = ones + rows + 2;
        for (int r = 0; r < rows + 2; ++r) {
            const std::uint64_t w = west(in[r]), cell = in[r], e = east(in[r]);
            ones[r] = w ^ cell ^ e;
            twos[r] = (w & cell) | (e & (w ^ cell));
        }
        for (int r = 0; r < rows; ++r) {
            const CountBits count = NineCellCount(ones[r], twos[r], ones[r + 1], twos[r + 1], ones[r + 2], twos[r + 2]);
            out[r] = NextCells(birth, survive, in[r + 1], count) & lastMask;
        }
    } else {
        for (int r = 0; r < rows; ++r) {
            const std::uint64_t w = west(in[r + 1]), e = east(in[r + 1]);
            const CountBits count = FourCellCount(in[r], w ^ e, w & e, in[r + 2]);
            out[r] = NextCells(birth, survive, in[r + 1], count) & lastMask;
        }
    }
    std::uint32_t born = 0, died = 0, live = 0;
    std::uint64_t hash = 0;
    for (int r = 0; r < rows; ++r) {
        const std::uint64_t was = in[r + 1], now = out[r];
        born += static_cast<std::uint32_t>(std::popcount(now & ~was));
        died += static_cast<std::uint32_t>(std::popcount(was & ~now));
        live += static_cast<std::uint32_t>(std::popcount(now));
        if constexpr (Hashing)
            hash += WordHash(now, std::uint64_t(first + r));
    }
    if (copy)
        std::copy(out, out + rows, copy + first);
    PutResult(result, born, died, live, hash);
}

// Rules of the eight-cell neighbourhood given by a table of all 512
// neighbourhoods (isotropic rules and any other) are stepped by evaluating
// the table's decision diagram (engine/choices.h) for 64 cells a word: the
// nine inputs are the word's cells and its neighbours' (the row above,
// the row and the row below, each as it is and shifted by a cell either
// way, as ShiftedRows makes them), and each node of the diagram is a
// choice `input ? high : low`, that is (input & high) | (~input & low).
// Each choice (with the one or two below it that only it reads) is made
// for every word of a chunk of rows in one plain loop over arrays of
// ChoiceChunkWords words, reading the inputs and the values the loops
// before it wrote. With AVX-512 a node is one instruction (vpternlogq) for
// 8 words, with AVX2 three for 4 words; the loops are bound by the first-
// level cache rather than by the instructions, so a word costs about three
// loads and a store for each node (a node made inside another saves the
// store and a load): 25 nodes for Life, 35 to 40 for B2-a/S12 or
// B3/S2-i34q, about 100 for a rule that tells most arrangements apart at
// random; then 3 words of shifted rows, and the counts and the hash as in
// the step by counts. At 1024 x 1024 on one thread that came to about 4
// times the time of the step by counts for Life, 5 times for B2-a/S12 and
// 14 for a random rule (docs/speed.md).

// The cells of `count` rows (`rows`, or null for rows of dead cells), and
// their west and east neighbours: bit x of `west` is cell x - 1, of
// `east` cell x + 1, `stride` words a row, one row after another. Across
// the left and right edges lie the cells of the other edge where the
// board wraps and dead cells where it does not; bits past the width may
// hold anything.
TESSALY_INLINE void ShiftedRows(const std::uint64_t *__restrict rows, int count, int stride, int width, bool wrap,
                                std::uint64_t *__restrict west, std::uint64_t *__restrict cells,
                                std::uint64_t *__restrict east)
{
    const std::size_t words = std::size_t(count) * std::size_t(stride);
    if (!rows) {
        std::fill(west, west + words, 0);
        std::fill(cells, cells + words, 0);
        std::fill(east, east + words, 0);
        return;
    }
    if (stride == 1) {
        const std::uint64_t wraps = wrap ? 1 : 0;
        for (std::size_t i = 0; i < words; ++i) {
            const std::uint64_t w = rows[i];
            west[i] = (w << 1) | ((w >> (width - 1)) & wraps);
            cells[i] = w;
            east[i] = (w >> 1) | ((w & wraps) << (width - 1));
        }
        return;
    }
    for (std::size_t i = 1; i + 1 < words; ++i) {
        west[i] = (rows[i] << 1) | (rows[i - 1] >> 63);
        cells[i] = rows[i];
        east[i] = (rows[i] >> 1) | (rows[i + 1] << 63);
    }
    const int last = stride - 1;
    const int lastBits = width - 64 * last;
    for (int r = 0; r < count; ++r) {
        const std::size_t at = std::size_t(r) * std::size_t(stride);
        const std::uint64_t *row = rows + at;
        const std::uint64_t leftOfFirst = wrap ? (row[last] >> (lastBits - 1)) & 1 : 0;
        const std::uint64_t rightOfLast = wrap ? (row[0] & 1) << (lastBits - 1) : 0;
        west[at] = (row[0] << 1) | leftOfFirst;
        cells[at] = row[0];
        east[at] = (row[0] >> 1) | (row[1] << 63);
        west[at + std::size_t(last)] = (row[last] << 1) | (row[last - 1] >> 63);
        cells[at + std::size_t(last)] = row[last];
        east[at + std::size_t(last)] = (row[last] >> 1) | rightOfLast;
    }
}

// ShiftedRows into rows j, j + 1, ... of the three planes that follow one
// another in `planes`, each `planeWords` long. (The step calls this rather
// than a lambda of its own, which would be compiled for any processor
// rather than for the step's.)
TESSALY_INLINE void ShiftedRowsInto(const std::uint64_t *rows, int count, int stride, int width, bool wrap,
                                    std::uint64_t *planes, std::size_t planeWords, int j)
{
    std::uint64_t *west = planes + std::size_t(j) * std::size_t(stride);
    ShiftedRows(rows, count, stride, width, wrap, west, west + planeWords, west + 2 * planeWords);
}

// How many words a chunk of a band stepped by choices takes at most: the
// buffers of the nodes, a few dozen of them, stay in the second-level
// cache, and each loop is long enough for vector instructions to pay.
constexpr std::size_t ChoiceChunkWords = 256;

inline int ChoiceChunkRows(int stride) { return std::max(1, int(ChoiceChunkWords / std::size_t(stride))); }
// The words of each of the three planes: the chunk's rows and the rows
// above and below.
inline std::size_t ChoicePlaneWords(int stride)
{
    return (std::size_t(ChoiceChunkRows(stride)) + 2) * std::size_t(stride);
}
// A thread's working words: the planes, then all zeros, all ones and the
// nodes' buffers, a chunk's words each.
inline std::size_t ChoiceWorkingWords(int stride, int buffers)
{
    return 3 * ChoicePlaneWords(stride)
        + std::size_t(2 + buffers) * std::size_t(ChoiceChunkRows(stride)) * std::size_t(stride);
}

// out = input ? high : low, word by word.
TESSALY_INLINE void Choose(const std::uint64_t *__restrict input, const std::uint64_t *__restrict high,
                           const std::uint64_t *__restrict low, std::uint64_t *__restrict out, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k)
        out[k] = (input[k] & high[k]) | (~input[k] & low[k]);
}

// The same for a choice with a constant side: `Kind` 0 for a low side of
// zeros (input & high), 1 for a high side of ones (input | low), 2 for a
// high side of zeros (~input & low), 3 for a low side of ones (~input |
// high); `other` is the side that is not constant.
template <int Kind>
TESSALY_INLINE void ChooseWithConstant(const std::uint64_t *__restrict input, const std::uint64_t *__restrict other,
                                       std::uint64_t *__restrict out, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k) {
        if constexpr (Kind == 0)
            out[k] = input[k] & other[k];
        else if constexpr (Kind == 1)
            out[k] = input[k] | other[k];
        else if constexpr (Kind == 2)
            out[k] = ~input[k] & other[k];
        else
            out[k] = ~input[k] | other[k];
    }
}

// The values a choice reads, by ChoiceProgram's numbers.
struct MuxSides {
    const std::uint64_t *input;
    const std::uint64_t *high;
    const std::uint64_t *low;
};

// A choice whose high side, low side or both are choices of their own,
// made in the same loop.
template <bool InnerHigh, bool InnerLow>
TESSALY_INLINE void ChooseWithInner(MuxSides outer, MuxSides high, MuxSides low, std::uint64_t *__restrict out,
                                    std::size_t count)
{
    const std::uint64_t *__restrict v = outer.input;
    const std::uint64_t *__restrict h = outer.high;
    const std::uint64_t *__restrict l = outer.low;
    const std::uint64_t *__restrict hv = high.input;
    const std::uint64_t *__restrict hh = high.high;
    const std::uint64_t *__restrict hl = high.low;
    const std::uint64_t *__restrict lv = low.input;
    const std::uint64_t *__restrict lh = low.high;
    const std::uint64_t *__restrict ll = low.low;
    for (std::size_t k = 0; k < count; ++k) {
        std::uint64_t yes, no;
        if constexpr (InnerHigh)
            yes = (hv[k] & hh[k]) | (~hv[k] & hl[k]);
        else
            yes = h[k];
        if constexpr (InnerLow)
            no = (lv[k] & lh[k]) | (~lv[k] & ll[k]);
        else
            no = l[k];
        out[k] = (v[k] & yes) | (~v[k] & no);
    }
}

// Makes one choice of `program` for `count` words.
TESSALY_INLINE void MakeChoice(const ChoiceProgram::Choice &choice, std::uint64_t *const *values, std::size_t count)
{
    using Program = ChoiceProgram;
    const Program::Mux &node = choice.node;
    const std::uint64_t *input = values[node.input];
    std::uint64_t *to = values[choice.result];
    const bool innerHigh = node.high == Program::Inner;
    const bool innerLow = node.low == Program::Inner;
    if (!innerHigh && !innerLow) {
        if (node.low == Program::Zeros)
            ChooseWithConstant<0>(input, values[node.high], to, count);
        else if (node.high == Program::Ones)
            ChooseWithConstant<1>(input, values[node.low], to, count);
        else if (node.high == Program::Zeros)
            ChooseWithConstant<2>(input, values[node.low], to, count);
        else if (node.low == Program::Ones)
            ChooseWithConstant<3>(input, values[node.high], to, count);
        else
            Choose(input, values[node.high], values[node.low], to, count);
        return;
    }
    const auto sides = [&](const Program::Mux &mux) {
        return MuxSides{values[mux.input], values[mux.high], values[mux.low]};
    };
    const MuxSides outer{input, innerHigh ? nullptr : values[node.high], innerLow ? nullptr : values[node.low]};
    const MuxSides none{nullptr, nullptr, nullptr};
    if (innerHigh && innerLow)
        ChooseWithInner<true, true>(outer, sides(choice.high), sides(choice.low), to, count);
    else if (innerHigh)
        ChooseWithInner<true, false>(outer, sides(choice.high), none, to, count);
    else
        ChooseWithInner<false, true>(outer, none, sides(choice.low), to, count);
}

// The rows [first, last) of a board stepped in place by the choices of
// `program`, a chunk of rows at a time as StepWideBand does: the planes of
// the chunk's rows and of the rows around them first, each chunk starting
// from the last two rows of planes of the one before, the planes of the
// rows beyond the band's ends made before any band started (`edges`: the
// row above, then the row below, three planes each). Boards one word wide
// go the same way.
template <bool Hashing>
TESSALY_INLINE void StepChoiceBand(const ChoiceProgram &program, std::uint64_t *board, int width, int stride,
                                   bool wrap, int first, int last, const std::uint64_t *edges,
                                   std::uint64_t *working, std::uint64_t *copy, std::uint64_t *result)
{
    const std::size_t words = std::size_t(stride);
    const int lastBits = width - 64 * (stride - 1);
    const std::uint64_t lastMask = lastBits == 64 ? AllOnes : (std::uint64_t{1} << lastBits) - 1;
    const int chunkRows = ChoiceChunkRows(stride);
    const std::size_t chunkWords = std::size_t(chunkRows) * words;
    const std::size_t planeWords = ChoicePlaneWords(stride);
    // Plane 0 the west neighbours, 1 the cells, 2 the east neighbours; row
    // j of the chunk's planes, j = 0 for the row above the chunk.
    const auto planeRow = [=](int plane, int j) {
        return working + std::size_t(plane) * planeWords + std::size_t(j) * words;
    };
    const auto edgeRow = [=](int e, int j) {
        for (int plane = 0; plane < 3; ++plane) {
            const std::uint64_t *from = edges + (std::size_t(e) * 3 + std::size_t(plane)) * words;
            std::copy(from, from + words, planeRow(plane, j));
        }
    };
    // Every value a choice reads or writes, as ChoiceProgram numbers them.
    // Input k is neighbour bit k (as ShapeOf takes them), input 8 the cell.
    std::uint64_t *zeros = working + 3 * planeWords;
    std::uint64_t *ones = zeros + chunkWords;
    std::fill(zeros, zeros + chunkWords, 0);
    std::fill(ones, ones + chunkWords, AllOnes);
    const std::vector<ChoiceProgram::Choice> &choices = program.Choices();
    std::uint64_t *values[ChoiceProgram::FirstBuffer + ChoiceProgram::MaxBuffers];
    values[ChoiceProgram::Zeros] = zeros;
    values[ChoiceProgram::Ones] = ones;
    const int inputs[ChoiceProgram::Inputs][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {1, 1}};
    for (int k = 0; k < ChoiceProgram::Inputs; ++k)
        values[ChoiceProgram::FirstInput + k] = planeRow(inputs[k][0], inputs[k][1]);
    for (int b = 0; b < program.Buffers(); ++b)
        values[ChoiceProgram::FirstBuffer + b] = ones + std::size_t(1 + b) * chunkWords;

    std::uint64_t born = 0, died = 0, live = 0, hash = 0;
    int rows = 0;
    for (int top = first; top < last; top += rows) {
        const int previous = rows;
        rows = std::min(chunkRows, last - top);
        std::uint64_t *out = board + std::size_t(top) * words;
        const bool belowInBand = top + rows < last;
        if (top == first) {
            edgeRow(0, 0);
            ShiftedRowsInto(out, rows + belowInBand, stride, width, wrap, working, planeWords, 1);
        } else {
            for (int plane = 0; plane < 3; ++plane)
                std::copy(planeRow(plane, previous), planeRow(plane, previous + 2), planeRow(plane, 0));
            if (rows - 1 + belowInBand > 0)
                ShiftedRowsInto(out + words, rows - 1 + belowInBand, stride, width, wrap, working, planeWords, 2);
        }
        if (!belowInBand)
            edgeRow(1, rows + 1);

        const std::size_t count = std::size_t(rows) * words;
        for (const ChoiceProgram::Choice &choice : choices)
            MakeChoice(choice, values, count);

        const std::uint64_t place = std::uint64_t(top) * std::uint64_t(words);
        const std::uint64_t *__restrict next = values[program.Result()];
        std::uint64_t *__restrict cells = out;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint64_t cell = cells[k];
            const std::uint64_t now = next[k];
            born += std::uint64_t(std::popcount(now & ~cell));
            died += std::uint64_t(std::popcount(cell & ~now));
            live += std::uint64_t(std::popcount(now));
            if constexpr (Hashing)
                hash += WordHash(now, place + k);
            cells[k] = now;
        }
        ClearPastWidth<Hashing>(cells, rows, words, lastMask, place, born, live, hash);
        if (copy)
            std::copy(out, out + count, copy + place);
    }
    PutResult(result, std::uint32_t(born), std::uint32_t(died), std::uint32_t(live), hash);
}

// A step of one board, as the bands see it.
struct StepJob {
    const Terms *birth;
    const Terms *survive;
    const ChoiceProgram *choices; // for a rule given by its table, or null
    bool eight;
    bool wrap;
    bool hashing;
    std::uint64_t *board;
    std::uint64_t *copy; // where the new board goes as well, or null
    int width, height, stride;
    int bands;
    std::uint64_t *scratch;
    std::size_t bandWords;   // each band's part of scratch
    std::size_t threadWords; // each thread's, after the bands'

    // A band's part of scratch: its result, then, a line further, its rows.
    std::uint64_t *Result(int band) const { return scratch + std::size_t(band) * bandWords; }
    std::uint64_t *Area(int band) const { return scratch + std::size_t(band) * bandWords + 8; }
    // A thread's: the rows it is stepping, in the form the step reads.
    std::uint64_t *Working(int thread) const
    {
        return scratch + std::size_t(bands) * bandWords + std::size_t(thread) * threadWords;
    }

    int First(int band) const { return int(std::int64_t(height) * band / bands); }
    const std::uint64_t *Row(int y) const { return board + std::size_t(y) * std::size_t(stride); }
    // The row above `y`, or null for the dead cells above a bounded board.
    const std::uint64_t *Above(int y) const { return y > 0 ? Row(y - 1) : wrap ? Row(height - 1) : nullptr; }
    const std::uint64_t *Below(int y) const { return y + 1 < height ? Row(y + 1) : wrap ? Row(0) : nullptr; }
};

// The rows beyond a band's ends as they are before any band overwrites
// them: their planes for a wide board, their words for a narrow one.
void SaveBandEdges(const StepJob &job, int band)
{
    std::uint64_t *area = job.Area(band);
    const int first = job.First(band);
    const int last = job.First(band + 1);
    if (job.choices) {
        const std::size_t words = std::size_t(job.stride);
        const auto save = [&](const std::uint64_t *row, std::uint64_t *planes) {
            ShiftedRows(row, 1, job.stride, job.width, job.wrap, planes, planes + words, planes + 2 * words);
        };
        save(job.Above(first), area);
        save(job.Below(last - 1), area + 3 * words);
        return;
    }
    if (job.stride == 1) {
        area[0] = job.Above(first) ? *job.Above(first) : 0;
        area[1] = job.Below(last - 1) ? *job.Below(last - 1) : 0;
        return;
    }
    const std::size_t words = std::size_t(job.stride);
    const auto save = [&](const std::uint64_t *row, std::uint64_t *planes) {
        if (job.eight)
            RowPlanes<true>(row, 1, job.stride, job.width, job.wrap, planes, planes + words, planes + 2 * words);
        else
            RowPlanes<false>(row, 1, job.stride, job.width, job.wrap, planes, planes + words, planes + 2 * words);
    };
    save(job.Above(first), area);
    save(job.Below(last - 1), area + 3 * words);
}

template <bool Eight, bool Hashing>
TESSALY_INLINE void StepBandAs(const StepJob &job, int band, int thread)
{
    std::uint64_t *area = job.Area(band);
    const int first = job.First(band);
    const int last = job.First(band + 1);
    std::uint64_t *result = job.Result(band);
    if (job.stride == 1) {
        StepNarrowBand<Eight, Hashing>(*job.birth, *job.survive, job.board, job.width, job.wrap, first, last, area[0],
                                       area[1], area + 2, job.copy, result);
        return;
    }
    StepWideBand<Eight, Hashing>(*job.birth, *job.survive, job.board, job.width, job.stride, job.wrap, first, last,
                                 area, job.Working(thread), job.copy, result);
}

template <bool Eight, bool Hashing>
TESSALY_CLONES void StepBandOn(const StepJob &job, int band, int thread)
{
    StepBandAs<Eight, Hashing>(job, band, thread);
}

#ifdef TESSALY_VECTOR_COUNTS
template <bool Eight, bool Hashing>
TESSALY_VECTOR_COUNTS void StepBandCountingInVectors(const StepJob &job, int band, int thread)
{
    StepBandAs<Eight, Hashing>(job, band, thread);
}

const bool VectorCounts = __builtin_cpu_supports("x86-64-v4") && __builtin_cpu_supports("avx512vpopcntdq");
#endif

template <bool Eight, bool Hashing>
void StepBandWith(const StepJob &job, int band, int thread)
{
#ifdef TESSALY_VECTOR_COUNTS
    if (VectorCounts) {
        StepBandCountingInVectors<Eight, Hashing>(job, band, thread);
        return;
    }
#endif
    StepBandOn<Eight, Hashing>(job, band, thread);
}

template <bool Hashing>
TESSALY_INLINE void StepChoiceBandAs(const StepJob &job, int band, int thread)
{
    StepChoiceBand<Hashing>(*job.choices, job.board, job.width, job.stride, job.wrap, job.First(band),
                            job.First(band + 1), job.Area(band), job.Working(thread), job.copy, job.Result(band));
}

template <bool Hashing>
TESSALY_CLONES void StepChoiceBandOn(const StepJob &job, int band, int thread)
{
    StepChoiceBandAs<Hashing>(job, band, thread);
}

#ifdef TESSALY_VECTOR_COUNTS
template <bool Hashing>
TESSALY_VECTOR_COUNTS void StepChoiceBandCountingInVectors(const StepJob &job, int band, int thread)
{
    StepChoiceBandAs<Hashing>(job, band, thread);
}
#endif

template <bool Hashing>
void StepChoiceBandWith(const StepJob &job, int band, int thread)
{
#ifdef TESSALY_VECTOR_COUNTS
    if (VectorCounts) {
        StepChoiceBandCountingInVectors<Hashing>(job, band, thread);
        return;
    }
#endif
    StepChoiceBandOn<Hashing>(job, band, thread);
}

void StepBand(void *context, int band, int thread)
{
    const StepJob &job = *static_cast<const StepJob *>(context);
    if (job.choices) {
        job.hashing ? StepChoiceBandWith<true>(job, band, thread) : StepChoiceBandWith<false>(job, band, thread);
        return;
    }
    if (job.eight)
        job.hashing ? StepBandWith<true, true>(job, band, thread) : StepBandWith<true, false>(job, band, thread);
    else
        job.hashing ? StepBandWith<false, true>(job, band, thread) : StepBandWith<false, false>(job, band, thread);
}

// A band's words at least: fewer and larger bands keep each thread on the
// rows it stepped last, more bands let a thread the system runs late leave
// its share to the others.
constexpr std::size_t BandWords = 8192;
constexpr int BandsPerThread = 8;

} // namespace

std::uint64_t HashOf(const BitBoard &board)
{
    std::uint64_t sum = 0;
    const std::vector<std::uint64_t> &words = board.Words();
    for (std::size_t i = 0; i < words.size(); ++i)
        sum += WordHash(words[i], i);
    return FinishHash(sum);
}

BitStepper::BitStepper(const RuleTable &birth, const RuleTable &survive, Neighbourhood mode, bool wrap, int threads)
    : birth_(TermsOf(birth, false, mode)), survive_(TermsOf(survive, true, mode)), mode_(mode), wrap_(wrap),
      threads_(std::clamp(threads, 0, MaxThreads))
{
}

BitStepper::BitStepper(const NeighbourhoodTable &table, bool wrap, int threads)
    : choices_(std::make_shared<const ChoiceProgram>(table)), mode_(EightCell), wrap_(wrap),
      threads_(std::clamp(threads, 0, MaxThreads))
{
}

int BitStepper::ThreadsFor(int width, int height) const
{
    if (long(width) * long(height) < ThreadedCells)
        return 1;
    const int threads = threads_ > 0 ? threads_ : Workers::Cores();
    return std::clamp(std::min(threads, height), 1, MaxThreads);
}

StepCounts BitStepper::Step(BitBoard &board) const
{
    return Step(board, nullptr, nullptr);
}

StepCounts BitStepper::Step(BitBoard &board, std::uint64_t &hash, std::uint64_t *copy) const
{
    return Step(board, &hash, copy);
}

StepCounts BitStepper::Step(BitBoard &board, std::uint64_t *hash, std::uint64_t *copy) const
{
    const int stride = board.Stride();
    const int threads = ThreadsFor(board.Width(), board.Height());
    // One band a thread at least, up to BandsPerThread of BandWords words
    // at least.
    const std::size_t words = board.Words().size();
    const int bands = threads == 1 ? 1 : std::clamp(int(words / BandWords), threads, threads * BandsPerThread);
    const int tallest = (board.Height() + bands - 1) / bands;
    // Each band's part of the scratch starts on a line of its own: its
    // result, then for a wide board the planes of the two rows beyond its
    // ends, for a narrow one the two words beyond its ends, its words with
    // them, and their sums. Then each thread's, for a wide board the planes
    // of a chunk.
    // A rule given by its table takes the planes of the rows beyond a band's
    // ends at any width, and each thread's working words.
    const auto lines = [](std::size_t words) { return (words + 7) / 8 * 8; };
    const std::size_t bandWords = 8
        + lines(stride == 1 && !choices_ ? 2 + 3 * (std::size_t(tallest) + 2) : 6 * std::size_t(stride));
    const std::size_t threadWords = choices_ ? lines(ChoiceWorkingWords(stride, choices_->Buffers()))
        : stride == 1                        ? 0
                                             : lines(3 * ChunkPlaneWords(stride));
    const std::size_t scratchWords = bandWords * std::size_t(bands) + threadWords * std::size_t(threads);
    if (scratch_.size() < scratchWords)
        scratch_.resize(scratchWords);

    const StepJob job{&birth_, &survive_, choices_.get(), mode_ == EightCell, wrap_, hash != nullptr, board.Row(0), copy, board.Width(),
                      board.Height(), stride, bands, scratch_.data(), bandWords, threadWords};
    for (int band = 0; band < bands; ++band)
        SaveBandEdges(job, band);
    Workers::Shared().Run(threads, bands, StepBand, const_cast<StepJob *>(&job));

    StepCounts counts{0, 0, 0};
    std::uint64_t sum = 0;
    for (int band = 0; band < bands; ++band) {
        const std::uint64_t *result = job.Result(band);
        counts.births += static_cast<std::uint32_t>(result[0]);
        counts.deaths += static_cast<std::uint32_t>(result[1]);
        counts.alive += static_cast<std::uint32_t>(result[2]);
        sum += result[3];
    }
    if (hash)
        *hash = FinishHash(sum);
    return counts;
}
