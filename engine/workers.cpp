#include "engine/workers.h"

#include <algorithm>
#include <chrono>

namespace {

// How long a thread keeps looking for the next task, or the caller for the
// last pieces of one, before it blocks. Generations come one after another
// a few tens of microseconds apart on the boards split among threads; a
// thread that blocked in between would be woken late on every generation
// (a virtual machine's idle processor takes as long again to wake). So each
// wait looks for a change for up to this long, yielding the processor to
// any other work all the while, then blocks in std::atomic::wait: a pool
// that has nothing to do holds no processor.
constexpr auto Patience = std::chrono::microseconds(200);

// Waits until `value` is no longer `old`.
template <typename T>
void AwaitChange(const std::atomic<T> &value, T old)
{
    const auto until = std::chrono::steady_clock::now() + Patience;
    while (value.load(std::memory_order_acquire) == old) {
        if (std::chrono::steady_clock::now() > until) {
            value.wait(old, std::memory_order_acquire);
            return;
        }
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

int Workers::Take(std::uint32_t round)
{
    std::uint64_t state = pieces_.load(std::memory_order_acquire);
    for (;;) {
        const std::uint64_t next = (state >> 16) & PieceMask;
        if (state >> 32 != round || next == (state & PieceMask))
            return -1;
        if (pieces_.compare_exchange_weak(state, state + (std::uint64_t{1} << 16), std::memory_order_acq_rel))
            return static_cast<int>(next);
    }
}

// Takes and does pieces of task `round` until none is left.
void Workers::Work(std::uint32_t round)
{
    for (int piece = Take(round); piece >= 0; piece = Take(round)) {
        task_(context_, piece);
        done_.fetch_add(1, std::memory_order_acq_rel);
        done_.notify_one(); // the caller may be blocked waiting for it
    }
}

void Workers::Run(int threads, int pieces, Task task, void *context)
{
    pieces = std::clamp(pieces, 0, MaxPieces);
    if (threads <= 1 || pieces <= 1) {
        for (int piece = 0; piece < pieces; ++piece)
            task(context, piece);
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
    pieces_.store((std::uint64_t{round} << 32) | std::uint64_t(pieces), std::memory_order_release);
    round_.store(round, std::memory_order_release);
    round_.notify_all();
    Work(round);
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
            Work(seen);
    }
}
