#include "engine/series.h"

#include <algorithm>
#include <charconv>

void AppendCsvRow(std::string &text, const PopulationRow &row)
{
    // Up to 20 digits per number, and its separator.
    char line[5 * 21];
    char *end = line;
    const auto put = [&](std::uint64_t value, char after) {
        end = std::to_chars(end, end + 20, value).ptr;
        *end++ = after;
    };
    put(row.generation, ',');
    put(row.alive, ',');
    put(row.births, ',');
    put(row.deaths, ',');
    put(row.changes, '\n');
    text.append(line, end);
}

void PopulationSeries::Clear()
{
    first_ = 0;
    size_ = 0;
}

void PopulationSeries::Push(const PopulationRow &row)
{
    if (size_ < Capacity) {
        const std::size_t slot = (first_ + size_) % Capacity;
        if (slot == rows_.size()) {
            // Grown in steps up to Capacity, never past it.
            if (rows_.size() == rows_.capacity())
                rows_.reserve(std::min(Capacity, std::max<std::size_t>(256, 2 * rows_.size())));
            rows_.push_back(row);
        }
        else
            rows_[slot] = row;
        ++size_;
    } else {
        rows_[first_] = row;
        first_ = (first_ + 1) % Capacity;
    }
}

bool PopulationSeries::Follow(const Statistics &statistics)
{
    // The counters wrap modulo 2^32, and so do the differences taken here.
    const auto generation = std::uint64_t{static_cast<std::uint32_t>(statistics.steps)};
    const auto births = static_cast<std::uint32_t>(statistics.births);
    const auto deaths = static_cast<std::uint32_t>(statistics.deaths);
    const std::uint32_t alive = statistics.alive;

    bool changed = true;
    if (!Empty() && generation == Newest().generation + 1) {
        const std::uint32_t born = births - births_;
        const std::uint32_t died = deaths - deaths_;
        Push({generation, alive, born, died, born + died});
    } else if (!Empty() && generation >= At(0).generation && generation <= Newest().generation) {
        const std::size_t keep = std::size_t(generation - At(0).generation) + 1;
        PopulationRow &row = rows_[(first_ + keep - 1) % Capacity];
        changed = keep != size_ || row.alive != alive;
        size_ = keep;
        row.alive = alive;
    } else {
        Clear();
        Push({generation, alive, 0, 0, 0});
    }
    births_ = births;
    deaths_ = deaths;
    return changed;
}

std::string PopulationSeries::Csv() const
{
    std::string text = PopulationCsvHeader;
    // A row takes at most about 40 bytes on a 60 x 60 board.
    text.reserve(text.size() + size_ * 40);
    for (std::size_t i = 0; i < size_; ++i)
        AppendCsvRow(text, At(i));
    return text;
}
