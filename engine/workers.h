// A few threads of the engine's own that share the work of one generation
// on a large board: the work is cut into pieces, each thread taking part
// (the calling thread and some of the pool's) is given a run of them, the
// same run for the same thread from one task to the next, so that each
// keeps working on the memory it worked on last; a thread done with its
// own takes the others' pieces one at a time until none is left, and the
// call returns when every piece is done.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class Workers {
public:
    // One piece of a task, called once for each piece number, with the
    // number of the thread doing it (0 for the calling thread, below the
    // threads asked for): pieces done by the same thread never run at once.
    using Task = void (*)(void *context, int piece, int thread);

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

    static constexpr int MaxPieces = 0xFFFF;
    static constexpr int MaxThreads = 256;

    // Runs task(context, piece, thread) for every piece from 0 to pieces - 1 (at
    // most MaxPieces) on `threads` threads (at most MaxThreads): the
    // calling thread and threads - 1 of the pool's, started when the pool
    // has fewer. Thread t (0 for the caller) is given the pieces from
    // pieces * t / threads on; a thread takes the next piece of its own run
    // as soon as it is done with one, then the next piece left of another
    // thread's run, so a thread that the system runs late only takes fewer
    // pieces. Returns when every piece is done. Tasks from several threads
    // run one after another.
    void Run(int threads, int pieces, Task task, void *context);

    // Threads started so far.
    int Started();

private:
    void Serve(int index, std::uint32_t seen);
    // Takes the next piece of run `share` of task `round`, or returns -1
    // when none is left or the round is over.
    int Take(int share, std::uint32_t round);
    // Thread `self` takes and does pieces of task `round`, its own first,
    // until none is left.
    void Work(int self, std::uint32_t round);

    std::mutex running_; // one task at a time, and the threads
    std::vector<std::jthread> threads_;
    // The task, written before round_ counts it and read only by a thread
    // that took one of its pieces, so never while the next is written.
    Task task_ = nullptr;
    void *context_ = nullptr;
    // Counts the tasks handed out; the threads wait for it to change.
    std::atomic<std::uint32_t> round_ = 0;
    // Pool threads with an index below this many take part.
    std::atomic<int> helpers_ = 0;
    // Each thread's run of pieces: the round in the high 32 bits, the next
    // piece in the next 16 and the end of the run in the low 16. Each on a
    // cache line of its own.
    struct alignas(64) Share {
        std::atomic<std::uint64_t> pieces = 0;
    };
    Share shares_[MaxThreads];
    // The pieces of the current round done so far.
    std::atomic<int> done_ = 0;
    std::atomic<bool> stopping_ = false;
};
