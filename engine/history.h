// The boards of the latest generations, one bit per cell, each with the
// statistics it was reached with: to find the period of a board that repeats
// and to step back to earlier generations.
#pragma once

#include "engine/bitboard.h"
#include "engine/boardstate.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Remembers up to Limit() boards, the newest included; recording one more
// forgets the oldest. A board is found again through a hash of its cells
// and confirmed cell by cell, so boards that only share a hash never count
// as equal.
//
// Storage is allocated once, by the constructor: Limit() boards with their
// statistics, hashes and links, and a table of 8192 bucket heads. On a
// 60 x 60 board that is Capacity boards of 480 bytes, about 2.1 MiB in all
// (MemoryBytes()); larger boards keep fewer, so that their boards take at
// most MemoryBudget: 32 generations at 4096 x 4096.
class GenerationHistory {
public:
    static constexpr int Capacity = 4096;
    static constexpr std::size_t MemoryBudget = std::size_t{64} << 20;

    using BoardHash = std::uint64_t (*)(const BitBoard &);
    // HashOf(board).
    static std::uint64_t Hash(const BitBoard &board);

    // `hash` picks the candidates compared cell by cell; any function works,
    // a poor one only makes Record slower. For boards of 60 x 60 cells.
    explicit GenerationHistory(BoardHash hash = Hash);
    // For boards of width x height cells.
    GenerationHistory(int width, int height, BoardHash hash = Hash);

    // The boards remembered at most: Capacity, or fewer where the budget
    // says so (a power of two, 2 at least).
    int Limit() const { return int(limit_); }
    // The same for boards of width x height cells.
    static std::size_t LimitFor(int width, int height);
    // Boards of this size are the ones remembered.
    bool Holds(int width, int height) const { return width == width_ && height == height_; }

    // Forgets every board.
    void Clear();

    // Remembers `board` as the newest generation, reached with `statistics`.
    // Record the board a run starts from first, then the board after each
    // generation. Returns the smallest k >= 1 for which the board recorded k
    // generations earlier, and still remembered, is the same, or 0.
    int Record(const BitBoard &board, const Statistics &statistics);
    // The same with the board's hash given, as the hash function the history
    // was made with gives it (BitStepper::Step gives Hash's).
    int Record(const BitBoard &board, const Statistics &statistics, std::uint64_t hash);
    // Where the next board recorded is kept: BitBoard::WordsFor(width,
    // height) words, in the order of BitBoard::Words(). A board written
    // there (BitStepper::Step writes the new board there as well when asked
    // to) is recorded with RecordWritten, with nothing copied.
    std::uint64_t *NextBoard() const { return BoardAt(Slot(end_)); }
    int RecordWritten(const Statistics &statistics, std::uint64_t hash);
    int Record(const Grid &board, const Statistics &statistics);

    // What Record returned for the newest board remembered; 0 when empty.
    // After a step back, the period found for the board stepped back to.
    int Period() const;

    // The number of boards remembered, 0..Limit().
    int Size() const;
    // The words of the board recorded `back` generations before the newest
    // (0: the newest), as NextBoard() holds them; back < Size().
    const std::uint64_t *Recorded(int back) const { return BoardAt(Slot(end_ - 1 - std::uint64_t(back))); }

    // A board older than the newest is remembered.
    bool CanStepBack() const;

    // Forgets the newest board and gives the one before it, which becomes the
    // newest, and its statistics. Returns false, changing nothing, when
    // CanStepBack() is false.
    bool StepBack(BitBoard &board, Statistics &statistics);
    bool StepBack(Grid &board, Statistics &statistics);

    std::size_t MemoryBytes() const;

private:
    static constexpr int BucketBits = 13;
    static constexpr std::uint64_t NoEntry = 0;

    std::size_t Slot(std::uint64_t number) const { return number & (limit_ - 1); }
    static constexpr std::size_t Bucket(std::uint64_t hash) { return hash >> (64 - BucketBits); }

    int width_;
    int height_;
    std::size_t limit_;
    BoardHash hash_;
    // Every board recorded gets the next number, starting from 1; a step back
    // hands the newest number out again. Boards numbered first_ .. end_ - 1
    // are remembered, board n in slot n % Capacity. Numbers are not reused
    // after Clear, so links to forgotten boards are recognised by their number.
    std::uint64_t first_ = 1;
    std::uint64_t end_ = 1;
    // Limit() boards of boardWords_ words each, one after another; a page of
    // it is touched only once a board is recorded there.
    struct Unmap {
        std::size_t bytes;
        void operator()(std::uint64_t *words) const;
    };
    std::unique_ptr<std::uint64_t[], Unmap> boards_;
    std::size_t boardWords_;
    std::uint64_t *BoardAt(std::size_t slot) const { return boards_.get() + slot * boardWords_; }
    std::vector<Statistics> statistics_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint16_t> periods_;
    // Each bucket chains its boards from the newest to the oldest: heads_
    // holds the number of the newest with hash in the bucket, older_ (by
    // slot) that of the next older one; NoEntry or a number below first_
    // ends a chain.
    std::vector<std::uint64_t> heads_;
    std::vector<std::uint64_t> older_;
};
