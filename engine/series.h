// The population of a run, generation by generation: the cells alive, born
// and dead, and as CSV text.
#pragma once

#include "engine/boardstate.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One generation. births, deaths and changes are those of the step that led
// to it (changes = births + deaths); all 0 for the first generation known.
struct PopulationRow {
    std::uint64_t generation = 0;
    std::uint32_t alive = 0;
    std::uint32_t births = 0;
    std::uint32_t deaths = 0;
    std::uint32_t changes = 0;
};

// The CSV header line, with its line feed.
constexpr const char *PopulationCsvHeader = "generation,alive,births,deaths,changes\n";

// Appends the row's CSV line: "generation,alive,births,deaths,changes\n" in
// decimal digits.
void AppendCsvRow(std::string &text, const PopulationRow &row);

// The latest generations of a run, up to Capacity of them: once full, each
// new generation drops the oldest and the others keep their numbers, so the
// series then starts at a generation above 0. Memory grows with the rows
// (24 bytes each), about 240 KB when full.
class PopulationSeries {
public:
    static constexpr std::size_t Capacity = 10000;

    // Forgets every generation.
    void Clear();

    // Keeps the series in step with the statistics of the board shown, and
    // returns whether a row changed. The generation is statistics.steps:
    // - the next one after the newest: a new row, births and deaths being
    //   what the counters grew by since the newest;
    // - one still held: the rows after it go (a reset to generation 0, a step
    //   back) and its cell count follows the board (cells drawn or loaded
    //   before the first generation, or drawn while paused);
    // - any other (an empty series, an undo to a run no longer held): the
    //   series starts afresh at it.
    bool Follow(const Statistics &statistics);

    bool Empty() const { return size_ == 0; }
    std::size_t Size() const { return size_; }
    // Calls visit(row) for every row held, oldest first. The rows hold
    // consecutive generations.
    template <typename Visit>
    void ForEach(Visit &&visit) const
    {
        const std::size_t end = first_ + size_;
        for (std::size_t i = first_; i < std::min(end, Capacity); ++i)
            visit(rows_[i]);
        for (std::size_t i = 0; i + Capacity < end; ++i)
            visit(rows_[i]);
    }

    // Row i, 0 being the oldest held.
    const PopulationRow &At(std::size_t i) const { return rows_[(first_ + i) % Capacity]; }
    const PopulationRow &Newest() const { return At(size_ - 1); }

    // The header and every row held, oldest first.
    std::string Csv() const;

private:
    void Push(const PopulationRow &row);

    std::vector<PopulationRow> rows_; // a ring once it holds Capacity rows
    std::size_t first_ = 0;           // the slot of the oldest row
    std::size_t size_ = 0;
    // The running counters of the newest row, to tell the next row's births
    // and deaths.
    std::uint32_t births_ = 0;
    std::uint32_t deaths_ = 0;
};
