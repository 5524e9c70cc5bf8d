// The program without windows (TESSALY_PROGRAM --headless) against Debian's
// bgolly 3.3 (QuickLife) on the same pattern file: Seeds [B2/S] from the
// half-full board, a soup that stays chaotic, on a bounded 60 x 60 plane
// (":P60,60", which Tessaly's rule reader accepts and bgolly needs so that
// cells beyond the edges stay dead). Each program runs the same number of
// generations; a one-generation run of each is taken off, so that starting
// the process does not count, and each figure is the processor time of the
// best of three runs. The goal: at least 10 times bgolly's
// generations per second. Both programs must end on the same board, and
// that board must be the one BitStepper gives.
#include "bench/boards.h"
#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "patterns/fileerror.h"
#include "patterns/formats.h"
#include "patterns/rule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <system_error>

namespace {

constexpr int Generations = 200000;
constexpr int Rounds = 3;

const Rule Seeds{{0, 0, 1, 0, 0, 0, 0, 0, 0}, {}, EightCell};

// The soup as RLE with the bounded plane in its rule.
std::string SoupRle()
{
    std::string text = EncodeRle(HalfFullBoard(), Seeds, "Seeds soup");
    const std::string rule = "rule = " + RuleText(Seeds);
    text.insert(text.find(rule) + rule.size(), ":P60,60");
    return text;
}

double CpuSeconds(const rusage &usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The processor time (user and system) of one run of a shell command and
// of the processes it started, or a negative number when it fails. Time
// rather than the clock on the wall, so that other work on a shared machine
// does not count.
double Seconds(const std::string &command)
{
    rusage before{};
    rusage after{};
    ::getrusage(RUSAGE_CHILDREN, &before);
    if (std::system(command.c_str()) != 0)
        return -1;
    ::getrusage(RUSAGE_CHILDREN, &after);
    return CpuSeconds(after) - CpuSeconds(before);
}

// The shortest of a few runs of `command(generations)`.
template <typename Command>
double BestSeconds(const Command &command, int generations)
{
    double best = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        const double seconds = Seconds(command(generations));
        if (seconds < 0)
            return -1;
        best = std::min(best, seconds);
    }
    return best;
}

// Seconds per generation: a long run less a one-generation run.
template <typename Command>
double PerGeneration(const Command &command)
{
    const double once = BestSeconds(command, 1);
    const double all = BestSeconds(command, Generations + 1);
    if (once < 0 || all < 0)
        return -1;
    return std::max(all - once, 1e-9) / Generations;
}

std::string Quoted(const std::string &text)
{
    return "'" + text + "'";
}

void BM_HeadlessAgainstBgolly(benchmark::State &state)
{
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "tessaly-bench-XXXXXX").string();
    if (error || !::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string soup = folder + "/soup.rle";
    std::ofstream(soup) << SoupRle();

    const auto tessaly = [&](int generations) {
        return Quoted(TESSALY_PROGRAM) + " --headless --generations " + std::to_string(generations) + " "
            + Quoted(soup) + " >/dev/null";
    };
    const auto bgolly = [&](int generations) {
        return "bgolly -q -q -a QuickLife -m " + std::to_string(generations) + " " + Quoted(soup)
            + " >/dev/null 2>&1";
    };

    for (auto _ : state) {
        // The last boards, compared with BitStepper's before any timing.
        const std::string ours = folder + "/tessaly.rle";
        const std::string theirs = folder + "/bgolly.rle";
        if (std::system((tessaly(Generations) + " --output " + Quoted(ours)).c_str()) != 0
            || std::system(("bgolly -q -q -a QuickLife -m " + std::to_string(Generations) + " -o " + Quoted(theirs)
                            + " " + Quoted(soup) + " >/dev/null 2>&1")
                               .c_str())
                != 0) {
            state.SkipWithError("a program failed");
            break;
        }
        BitBoard expected = ToBits(HalfFullBoard());
        const BitStepper stepper(Seeds.birth, Seeds.survive, Seeds.neighbourhood);
        for (int i = 0; i < Generations; ++i)
            stepper.Step(expected);
        try {
            if (ToBits(ReadPatternAny(ours).grid) != expected || ToBits(ReadPatternAny(theirs).grid) != expected) {
                state.SkipWithError("the last boards differ");
                break;
            }
        } catch (const FileError &failure) {
            state.SkipWithError(failure.what());
            break;
        }

        const double ourTime = PerGeneration(tessaly);
        const double theirTime = PerGeneration(bgolly);
        if (ourTime < 0 || theirTime < 0) {
            state.SkipWithError("a program failed");
            break;
        }
        state.SetIterationTime(ourTime);
        state.counters["tessaly_per_s"] = 1 / ourTime;
        state.counters["bgolly_per_s"] = 1 / theirTime;
        state.counters["ratio"] = theirTime / ourTime;
        state.counters["generations"] = Generations;
    }
    std::filesystem::remove_all(folder, error);
}

// Only where bgolly is installed (Debian's golly package).
const bool registered = std::system("command -v bgolly >/dev/null 2>&1") == 0
    && benchmark::RegisterBenchmark("BM_HeadlessAgainstBgolly", BM_HeadlessAgainstBgolly)
           ->UseManualTime()
           ->Iterations(1);

} // namespace
