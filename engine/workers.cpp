#include "engine/workers.h"

#include <algorithm>
#include <chrono>

namespace {

// How long a thread keeps looking for the next task, or the caller for the
// last pieces of one, before it blocks. Generations come one after another
// a few tens of microseconds apart on the boards split among threads; a
// thread that blocked in between would be woken late on every generation
// (a virtual machine's idle processor takes as long again to wake). So each
// wait looks for a change for up to this long, then blocks in
// std::atomic::wait: a pool that has nothing to do holds no processor. For
// the first few microseconds it only looks (a call into the system to give
// the processor away costs about as much on a virtual machine), then it
// yields the processor to any other work between looks.
constexpr auto Patience = std::chrono::microseconds(200);
constexpr auto Eagerness = std::chrono::microseconds(20);

// A moment's pause in a loop that waits for another thread.
inline void Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Waits until `value` is no longer `old`.
template <typename T>
void AwaitChange(const std::atomic<T> &value, T old)
{
    const auto start = std::chrono::steady_clock::now();
    for (int looks = 1; value.load(std::memory_order_acquire) == old; ++looks) {
        if (looks % 64 != 0) {
            Relax();
            continue;
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited > Patience) {
            value.wait(old, std::memory_order_acquire);
            return;
        }
        if (waited > Eagerness)
            std::this_thread::yield();
    }
}

constexpr std::uint64_t PieceMask = 0xFFFF;

} // namespace

Workers::~Workers()
{
    {
        std::lock_guard lock(running_);
        stopping_.store(true, std::memory_order_relaxed);
        round_.fetch_add(1, std::memory_order_release);
    }
    round_.notify_all();
    // The threads see stopping_ and end; each is joined as the vector goes.
}

Workers &Workers::Shared()
{
    static Workers workers;
    return workers;
}

int Workers::Cores()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int Workers::Started()
{
    std::lock_guard lock(running_);
    return static_cast<int>(threads_.size());
}

int Workers::Take(int share, std::uint32_t round)
{
    std::atomic<std::uint64_t> &pieces = shares_[share].pieces;
    std::uint64_t state = pieces.load(std::memory_order_acquire);
    for (;;) {
        const std::uint64_t next = (state >> 16) & PieceMask;
        if (state >> 32 != round || next == (state & PieceMask))
            return -1;
        if (pieces.compare_exchange_weak(state, state + (std::uint64_t{1} << 16), std::memory_order_acq_rel))
            return static_cast<int>(next);
    }
}

void Workers::Work(int self, std::uint32_t round)
{
    const int threads = helpers_.load(std::memory_order_relaxed) + 1;
    for (int k = 0; k < threads; ++k) {
        const int share = (self + k) % threads;
        for (int piece = Take(share, round); piece >= 0; piece = Take(share, round)) {
            task_(context_, piece, self);
            done_.fetch_add(1, std::memory_order_acq_rel);
            done_.notify_one(); // the caller may be blocked waiting for it
        }
    }
}

void Workers::Run(int threads, int pieces, Task task, void *context)
{
    pieces = std::clamp(pieces, 0, MaxPieces);
    threads = std::min(threads, MaxThreads);
    if (threads <= 1 || pieces <= 1) {
        for (int piece = 0; piece < pieces; ++piece)
            task(context, piece, 0);
        return;
    }
    std::lock_guard running(running_);
    const std::uint32_t round = round_.load(std::memory_order_relaxed) + 1;
    while (static_cast<int>(threads_.size()) < threads - 1) {
        const int index = static_cast<int>(threads_.size());
        threads_.emplace_back([this, index, round] { Serve(index, round - 1); });
    }
    task_ = task;
    context_ = context;
    done_.store(0, std::memory_order_relaxed);
    helpers_.store(threads - 1, std::memory_order_relaxed);
    for (int t = 0; t < threads; ++t) {
        const auto from = std::uint64_t(std::int64_t(pieces) * t / threads);
        const auto to = std::uint64_t(std::int64_t(pieces) * (t + 1) / threads);
        shares_[t].pieces.store((std::uint64_t{round} << 32) | (from << 16) | to, std::memory_order_release);
    }
    round_.store(round, std::memory_order_release);
    round_.notify_all();
    Work(0, round);
    for (int done = done_.load(std::memory_order_acquire); done != pieces; done = done_.load(std::memory_order_acquire))
        AwaitChange(done_, done);
}

// Thread `index` of the pool, started before task `seen` + 1 was handed
// out: waits for each task and takes part in it when it is among the
// helpers the task asked for.
void Workers::Serve(int index, std::uint32_t seen)
{
    for (;;) {
        AwaitChange(round_, seen);
        seen = round_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_relaxed))
            return;
        if (index < helpers_.load(std::memory_order_relaxed))
            Work(index + 1, seen);
    }
}
