#include "engine/repeats.h"

#include "engine/history.h"

#include <algorithm>
#include <bit>

RepeatSearch::RepeatSearch(const BitStepper &stepper, int width, int height, int limit, int spacing)
    : stepper_(stepper), words_(BitBoard::WordsFor(width, height)),
      limit_(limit > 0 ? std::size_t(limit) : GenerationHistory::LimitFor(width, height)), rebuilt_(width, height)
{
    if (spacing > 0) {
        spacing_ = std::size_t(spacing);
    } else {
        // The closest spacing whose kept boards, the remembered ones' and
        // the one before them, fit the budget.
        const std::size_t bytes = std::max<std::size_t>(1, words_ * sizeof(std::uint64_t));
        spacing_ = 1;
        while (spacing_ < limit_ && (limit_ / spacing_ + 1) * bytes > KeptBudget)
            spacing_ *= 2;
    }
    keptBoards_ = limit_ / spacing_ + 1;
    hashes_.resize(limit_);
    heads_.assign(std::size_t{1} << BucketBits, None);
    older_.resize(limit_);
    kept_.resize(keptBoards_ * words_);
}

bool RepeatSearch::Same(std::uint64_t number, const BitBoard &board)
{
    const std::uint64_t *kept = Kept(number);
    const std::uint64_t steps = number % spacing_;
    if (steps == 0)
        return std::equal(kept, kept + words_, board.Words().begin());
    std::copy(kept, kept + words_, rebuilt_.Row(0));
    for (std::uint64_t i = 0; i < steps; ++i)
        stepper_.Step(rebuilt_);
    return rebuilt_ == board;
}

int RepeatSearch::Record(const BitBoard &board, std::uint64_t hash)
{
    // When the search looks back no further, the new board takes the slot
    // of the oldest, which is forgotten.
    if (end_ - first_ == limit_)
        ++first_;
    std::uint64_t &head = heads_[Bucket(hash)];
    int period = 0;
    for (std::uint64_t number = head; number != None && number >= first_; number = older_[Slot(number)])
        if (hashes_[Slot(number)] == hash && Same(number, board)) {
            period = static_cast<int>(end_ - number);
            break;
        }
    const std::size_t slot = Slot(end_);
    hashes_[slot] = hash;
    older_[slot] = head;
    head = end_;
    if (end_ % spacing_ == 0)
        std::copy(board.Words().begin(), board.Words().end(), Kept(end_));
    ++end_;
    return period;
}
