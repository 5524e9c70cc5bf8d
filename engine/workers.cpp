#include "engine/workers.h"

#include <algorithm>

Workers::~Workers()
{
    // Each thread is asked to stop and is joined as the vector goes; wake_
    // is a condition_variable_any, so a stop request wakes a waiting thread.
    std::lock_guard lock(mutex_);
    for (std::jthread &thread : threads_)
        thread.request_stop();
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
    std::lock_guard lock(mutex_);
    return static_cast<int>(threads_.size());
}

void Workers::Run(int parts, Task task, void *context)
{
    if (parts <= 1) {
        task(context, 0);
        return;
    }
    std::lock_guard running(running_);
    {
        std::lock_guard lock(mutex_);
        while (static_cast<int>(threads_.size()) < parts - 1) {
            const int part = static_cast<int>(threads_.size()) + 1;
            threads_.emplace_back([this, part](std::stop_token stop) { Serve(stop, part); });
        }
        task_ = task;
        context_ = context;
        parts_ = parts;
        pending_ = parts - 1;
        ++round_;
    }
    wake_.notify_all();
    task(context, 0);
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return pending_ == 0; });
}

// Thread `part` of the pool: waits, blocked, for a task with that part,
// runs it and reports it done.
void Workers::Serve(std::stop_token stop, int part)
{
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!wake_.wait(lock, stop, [&] { return round_ != seen; }))
            return;
        seen = round_;
        if (part >= parts_)
            continue;
        const Task task = task_;
        void *const context = context_;
        lock.unlock();
        task(context, part);
        lock.lock();
        if (--pending_ == 0)
            finished_.notify_one();
    }
}
