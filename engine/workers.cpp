#include "engine/workers.h"

#include <algorithm>
#include <chrono>

namespace {

// How long a thread keeps looking for the next task, or the caller for the
// end of one, before it blocks. Generations come one after another a few
// tens of microseconds apart on the boards split among threads; a thread
// that blocked in between would be woken late on every generation (a
// virtual machine's idle processor takes as long again to wake). So each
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

} // namespace

Workers::~Workers()
{
    {
        std::lock_guard lock(running_);
        stopping_ = true;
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

void Workers::Run(int parts, Task task, void *context)
{
    if (parts <= 1) {
        task(context, 0);
        return;
    }
    std::lock_guard running(running_);
    const std::uint64_t round = round_.load(std::memory_order_relaxed);
    while (static_cast<int>(threads_.size()) < parts - 1) {
        const int part = static_cast<int>(threads_.size()) + 1;
        threads_.emplace_back([this, part, round] { Serve(part, round); });
    }
    task_ = task;
    context_ = context;
    parts_ = parts;
    // Every thread reports back, with a part or without, so that none still
    // reads the task when the next one is written.
    pending_.store(static_cast<int>(threads_.size()), std::memory_order_relaxed);
    round_.fetch_add(1, std::memory_order_release);
    round_.notify_all();
    task(context, 0);
    for (int left = pending_.load(std::memory_order_acquire); left != 0;
         left = pending_.load(std::memory_order_acquire))
        AwaitChange(pending_, left);
}

// Thread `part` of the pool, started before task number `seen` + 1 was
// handed out: waits for each task, runs its part if it has one, and reports
// back.
void Workers::Serve(int part, std::uint64_t seen)
{
    for (;;) {
        AwaitChange(round_, seen);
        seen = round_.load(std::memory_order_acquire);
        if (stopping_)
            return;
        if (part < parts_)
            task_(context_, part);
        if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            pending_.notify_one();
    }
}
