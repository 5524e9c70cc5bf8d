// The board as one machine word per row, and a generation step that works
// on 60 cells at a time: neighbour counts are added up bit by bit with full
// adders, and the rule is a boolean function of the count's bits. For long
// runs without the timer (a batch of generations, the search for a period),
// where the board stays in this form from one generation to the next.
#pragma once

#include "engine/boardstate.h"

#include <array>
#include <cstdint>

// Bit x of rows[y] is cell (x, y); bits 60 to 63 of every row stay 0.
struct BitBoard {
    std::array<std::uint64_t, BoardSize> rows{};

    friend bool operator==(const BitBoard &, const BitBoard &) = default;
};

// The 60 bits of a row that hold cells.
constexpr std::uint64_t RowMask = (std::uint64_t{1} << BoardSize) - 1;

// Any cell other than 0 counts as alive.
BitBoard ToBits(const Grid &grid);
// Cells of 0 and 1.
Grid FromBits(const BitBoard &bits);

// What one generation changed, and the live cells after it.
struct StepCounts {
    std::uint32_t births;
    std::uint32_t deaths;
    std::uint32_t alive;

    friend bool operator==(const StepCounts &, const StepCounts &) = default;
};

// One rule in one neighbourhood, read once from the tables. As in
// StepGeneration, a dead cell is born only where birth[n] == 1 and a live
// cell dies only where survive[n] == 0. Cells off the board are dead and stay
// dead, so a birth on 0 fills the board but nothing beyond it; the board does
// not wrap around.
class BitStepper {
public:
    BitStepper(const RuleTable &birth, const RuleTable &survive, Neighbourhood mode);

    // Replaces `board` by the next generation.
    StepCounts Step(BitBoard &board) const;

private:
    // A function of the count's bits, written as an exclusive or of products:
    // terms[0] ^ (terms[1] & b0) ^ (terms[2] & b1) ^ (terms[3] & b0 & b1)
    // ^ (terms[4] & b2) ^ ... ^ (terms[7] & b0 & b1 & b2) ^ (terms[8] & b3),
    // each term all ones or all zeros. Counts 0..7 use bits b0..b2; the count
    // 8 is the only one with b3 set, so terms[8] turns the value for 0 into
    // the value for 8.
    using Terms = std::array<std::uint64_t, 9>;

    Terms birth_{};
    Terms survive_{};
    Neighbourhood mode_;
};
