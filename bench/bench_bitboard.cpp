// The bit-parallel step and the generation history, for runs of many
// generations without the timer. Compare BitStep with StepGeneration in the
// same run: both start every generation from the same half-full board. The
// batch run's goal is ten times the speed of Debian's bgolly on the same
// board, measured by BgollyQuickLife when bgolly is installed; for
// isotropic rules, five times bgolly's on a 1024 x 1024 soup, measured by
// BgollyIsotropic.
#include "bench/boards.h"
#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "engine/history.h"
#include "engine/isotropic.h"
#include "engine/motion.h"
#include "tests/support/bgollycells.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

const RuleTable LifeBirth = {0, 0, 0, 1, 0, 0, 0, 0, 0};
const RuleTable LifeSurvive = {0, 0, 1, 1, 0, 0, 0, 0, 0};

void BM_BitStep(benchmark::State &state, Neighbourhood mode)
{
    const BitBoard start = ToBits(HalfFullBoard());
    const BitStepper stepper(LifeBirth, LifeSurvive, mode);
    BitBoard board;
    for (auto _ : state) {
        board = start;
        benchmark::DoNotOptimize(stepper.Step(board));
        benchmark::ClobberMemory();
    }
    state.counters["generations"] = benchmark::Counter(double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_BitStep, EightCell, EightCell);
BENCHMARK_CAPTURE(BM_BitStep, FourCell, FourCell);

// One board after another, as a batch run goes on: Seeds [/2] keeps a
// half-full board busy for good, and the step costs the same on any board.
// The second argument is the number of threads, 0 for every core.
void BM_BitStepRun(benchmark::State &state)
{
    BitBoard board = ToBits(HalfFullBoard(int(state.range(0)), int(state.range(0))));
    const BitStepper stepper({0, 0, 1, 0, 0, 0, 0, 0, 0}, RuleTable{}, EightCell, false, int(state.range(1)));
    std::uint64_t alive = 0;
    for (auto _ : state) {
        alive += stepper.Step(board).alive;
        benchmark::ClobberMemory();
    }
    state.counters["generations"] = benchmark::Counter(double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["alive"] = double(alive) / double(state.iterations());
}
BENCHMARK(BM_BitStepRun)->Args({60, 0})->Args({1024, 1})->Args({1024, 0})->Args({4096, 1})->Args({4096, 0})->UseRealTime();

// Two isotropic rules that keep a soup busy: B2-a/S12 and B3/S2-i34q,
// written out as sets of arrangements (engine/isotropic.h) with their
// names in Hensel's letters.
struct IsotropicRule {
    const char *name;
    ShapeSet birth;
    ShapeSet survive;
};
const std::array<IsotropicRule, 2> IsotropicRules = {{
    {"B2-a/S12", {0, 0, 0x37, 0, 0, 0, 0, 0, 0}, {0, 0x3, 0x3F, 0, 0, 0, 0, 0, 0}},
    {"B3/S2-i34q", {0, 0, 0, 0x3FF, 0, 0, 0, 0, 0}, {0, 0, 0x2F, 0x3FF, 0x80, 0, 0, 0, 0}},
}};

// The same run for an isotropic rule (the first argument picks it from
// IsotropicRules, then the side and the threads): a half-full board and
// the boards after it, bounded.
void BM_IsotropicStepRun(benchmark::State &state)
{
    const IsotropicRule &rule = IsotropicRules[std::size_t(state.range(0))];
    BitBoard board = ToBits(HalfFullBoard(int(state.range(1)), int(state.range(1))));
    const BitStepper stepper(TableOf(rule.birth, rule.survive), false, int(state.range(2)));
    std::uint64_t alive = 0;
    for (auto _ : state) {
        alive += stepper.Step(board).alive;
        benchmark::ClobberMemory();
    }
    state.SetLabel(rule.name);
    state.counters["generations"] = benchmark::Counter(double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["alive"] = double(alive) / double(state.iterations());
}
BENCHMARK(BM_IsotropicStepRun)
    ->Args({0, 1024, 1})->Args({0, 1024, 0})->Args({1, 1024, 1})->Args({1, 1024, 0})->UseRealTime();

// Boards that never repeat: a Seeds run from the half-full board.
std::vector<BitBoard> ChaoticBoards(int count)
{
    std::vector<BitBoard> boards;
    BitBoard board = ToBits(HalfFullBoard());
    const BitStepper stepper({0, 0, 1, 0, 0, 0, 0, 0, 0}, RuleTable{}, EightCell);
    for (int i = 0; i < count; ++i) {
        stepper.Step(board);
        boards.push_back(board);
    }
    return boards;
}

// Recording one board into a full history: the oldest is forgotten, the
// board hashed, its bucket searched and the board copied in.
void BM_HistoryRecord(benchmark::State &state)
{
    const std::vector<BitBoard> boards = ChaoticBoards(2 * GenerationHistory::Capacity);
    GenerationHistory history;
    for (const BitBoard &board : boards)
        history.Record(board, Statistics{});
    std::size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        found |= history.Record(boards[next], Statistics{});
        next = next + 1 == boards.size() ? 0 : next + 1;
    }
    if (found != 0)
        state.SkipWithError("a chaotic board was found again");
    state.counters["bytes"] = double(history.MemoryBytes());
}
BENCHMARK(BM_HistoryRecord);

// The same from a board in cells, as the timer's run would record it.
void BM_HistoryRecordGrid(benchmark::State &state)
{
    std::vector<Grid> boards;
    for (const BitBoard &board : ChaoticBoards(2 * GenerationHistory::Capacity))
        boards.push_back(FromBits(board));
    GenerationHistory history;
    for (const Grid &board : boards)
        history.Record(board, Statistics{});
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.Record(boards[next], Statistics{}));
        next = next + 1 == boards.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_HistoryRecordGrid);

// A batch run with period detection: one step and one record per generation.
void BM_BitStepAndRecord(benchmark::State &state)
{
    const int side = int(state.range(0));
    BitBoard board = ToBits(HalfFullBoard(side, side));
    const BitStepper stepper({0, 0, 1, 0, 0, 0, 0, 0, 0}, RuleTable{}, EightCell);
    GenerationHistory history(side, side);
    Statistics statistics{};
    for (auto _ : state) {
        const StepCounts counts = stepper.Step(board);
        statistics.births = WrappingAdd(statistics.births, counts.births);
        statistics.deaths = WrappingAdd(statistics.deaths, counts.deaths);
        statistics.steps = WrappingAdd(statistics.steps, 1);
        benchmark::DoNotOptimize(history.Record(board, statistics));
    }
    state.counters["generations"] = benchmark::Counter(double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BitStepAndRecord)->Arg(60)->Arg(1024)->Arg(4096);

// The search for moving patterns, which the window runs on every generation,
// against the step it follows: a Life soup on a bounded board stepped and
// recorded, the soup filling the board (its cells on the edges: the search
// looks no further) or a square of a quarter of the side in the middle (the
// search frames, hashes and keeps its cells every generation). Compare with
// BM_BitStepRun at the same size.
void BM_StepAndMotionSearch(benchmark::State &state)
{
    const int side = int(state.range(0));
    const bool middle = state.range(1) != 0;
    Grid grid(side, side);
    if (middle) {
        const Grid soup = HalfFullBoard(side / 4, side / 4);
        for (int x = 0; x < side / 4; ++x)
            for (int y = 0; y < side / 4; ++y)
                grid[grid.Index(x + side * 3 / 8, y + side * 3 / 8)] = soup[soup.Index(x, y)];
    } else {
        grid = HalfFullBoard(side, side);
    }
    BitBoard board = ToBits(grid);
    const BitStepper stepper(LifeBirth, LifeSurvive, EightCell);
    MotionSearch search(side, side, false, true);
    for (auto _ : state) {
        const StepCounts counts = stepper.Step(board);
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(search.Record(board));
    }
    state.counters["generations"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepAndMotionSearch)
    ->Args({60, 0})
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Args({4096, 0})
    ->Args({4096, 1})
    ->UseRealTime();

using Clock = std::chrono::steady_clock;

// Seeds [/2] from the half-full board, as a pattern file bgolly reads: the
// extended run-length format, on a bounded 60 x 60 plane ("P60,60") so that
// cells beyond the edges stay dead as they do here.
std::string SeedsSoupRle()
{
    const BitBoard board = ToBits(HalfFullBoard());
    std::string text = "x = 60, y = 60, rule = B2/S:P60,60\n";
    for (int y = 0; y < BoardSize; ++y) {
        for (int x = 0; x < BoardSize; ++x)
            text += board.Get(x, y) ? 'o' : 'b';
        text += y + 1 < BoardSize ? "$\n" : "!\n";
    }
    return text;
}

// Seconds for one bgolly run of `generations` generations, or a negative
// number when it fails.
double BgollySeconds(const std::string &pattern, int generations)
{
    const std::string command = "bgolly -q -q -a QuickLife -m " + std::to_string(generations) + " '"
        + pattern + "' >/dev/null 2>&1";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The time per generation of bgolly's QuickLife on the board BitStepRun
// runs, from the difference of a long and a one-generation run, so that
// starting the process is left out. "ratio" is that time over BitStepper's
// for the same generations, measured just before.
void BM_BgollyQuickLife(benchmark::State &state)
{
    constexpr int Generations = 20000;
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "tessaly-bench-XXXXXX").string();
    if (error || !::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string pattern = folder + "/seeds.rle";
    std::ofstream(pattern) << SeedsSoupRle();

    double bitSeconds = 1e9;
    const BitStepper stepper({0, 0, 1, 0, 0, 0, 0, 0, 0}, RuleTable{}, EightCell);
    for (int round = 0; round < 5; ++round) {
        BitBoard board = ToBits(HalfFullBoard());
        const auto start = Clock::now();
        for (int i = 0; i < Generations; ++i)
            stepper.Step(board);
        benchmark::DoNotOptimize(board);
        bitSeconds = std::min(bitSeconds, std::chrono::duration<double>(Clock::now() - start).count());
    }

    for (auto _ : state) {
        const double once = BgollySeconds(pattern, 1);
        const double all = BgollySeconds(pattern, Generations + 1);
        if (once < 0 || all < 0) {
            state.SkipWithError("bgolly failed");
            break;
        }
        const double perGeneration = std::max(all - once, 0.0) / Generations;
        state.SetIterationTime(perGeneration);
        state.counters["ratio"] = perGeneration / (bitSeconds / Generations);
    }
    std::filesystem::remove_all(folder, error);
}

// The soup of BM_IsotropicStepRun as bgolly reads it, on a bounded plane
// (":P") or a torus (":T") of its size.
std::string IsotropicSoupRle(const IsotropicRule &rule, int side, bool wrap)
{
    const BitBoard board = ToBits(HalfFullBoard(side, side));
    std::string text = "x = " + std::to_string(side) + ", y = " + std::to_string(side) + ", rule = " + rule.name
        + (wrap ? ":T" : ":P") + std::to_string(side) + "," + std::to_string(side) + "\n";
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            text += board.Get(x, y) ? 'o' : 'b';
        text += y + 1 < side ? "$\n" : "!\n";
    }
    return text;
}


// An isotropic rule (first argument) on a 1024 x 1024 soup, bounded or a
// torus (second), for 2000 generations: bgolly's QuickLife, its start-up
// (a run of no generations) taken off, against BitStepper on one thread
// and on every core, each the best of three runs; both must end on the
// same board. The time is bgolly's per generation; the counters are the
// generations per second of each and BitStepper's over bgolly's.
void BM_BgollyIsotropic(benchmark::State &state)
{
    constexpr int Generations = 2000;
    constexpr int Side = 1024;
    const IsotropicRule &rule = IsotropicRules[std::size_t(state.range(0))];
    const bool wrap = state.range(1) != 0;
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "tessaly-bench-XXXXXX").string();
    if (error || !::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string pattern = folder + "/soup.rle";
    std::ofstream(pattern) << IsotropicSoupRle(rule, Side, wrap);

    const NeighbourhoodTable table = TableOf(rule.birth, rule.survive);
    const auto oursSeconds = [&](int threads, BitBoard &board) {
        const BitStepper stepper(table, wrap, threads);
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            board = ToBits(HalfFullBoard(Side, Side));
            const auto start = Clock::now();
            for (int i = 0; i < Generations; ++i)
                stepper.Step(board);
            benchmark::DoNotOptimize(board);
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        return best;
    };
    BitBoard board;
    const double one = oursSeconds(1, board);
    const double all = oursSeconds(0, board);

    for (auto _ : state) {
        double start = 1e9, run = 1e9;
        for (int round = 0; round < 3; ++round) {
            start = std::min(start, BgollySeconds(pattern, 0));
            run = std::min(run, BgollySeconds(pattern, Generations));
        }
        const std::string last = folder + "/last.rle";
        const std::string command = "bgolly -q -q -a QuickLife -m " + std::to_string(Generations) + " -o '" + last
            + "' '" + pattern + "' >/dev/null 2>&1";
        if (start < 0 || run < 0 || std::system(command.c_str()) != 0) {
            state.SkipWithError("bgolly failed");
            break;
        }
        if (LiveCellsOfFile(last) != LiveCells(board)) {
            state.SkipWithError("bgolly ends on another board");
            break;
        }
        const double bgolly = std::max(run - start, 1e-9);
        state.SetIterationTime(bgolly / Generations);
        state.counters["bgolly"] = Generations / bgolly;
        state.counters["one thread"] = Generations / one;
        state.counters["every core"] = Generations / all;
        state.counters["ratio one"] = bgolly / one;
        state.counters["ratio every"] = bgolly / all;
    }
    state.SetLabel(std::string(rule.name) + (wrap ? " torus" : " bounded"));
    std::filesystem::remove_all(folder, error);
}

// Only where bgolly is installed (Debian's golly package).
const bool bgollyRegistered = std::system("command -v bgolly >/dev/null 2>&1") == 0
    && benchmark::RegisterBenchmark("BM_BgollyQuickLife", BM_BgollyQuickLife)
           ->UseManualTime()
           ->Iterations(1)
    && benchmark::RegisterBenchmark("BM_BgollyIsotropic", BM_BgollyIsotropic)
           ->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
           ->UseManualTime()
           ->Iterations(1);

} // namespace
