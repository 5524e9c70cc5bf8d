// A few threads of the engine's own that share the work of one generation
// on a large board: the caller hands out parts, takes part 0 itself and
// returns when every part is done.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class Workers {
public:
    // A part of a task: called once for each part number 0..parts - 1.
    using Task = void (*)(void *context, int part);

    Workers() = default;
    Workers(const Workers &) = delete;
    Workers &operator=(const Workers &) = delete;
    ~Workers();

    // The pool every stepper shares. Its threads are started the first time
    // a task asks for them, so a program that never steps a large board
    // starts none.
    static Workers &Shared();

    // The processor's cores (hardware threads), at least 1.
    static int Cores();

    // Runs task(context, part) for every part from 0 to parts - 1, part 0
    // on the calling thread and each other one on a thread of the pool,
    // started when the pool has fewer than parts - 1. Returns when all are
    // done. Tasks from several threads run one after another.
    void Run(int parts, Task task, void *context);

    // Threads started so far.
    int Started();

private:
    void Serve(int part, std::uint64_t seen);

    std::mutex running_; // one task at a time, and the threads
    std::vector<std::jthread> threads_;
    // The task handed out, written before round_ counts it.
    Task task_ = nullptr;
    void *context_ = nullptr;
    int parts_ = 0;
    bool stopping_ = false;
    // Counts the tasks handed out; the threads wait for it to change.
    std::atomic<std::uint64_t> round_ = 0;
    // Threads that have not reported back on the task; the caller waits for 0.
    std::atomic<int> pending_ = 0;
};
