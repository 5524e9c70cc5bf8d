// A few threads of the engine's own that share the work of one generation
// on a large board: the work is cut into pieces, the calling thread and the
// pool's threads take pieces one at a time until none is left, and the call
// returns when every piece is done.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class Workers {
public:
    // One piece of a task, called once for each piece number.
    using Task = void (*)(void *context, int piece);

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

    // Runs task(context, piece) for every piece from 0 to pieces - 1 (at
    // most MaxPieces) on `threads` threads: the calling thread and
    // threads - 1 of the pool's, started when the pool has fewer. A thread
    // takes the next piece left as soon as it is done with one, so a thread
    // that the system runs late only takes fewer pieces. Returns when every
    // piece is done. Tasks from several threads run one after another.
    void Run(int threads, int pieces, Task task, void *context);

    // Threads started so far.
    int Started();

private:
    void Serve(int index, std::uint32_t seen);
    // Takes the next piece of task `round`, or returns -1 when none is left
    // or the round is over.
    int Take(std::uint32_t round);
    void Work(std::uint32_t round);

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
    // The round in the high 32 bits, the next piece in the next 16 and the
    // number of pieces in the low 16.
    std::atomic<std::uint64_t> pieces_ = 0;
    // The pieces of the current round done so far.
    std::atomic<int> done_ = 0;
    std::atomic<bool> stopping_ = false;
};
