/*
 * Stores a change as two sides, each holding the model's small values and only the cells in the
 * rectangle where the two states differ. Between cuts a side out of a full state by comparing it
 * with the other one; PutInto lays it over a state whose remaining cells already match. An Edit
 * keeps a before and an after side, and two more for a gap since the edit before it. Its undo and
 * redo change no state themselves but hand these sides to the callback.
 */
#include "model/edit.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

// The smallest rectangle holding every cell in which two boards of the same
// size differ; an empty one when they are the same.
CellRect DifferingArea(const BitBoard &a, const BitBoard &b)
{
    const int stride = a.Stride();
    int top = -1, bottom = -1, leftWord = stride, rightWord = -1;
    std::uint64_t leftBits = 0, rightBits = 0;
    for (int y = 0; y < a.Height(); ++y) {
        const std::uint64_t *rowA = a.Row(y);
        const std::uint64_t *rowB = b.Row(y);
        for (int i = 0; i < stride; ++i) {
            const std::uint64_t differ = rowA[i] ^ rowB[i];
            if (!differ)
                continue;
            if (top < 0)
                top = y;
            bottom = y;
            if (i < leftWord) {
                leftWord = i;
                // Bits gathered for a word further right are dropped here; rows that share the
                // leftmost word are ORed together, so its lowest set bit is the leftmost differing
                // cell of them all.
                leftBits = differ;
            } else if (i == leftWord) {
                leftBits |= differ;
            }
            if (i > rightWord) {
                rightWord = i;
                rightBits = differ;
            } else if (i == rightWord) {
                rightBits |= differ;
            }
        }
    }
    if (top < 0)
        return {};
    // Bit 0 is a word's leftmost cell. With differences at columns 5 and 70, left is 0 + 5, right
    // is 64 + 63 - 57 = 70 and the width 66.
    const int left = 64 * leftWord + std::countr_zero(leftBits);
    const int right = 64 * rightWord + 63 - std::countl_zero(rightBits);
    return {left, top, right - left + 1, bottom - top + 1};
}

// Bits [from, from + 64) of a row of `words` words, 0 past its end.
std::uint64_t BitsAt(const std::uint64_t *row, int words, int from)
{
    const int word = from / 64, shift = from % 64;
    std::uint64_t bits = word < words ? row[word] >> shift : 0;
    // An aligned start needs no second word, and would shift by 64, which C++ leaves undefined.
    // From 70, the shift is 6 and the top 6 bits come from the next word.
    if (shift != 0 && word + 1 < words)
        bits |= row[word + 1] << (64 - shift);
    return bits;
}

// The cells of `area` of `board`, as a board of the area's size, a word at
// a time.
BitBoard CellsOf(const BitBoard &board, const CellRect &area)
{
    BitBoard cells(area.width, area.height);
    const int lastBits = area.width % 64;
    for (int y = 0; y < area.height; ++y) {
        const std::uint64_t *from = board.Row(area.y + y);
        std::uint64_t *to = cells.Row(y);
        for (int i = 0; i < cells.Stride(); ++i)
            to[i] = BitsAt(from, board.Stride(), area.x + 64 * i);
        // Clears cells beyond the area that came along with the last word: a width of 70 keeps 6
        // bits of it.
        if (lastBits != 0)
            to[cells.Stride() - 1] &= (std::uint64_t{1} << lastBits) - 1;
    }
    return cells;
}

// `cells` put into `board` with their top-left cell at (x, y), a word at a
// time: each word of theirs covers a part of two of the board's.
void PutCells(const BitBoard &cells, int x, int y, BitBoard &board)
{
    const int shift = x % 64;
    for (int r = 0; r < cells.Height(); ++r) {
        const std::uint64_t *from = cells.Row(r);
        std::uint64_t *to = board.Row(y + r);
        for (int i = 0; i < cells.Stride(); ++i) {
            const int bits = std::min(64, cells.Width() - 64 * i);
            const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
            const int word = (x + 64 * i) / 64;
            to[word] = (to[word] & ~(mask << shift)) | ((from[i] & mask) << shift);
            // Only a piece that crosses a word boundary touches the next word, which may not exist
            // at the row's end. At x = 60 with 10 cells, 4 go into the first word and 6 into the
            // next.
            if (shift != 0 && shift + bits > 64)
                to[word + 1] = (to[word + 1] & ~(mask >> (64 - shift))) | ((from[i] & mask) >> (64 - shift));
        }
    }
}

CellsPatch PatchOf(const BitBoard &board, const BitBoard &other)
{
    // A rectangle of cells can't bring back another size, so the whole board is kept.
    if (board.Width() != other.Width() || board.Height() != other.Height())
        return {true, 0, 0, board};
    const CellRect area = DifferingArea(board, other);
    return {false, area.x, area.y, CellsOf(board, area)};
}

void Put(const CellsPatch &patch, BitBoard &board)
{
    if (patch.whole) {
        board = patch.cells;
        return;
    }
    PutCells(patch.cells, patch.x, patch.y, board);
}

} // namespace

EditSide EditSide::Between(const ModelState &state, const ModelState &other)
{
    EditSide side;
    side.current = PatchOf(state.current, other.current);
    side.saved = PatchOf(state.saved, other.saved);
    side.values = state;
    side.values.current = BitBoard(0, 0);
    side.values.saved = BitBoard(0, 0);
    return side;
}

void EditSide::PutInto(ModelState &state) const
{
    // Taken out first, since assigning values below would replace both boards with its empty ones,
    // and the patches need the cells around them.
    BitBoard current = std::move(state.current);
    BitBoard saved = std::move(state.saved);
    Put(this->current, current);
    Put(this->saved, saved);
    state = values;
    state.current = std::move(current);
    state.saved = std::move(saved);
}

Edit::Edit(PutBack putBack, const QString &text, const ModelState *previous, const ModelState &before,
           const ModelState &after)
    : QUndoCommand(text), putBack_(std::move(putBack)), before_(EditSide::Between(before, after)),
      after_(EditSide::Between(after, before))
{
    // Both gap sides are set together or not at all, which Bytes relies on.
    if (previous && !(*previous == before)) {
        previous_ = EditSide::Between(*previous, before);
        fromPrevious_ = EditSide::Between(before, *previous);
    }
}

Edit::Edit(const Edit *other)
    : QUndoCommand(other->text()), putBack_(other->putBack_), before_(other->before_), after_(other->after_),
      previous_(other->previous_), fromPrevious_(other->fromPrevious_), done_(other->done_)
{
}

Edit *Edit::Clone() const
{
    return new Edit(this);
}

void Edit::undo()
{
    // The gap goes last: the model shows the state before this edit, while the kept state moves on
    // to the one after the edit before it.
    putBack_(nullptr, before_, previous_ ? &*previous_ : nullptr);
    done_ = false;
}

void Edit::redo()
{
    // done_ starts true, so the redo that a push runs passes by. A later redo crosses the gap
    // first, as the after side only fits over this edit's before state.
    if (!done_)
        putBack_(fromPrevious_ ? &*fromPrevious_ : nullptr, after_, nullptr);
    done_ = true;
}

std::size_t Edit::Bytes() const
{
    return before_.Bytes() + after_.Bytes() + (previous_ ? previous_->Bytes() + fromPrevious_->Bytes() : 0);
}
