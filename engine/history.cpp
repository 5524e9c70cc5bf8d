#include "engine/history.h"

#include <algorithm>
#include <bit>
#include <new>
#include <sys/mman.h>

std::uint64_t GenerationHistory::Hash(const BitBoard &board)
{
    return HashOf(board);
}

static_assert(std::has_single_bit(unsigned(GenerationHistory::Capacity)));

namespace {

// Room for `words` words, untouched until written: the system gives memory
// a page at a time as boards are recorded. Asked for in large pages where
// the system offers them, so that a long run on a large board does not stop
// at a fault every 4 KiB nor miss the address cache on every board.
std::uint64_t *MapWords(std::size_t words)
{
    const std::size_t bytes = words * sizeof(std::uint64_t);
    void *memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(memory, bytes, MADV_HUGEPAGE); // advice only: small pages work as well
#endif
    return static_cast<std::uint64_t *>(memory);
}

} // namespace

void GenerationHistory::Unmap::operator()(std::uint64_t *words) const
{
    ::munmap(words, bytes);
}

// As many boards as the budget holds, up to Capacity, rounded down to a
// power of two.
std::size_t GenerationHistory::LimitFor(int width, int height)
{
    const std::size_t board = BitBoard::WordsFor(width, height) * sizeof(std::uint64_t);
    const std::size_t fits = std::max<std::size_t>(2, std::min<std::size_t>(Capacity, MemoryBudget / board));
    return std::bit_floor(fits);
}

GenerationHistory::GenerationHistory(BoardHash hash) : GenerationHistory(BoardSize, BoardSize, hash) {}

GenerationHistory::GenerationHistory(int width, int height, BoardHash hash)
    : width_(width), height_(height), limit_(LimitFor(width, height)), hash_(hash),
      boards_(MapWords(limit_ * BitBoard::WordsFor(width, height)),
              Unmap{limit_ * BitBoard::WordsFor(width, height) * sizeof(std::uint64_t)}),
      boardWords_(BitBoard::WordsFor(width, height)), statistics_(limit_), hashes_(limit_), periods_(limit_),
      heads_(std::size_t{1} << BucketBits, NoEntry), older_(limit_)
{
}

void GenerationHistory::Clear()
{
    first_ = end_;
}

int GenerationHistory::Record(const BitBoard &board, const Statistics &statistics)
{
    return Record(board, statistics, hash_(board));
}

int GenerationHistory::Record(const BitBoard &board, const Statistics &statistics, std::uint64_t hash)
{
    std::copy(board.Words().begin(), board.Words().end(), NextBoard());
    return RecordWritten(statistics, hash);
}

int GenerationHistory::RecordWritten(const Statistics &statistics, std::uint64_t hash)
{
    // When the history is full, the new board has taken the slot of the
    // oldest, which is forgotten.
    if (end_ - first_ == limit_)
        ++first_;
    const std::uint64_t *board = NextBoard();

    std::uint64_t &head = heads_[Bucket(hash)];
    int period = 0;
    for (std::uint64_t number = head; number != NoEntry && number >= first_;
         number = older_[Slot(number)]) {
        const std::size_t slot = Slot(number);
        if (hashes_[slot] == hash && std::equal(board, board + boardWords_, BoardAt(slot))) {
            period = static_cast<int>(end_ - number);
            break;
        }
    }

    const std::size_t slot = Slot(end_);
    statistics_[slot] = statistics;
    hashes_[slot] = hash;
    periods_[slot] = static_cast<std::uint16_t>(period);
    older_[slot] = head;
    head = end_;
    ++end_;
    return period;
}

int GenerationHistory::Record(const Grid &board, const Statistics &statistics)
{
    return Record(ToBits(board), statistics);
}

int GenerationHistory::Period() const
{
    return end_ == first_ ? 0 : periods_[Slot(end_ - 1)];
}

int GenerationHistory::Size() const
{
    return static_cast<int>(end_ - first_);
}

bool GenerationHistory::CanStepBack() const
{
    return end_ - first_ >= 2;
}

bool GenerationHistory::StepBack(BitBoard &board, Statistics &statistics)
{
    if (!CanStepBack())
        return false;
    // The newest board heads its bucket's chain, since nothing newer is left.
    --end_;
    const std::size_t newest = Slot(end_);
    heads_[Bucket(hashes_[newest])] = older_[newest];
    const std::size_t previous = Slot(end_ - 1);
    if (!Holds(board.Width(), board.Height()))
        board = BitBoard(width_, height_);
    std::copy(BoardAt(previous), BoardAt(previous) + boardWords_, board.Row(0));
    statistics = statistics_[previous];
    return true;
}

bool GenerationHistory::StepBack(Grid &board, Statistics &statistics)
{
    BitBoard bits(width_, height_);
    if (!StepBack(bits, statistics))
        return false;
    board = FromBits(bits);
    return true;
}

std::size_t GenerationHistory::MemoryBytes() const
{
    return sizeof *this + limit_ * boardWords_ * sizeof(std::uint64_t)
        + statistics_.capacity() * sizeof(Statistics) + hashes_.capacity() * sizeof(std::uint64_t)
        + periods_.capacity() * sizeof(std::uint16_t) + heads_.capacity() * sizeof(std::uint64_t)
        + older_.capacity() * sizeof(std::uint64_t);
}
