// The board as machine words, 64 cells a word, and a generation step that
// works on 64 cells at a time: neighbour counts are added up bit by bit with
// full adders, and the rule is a boolean function of the count's bits. For
// long runs (a batch of generations, the search for a period, a large board
// on the timer), where the board stays in this form from one generation to
// the next.
#pragma once

#include "engine/boardstate.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ChoiceProgram;
// A rule as the next state of a cell for each of its 512 neighbourhoods,
// as engine/isotropic.h makes it.
using NeighbourhoodTable = std::bitset<512>;

// Width() x Height() cells, each row Stride() words: bit x % 64 of word
// y * Stride() + x / 64 is cell (x, y). Bits beyond the width stay 0. A new
// board is 60 x 60 and empty.
class BitBoard {
public:
    BitBoard() : BitBoard(BoardSize, BoardSize) {}
    BitBoard(int width, int height);

    // The words a board of width x height cells takes.
    static std::size_t WordsFor(int width, int height)
    {
        return std::size_t((width + 63) / 64) * std::size_t(height);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    std::uint64_t *Row(int y) { return &words_[std::size_t(y) * std::size_t(stride_)]; }
    const std::uint64_t *Row(int y) const { return &words_[std::size_t(y) * std::size_t(stride_)]; }
    bool Get(int x, int y) const { return (Row(y)[x / 64] >> (x % 64)) & 1; }
    void Set(int x, int y, bool alive);
    const std::vector<std::uint64_t> &Words() const { return words_; }
    std::size_t Bytes() const { return words_.size() * sizeof(std::uint64_t); }

    friend bool operator==(const BitBoard &, const BitBoard &) = default;

private:
    int width_;
    int height_;
    int stride_;
    std::vector<std::uint64_t> words_;
};

// The 60 bits of a row of the start-up board that hold cells.
constexpr std::uint64_t RowMask = (std::uint64_t{1} << BoardSize) - 1;

// Any cell other than 0 counts as alive.
BitBoard ToBits(const Grid &grid);
// Cells of 0 and 1.
Grid FromBits(const BitBoard &bits);
// The same between a grid and a board of the same size, without allocating.
void CopyBits(const BitBoard &bits, Grid &grid);
void CopyToBits(const Grid &grid, BitBoard &bits);

// A hash of the board's cells, from every word and its place: boards that
// differ in one word never share it. GenerationHistory's by default.
std::uint64_t HashOf(const BitBoard &board);

// What one generation changed, and the live cells after it.
struct StepCounts {
    std::uint32_t births;
    std::uint32_t deaths;
    std::uint32_t alive;

    friend bool operator==(const StepCounts &, const StepCounts &) = default;
};

// One rule in one neighbourhood, read once from the tables. As in
// StepGeneration, a dead cell is born only where birth[n] == 1 and a live
// cell dies only where survive[n] == 0. Off a bounded board cells are dead
// and stay dead, so a birth on 0 fills the board but nothing beyond it; on
// a board that wraps, the neighbours of an edge cell lie across the
// opposite edge.
//
// Boards of ThreadedCells cells or more are cut into bands of rows, which
// the calling thread and threads of Workers::Shared() step, each taking the
// next band left; smaller boards are stepped on the calling thread alone.
// Either way the boards and counts are the same.
class BitStepper {
public:
    static constexpr long ThreadedCells = 256 * 256;
    static constexpr int MaxThreads = 256;

    // `threads`: how many threads step a large board, 0 for every core
    // (MaxThreads at most).
    BitStepper(const RuleTable &birth, const RuleTable &survive, Neighbourhood mode, bool wrap = false,
               int threads = 0);
    // A rule of the eight-cell neighbourhood that may tell apart the
    // arrangements of a cell's neighbours (an isotropic rule, or any rule
    // of the 3 x 3 square), evaluated as the table's decision diagram
    // (engine/choices.h). The same boards, counts and hashes as the other
    // constructor for a table that depends on the count alone, at about
    // four times its cost; the cost grows with the nodes of the diagram,
    // to about fifteen times for a rule that tells apart most arrangements.
    explicit BitStepper(const NeighbourhoodTable &table, bool wrap = false, int threads = 0);

    // Replaces `board` by the next generation. Allocates only the first time
    // and when the board grows larger.
    StepCounts Step(BitBoard &board) const;
    // The same, and `hash` becomes HashOf(board) of the new board, computed
    // on the way at little cost; where `copy` is given, the new board's
    // words are written there as well (as many as Words() holds).
    StepCounts Step(BitBoard &board, std::uint64_t &hash, std::uint64_t *copy = nullptr) const;

    // The threads a board of width x height cells is stepped on.
    int ThreadsFor(int width, int height) const;

private:
    StepCounts Step(BitBoard &board, std::uint64_t *hash, std::uint64_t *copy) const;

    // A function of the count's bits, written as an exclusive or of products:
    // terms[0] ^ (terms[1] & b0) ^ (terms[2] & b1) ^ (terms[3] & b0 & b1)
    // ^ (terms[4] & b2) ^ ... ^ (terms[7] & b0 & b1 & b2) ^ (terms[8] & b3)
    // ^ (terms[9] & b0 & b3), each term all ones or all zeros. Counts 0..7
    // use bits b0..b2; 8 and 9 are the only ones with b3 set, so terms[8]
    // turns the value for 0 into the value for 8 and terms[9] that for 1
    // into that for 9. In the eight-cell neighbourhood the count is that of
    // the cell's 3 x 3 square, itself included.
    using Terms = std::array<std::uint64_t, 10>;

    Terms birth_{};
    Terms survive_{};
    // For a rule given by its table of neighbourhoods, the choices that
    // compute it; null for a rule of counts.
    std::shared_ptr<const ChoiceProgram> choices_;
    Neighbourhood mode_;
    bool wrap_;
    int threads_;
    // Each band's rows beyond its ends as they were before the step, and
    // the rows it is stepping, in the forms the step reads.
    mutable std::vector<std::uint64_t> scratch_;
};
