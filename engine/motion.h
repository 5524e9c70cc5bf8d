// Where a board's live cells lie, and the search for a board that equals an
// earlier one moved by some distance: a spaceship, or, moved by nothing, an
// oscillator.
#pragma once

#include "engine/apgcode.h"
#include "engine/bitboard.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The rectangle that holds a board's live cells: on a bounded board the
// smallest; on a board that wraps, the one that leaves out the longest run
// of empty rows and the longest run of empty columns (the first of equal
// runs), so that a pattern across an edge is held whole. `left` and `top`
// are board cells; on a board that wraps, the rectangle may run on across
// the right and bottom edges. Empty (width 0) on a board with no live cell.
struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // No row of a board that wraps is empty, or no column: the rectangle is
    // the whole board, from (0, 0).
    bool full = false;
};

Frame FrameOf(const BitBoard &board, bool wrap);
// The same where every live cell is known to lie within `area` (a frame
// whose rows and columns run on across the edges of a board that wraps):
// only the words of its rows and columns are read.
Frame FrameWithin(const BitBoard &board, bool wrap, const Frame &area);

// The live cells of `board` as (x, y) within its frame, row by row.
std::vector<std::pair<int, int>> FramedCells(const BitBoard &board, bool wrap);

// How a board repeats: it equals the board `period` generations before it
// moved by (dx, dy), y counting downwards. On a board that wraps, the
// distance is taken modulo the board's sides, between -side / 2 and
// side / 2. `period` 0: no such board is known.
struct Motion {
    int period = 0;
    int dx = 0;
    int dy = 0;
    friend bool operator==(const Motion &, const Motion &) = default;
};

// What a board is, from the period of its own repeat (0: none known) and
// how it repeats moved: a spaceship when it moves in a shorter period than
// its own, else a still life (period 1) or an oscillator.
Identity IdentityOf(int period, const Motion &motion);

// Remembers the live cells of the latest generations of a run, each by its
// frame, and finds the first that comes back, in the same place or moved.
// Only patterns that a move keeps whole count: on a bounded board, boards
// with a live cell on an edge are left out (the edge may have cut the
// pattern short), and on a board that wraps, boards without an empty row
// and an empty column. Frames that only share a hash never count as equal.
//
// Looks back as far as GenerationHistory holds boards of the same size, for
// frames whose cells fit ShapeBudget together; larger frames are looked for
// among fewer generations.
class MotionSearch {
public:
    static constexpr std::size_t ShapeBudget = std::size_t{4} << 20;

    // Boards of width x height cells, wrapping or not; `limit` (a power of
    // two) as far back as the search looks, 0 for GenerationHistory's.
    // `bornNearLive`: the rule gives no birth to a cell without a live
    // neighbour, so that each generation's cells lie within one cell of the
    // frame of the one before, and only there is a board read.
    MotionSearch(int width, int height, bool wrap, bool bornNearLive = false, int limit = 0);

    bool Holds(int width, int height, bool wrap, bool bornNearLive) const
    {
        return width == width_ && height == height_ && wrap == wrap_ && bornNearLive == bornNearLive_;
    }

    // Remembers `board`, the next generation of the run, and returns how it
    // repeats the nearest earlier generation still remembered that it
    // equals, moved or not.
    Motion Record(const BitBoard &board);
    // What Record returned for the newest board remembered.
    Motion Newest() const;
    // Forgets the newest board: the one before it becomes the newest.
    void ForgetNewest();
    // Forgets every board.
    void Clear();
    std::size_t Size() const { return std::size_t(end_ - first_); }

private:
    static constexpr int BucketBits = 12;
    static constexpr std::uint64_t None = ~std::uint64_t{0};

    struct Entry {
        std::uint64_t hash = 0;
        // Where the frame's words start in shapes_, counted from the first
        // word ever written (None: the board's frame is not kept).
        std::uint64_t at = None;
        Frame frame;
        std::uint64_t older = None;
        Motion motion;
    };

    std::size_t Slot(std::uint64_t number) const { return number & (limit_ - 1); }
    static std::size_t Bucket(std::uint64_t hash) { return hash >> (64 - BucketBits); }
    // The frame's words of `entry`, while they are kept.
    const std::uint64_t *Shape(const Entry &entry) const;
    std::pair<int, int> Distance(const Frame &from, const Frame &to) const;
    // The board may hold a pattern that a move keeps whole, by tests that
    // read little of it.
    bool Whole(const BitBoard &board) const;

    int width_;
    int height_;
    bool wrap_;
    bool bornNearLive_;
    std::size_t limit_;
    // The frame of the board recorded last, where the next one's cells are
    // looked for (with bornNearLive_); empty when it is not known, or lies
    // on a bounded board's edge or fills a board that wraps, where a board
    // is first tested at less cost.
    Frame last_;
    // Boards are numbered by their generation; first_ .. end_ - 1 are
    // remembered, board n in slot n % limit_.
    std::uint64_t first_ = 0;
    std::uint64_t end_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> heads_;
    // The frames' cells, one after another round a ring: a frame of w x h
    // cells takes h rows of (w + 63) / 64 words. written_ counts every word
    // written, so a frame is still kept while written_ - at <= the ring's
    // size.
    std::vector<std::uint64_t> shapes_;
    std::uint64_t written_ = 0;
    std::vector<std::uint64_t> shape_;
};
