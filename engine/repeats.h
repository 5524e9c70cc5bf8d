// The search for the first board of a long run that equals an earlier one,
// for runs that never step back: every board's hash is kept, but only
// every few boards whole, so that a run on a large board writes little
// more than the board itself each generation.
#pragma once

#include "engine/bitboard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Looks back as far as GenerationHistory does on boards of the same size
// (Limit() boards, the newest included) and finds the same periods: a
// board whose hash is that of a remembered one is compared with it cell by
// cell, the remembered board being rebuilt by stepping on from the whole
// board kept last before it. Boards that only share a hash never count as
// equal.
class RepeatSearch {
public:
    // Whole boards kept take at most this much, unless two boards are more.
    static constexpr std::size_t KeptBudget = std::size_t{4} << 20;

    // A run of `stepper`, which must outlive the search, on boards of
    // width x height cells. `limit` and `spacing` (powers of two, spacing at
    // most limit) choose how far back to look and how often a board is kept
    // whole; 0 takes GenerationHistory's limit and the closest spacing
    // KeptBudget allows.
    RepeatSearch(const BitStepper &stepper, int width, int height, int limit = 0, int spacing = 0);

    int Limit() const { return int(limit_); }
    int Spacing() const { return int(spacing_); }

    // Remembers `board`, the next generation of the run (the board it starts
    // from first), whose hash is `hash` (HashOf(board), as BitStepper::Step
    // gives it; another hash only makes the search slower). Returns the smallest k >= 1 for which
    // the board k generations earlier, and still remembered, is the same,
    // or 0.
    int Record(const BitBoard &board, std::uint64_t hash);

private:
    static constexpr int BucketBits = 12;
    static constexpr std::uint64_t None = ~std::uint64_t{0};

    std::size_t Slot(std::uint64_t number) const { return number & (limit_ - 1); }
    static std::size_t Bucket(std::uint64_t hash) { return hash >> (64 - BucketBits); }
    std::uint64_t *Kept(std::uint64_t number) { return &kept_[(number / spacing_ % keptBoards_) * words_]; }
    // Board `number` equals `board`.
    bool Same(std::uint64_t number, const BitBoard &board);

    const BitStepper &stepper_;
    std::size_t words_;
    std::size_t limit_;
    std::size_t spacing_;
    std::size_t keptBoards_;
    // Boards are numbered by their generation; first_ .. end_ - 1 are
    // remembered, board n's hash in slot n % Limit().
    std::uint64_t first_ = 0;
    std::uint64_t end_ = 0;
    std::vector<std::uint64_t> hashes_;
    // Each bucket chains its boards from the newest to the oldest: heads_
    // holds the number of the newest with a hash in the bucket, older_ (by
    // slot) that of the next older one; None or a number below first_ ends
    // a chain.
    std::vector<std::uint64_t> heads_;
    std::vector<std::uint64_t> older_;
    // Every board whose number is a multiple of the spacing, as long as a
    // remembered board may need it: keptBoards_ of words_ words each.
    std::vector<std::uint64_t> kept_;
    BitBoard rebuilt_;
};
