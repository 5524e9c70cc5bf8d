// Time per operation of the automaton and of the pattern files. The run loop
// computes one generation per timer tick, 50 ms apart at the fastest, so the
// step's figure is the one that matters while a run goes on; the file
// operations run once per menu command.
#include "bench/boards.h"
#include "engine/boardstate.h"
#include "engine/edits.h"
#include "engine/random.h"
#include "engine/step.h"
#include "patterns/animation.h"
#include "patterns/patternfile.h"
#include "patterns/rule.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace {

Grid GliderBoard()
{
    Grid grid{};
    for (const auto &[x, y] : {std::pair{6, 3}, {7, 4}, {5, 5}, {6, 5}, {7, 5}})
        grid[CellIndex(x, y)] = 1;
    return grid;
}

// A new folder under the system's temporary folder (TMPDIR), removed with
// everything in it at the end of the benchmark.
class TempFolder {
public:
    TempFolder()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string name = (error ? std::filesystem::path("/tmp") : base) / "tessaly-bench-XXXXXX";
        if (::mkdtemp(name.data()))
            path_ = name;
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    bool Made() const { return !path_.empty(); }
    std::string File(const char *name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void BM_StepGeneration(benchmark::State &state, Neighbourhood mode)
{
    const Grid start = HalfFullBoard();
    BoardState board{};
    ApplyStartupDefaults(board); // "Game of life [23/3]"
    board.neighbourhood = mode;
    ResetStatistics(board);
    for (auto _ : state) {
        // Every generation starts from the half-full board again, since a
        // board left to run thins out; the 3600-byte copy is in the figure.
        board.current = start;
        StepGeneration(board);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_StepGeneration, EightCell, EightCell);
BENCHMARK_CAPTURE(BM_StepGeneration, FourCell, FourCell);

void BM_RandomFill(benchmark::State &state)
{
    BoardState board{};
    RandomSource random;
    for (auto _ : state) {
        ClearGrid(board); // so that every fill starts from an empty board
        RandomFill(board, random);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RandomFill);

// The pattern editor's operations on a 4096 x 4096 soup, the largest board,
// with a selection of 1000 x 1000 cells in the middle: each runs once per
// command, so well under a second is what matters. A turn of the square
// selection lands on the same cells, so every turn starts from the board
// the last one left; the pastes put a 1000 x 1000 soup over the selection
// and across the torus's corner.
enum class Edit { Rotate, PasteCopy, PasteXor, Move, Flip, LiveBounds, ClearOutside, FillRandomly };

void BM_EditCells(benchmark::State &state, Edit edit)
{
    Grid board = HalfFullBoard(4096, 4096);
    const CellRect area{1548, 1548, 1000, 1000};
    const Grid pattern = HalfFullBoard(1000, 1000);
    Grid lonely(4096, 4096); // one live cell, in the bottom right corner
    lonely[lonely.Index(4095, 4095)] = 1;
    RandomSource random;
    for (auto _ : state) {
        switch (edit) {
        case Edit::Rotate:
            benchmark::DoNotOptimize(RotateCells(board, area, true, false));
            break;
        case Edit::PasteCopy:
            PasteCells(board, pattern, area.x, area.y, PasteMode::Copy, false);
            break;
        case Edit::PasteXor:
            PasteCells(board, pattern, 3596, 3596, PasteMode::Xor, true); // across the corner
            break;
        case Edit::Move:
            // Back and forth, so that the selection keeps its cells.
            MoveCells(board, area, 300, 200, true);
            MoveCells(board, CellRect{area.x + 300, area.y + 200, 1000, 1000}, -300, -200, true);
            break;
        case Edit::Flip:
            FlipCells(board, area, true);
            break;
        case Edit::LiveBounds:
            // Every column read to its end.
            benchmark::DoNotOptimize(LiveBounds(lonely));
            break;
        case Edit::ClearOutside:
            // As much work on a board already cleared outside the area.
            ClearOutside(board, area);
            break;
        case Edit::FillRandomly:
            FillRandomly(board, area, 50, random);
            break;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_EditCells, RotateCells, Edit::Rotate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditCells, PasteCellsCopy, Edit::PasteCopy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditCells, PasteCellsXorWrapping, Edit::PasteXor)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditCells, MoveCellsThereAndBack, Edit::Move)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditCells, FlipCells, Edit::Flip)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditCells, LiveBounds, Edit::LiveBounds)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditCells, ClearOutside, Edit::ClearOutside)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditCells, FillRandomly, Edit::FillRandomly)->Unit(benchmark::kMillisecond);

// Reading a full 3720-byte file: open, read, parse, close.
void BM_ReadPattern(benchmark::State &state)
{
    TempFolder folder;
    if (!folder.Made()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder.File("glider.life");
    std::ofstream(path, std::ios::binary) << EncodePattern(GliderBoard());
    if (std::filesystem::file_size(path) != PatternFileSize) {
        state.SkipWithError("the pattern file was not written");
        return;
    }
    BoardState board{};
    try {
        for (auto _ : state) {
            ReadPattern(board, path);
            benchmark::ClobberMemory();
        }
    } catch (const FileError &error) {
        state.SkipWithError(error.what());
        return;
    }
    if (board.current != GliderBoard())
        state.SkipWithError("the board read is not the one written");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PatternFileSize));
}
BENCHMARK(BM_ReadPattern);

// The reader's parsing alone, on the same 3720 bytes in memory.
void BM_ParsePattern(benchmark::State &state)
{
    const std::string bytes = EncodePattern(GliderBoard());
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.data());
    for (auto _ : state) {
        PatternParser parser;
        parser.Feed(data, bytes.size());
        benchmark::DoNotOptimize(parser.Finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParsePattern);

// Saving the board as the menu command does: a temporary file beside the
// target, written, flushed to the disk with fsync, closed and renamed over
// the target. The fsync dominates, and depends on the file system that
// holds TMPDIR.
void BM_WritePattern(benchmark::State &state)
{
    TempFolder folder;
    if (!folder.Made()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder.File("glider.life");
    BoardState board{};
    board.current = GliderBoard();
    try {
        for (auto _ : state)
            WritePattern(board, path);
    } catch (const FileError &error) {
        state.SkipWithError(error.what());
        return;
    }
    if (std::filesystem::file_size(path) != PatternFileSize)
        state.SkipWithError("the file written does not have 3720 bytes");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PatternFileSize));
}
BENCHMARK(BM_WritePattern)->UseRealTime();

// The writer's encoding alone: the file's bytes in memory, no file.
void BM_EncodePattern(benchmark::State &state)
{
    const Grid grid = HalfFullBoard();
    for (auto _ : state) {
        std::string bytes = EncodePattern(grid);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PatternFileSize));
}
BENCHMARK(BM_EncodePattern);

// The animated GIF of a run, as File → "Export animation..." and --gif write
// it: 100 frames (generations 0 to 99) of a half-full 1024 x 1024 soup at 1
// pixel a cell, and of a glider on the start-up board at 10 pixels a cell;
// the file's size as a counter.
void BM_EncodeAnimation(benchmark::State &state, int side, int pixels)
{
    const BitBoard start = ToBits(side == BoardSize ? GliderBoard() : HalfFullBoard(side, side));
    BoardState life{};
    ApplyStartupDefaults(life);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::optional<std::string> file
            = EncodeRunAnimation(start, RuleOf(life), false, 99, 1, AnimationSettings{pixels, 20, true});
        bytes = file->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["kilobytes"] = double(bytes) / 1024;
}
BENCHMARK_CAPTURE(BM_EncodeAnimation, Soup1024At1Pixel, 1024, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EncodeAnimation, Glider60At10Pixels, BoardSize, 10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
