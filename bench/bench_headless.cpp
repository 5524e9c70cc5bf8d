// The program without windows (TESSALY_PROGRAM --headless) against Debian's
// bgolly 3.3 (QuickLife) on the same pattern file, one case after another
// in one run: a soup at half density on a bounded plane (":Pw,h", which
// Tessaly's rule reader and bgolly both take: cells beyond the edges stay
// dead). Seeds [B2/S] keeps every cell busy for good; Life [B3/S23] settles
// in places, which QuickLife skips. Each program runs the same number of
// generations; a one-generation run of each is taken off, so that starting
// the process and reading the file do not count, and each figure is the
// best of three runs. Tessaly runs twice, with --threads 1 and with every
// core, so the figures are times on the clock rather than processor time;
// the three programs take turns, so that other work on a shared machine
// weighs on each alike. All end on the board that BitStepper gives.
#include "bench/boards.h"
#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "patterns/fileerror.h"
#include "patterns/formats.h"
#include "patterns/rule.h"
#include "tests/support/bgollycells.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr int Rounds = 3;

const Rule Seeds{{0, 0, 1, 0, 0, 0, 0, 0, 0}, {}, EightCell};
const Rule Life{{0, 0, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 0, 0}, EightCell};

struct Case {
    Rule rule;
    int side;        // a square board
    int generations; // enough for the run to outweigh start-up many times
    bool wrap = false;
};

// The soup, a square of `side` cells: RLE with the bounded plane in its
// rule (the header of any board but the bounded 60 x 60 has it; that one
// gets it here, for bgolly).
std::string SoupRle(const Case &soup)
{
    const Grid board = HalfFullBoard(soup.side, soup.side);
    std::string text = EncodeRle(board, soup.rule, "soup", soup.wrap);
    if (soup.side == BoardSize && !soup.wrap) {
        const std::string rule = "rule = " + RuleText(soup.rule);
        text.insert(text.find(rule) + rule.size(), ":P60,60");
    }
    return text;
}

// The time on the clock of one run of a shell command, or a negative number
// when it fails.
double Seconds(const std::string &command)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds per generation of each command: the best of a few long runs less
// the best of a few one-generation runs, the commands taking turns.
template <typename Command>
std::vector<double> PerGeneration(const std::vector<Command> &commands, int generations)
{
    std::vector<double> once(commands.size(), 1e9);
    std::vector<double> all(commands.size(), 1e9);
    for (int round = 0; round < Rounds; ++round)
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const double one = Seconds(commands[i](1));
            const double many = Seconds(commands[i](generations + 1));
            if (one < 0 || many < 0)
                return {};
            once[i] = std::min(once[i], one);
            all[i] = std::min(all[i], many);
        }
    std::vector<double> perGeneration;
    for (std::size_t i = 0; i < commands.size(); ++i)
        perGeneration.push_back(std::max(all[i] - once[i], 1e-9) / generations);
    return perGeneration;
}

std::string Quoted(const std::string &text)
{
    return "'" + text + "'";
}

// A folder of its own holding the soup as soup.rle; empty, the benchmark
// told why, when there is none.
std::string SoupFolder(benchmark::State &state, const Case &soup)
{
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "tessaly-bench-XXXXXX").string();
    if (error || !::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return {};
    }
    std::ofstream(folder + "/soup.rle") << SoupRle(soup);
    return folder;
}

// The command that runs Tessaly without windows on `pattern` with
// `options` (each followed by a blank) for a number of generations.
using Command = std::function<std::string(int)>;
Command TessalyRun(const std::string &pattern, const std::string &options)
{
    return [pattern, options](int generations) {
        return Quoted(TESSALY_PROGRAM) + " --headless " + options + "--generations " + std::to_string(generations) + " "
            + Quoted(pattern) + " >/dev/null";
    };
}

void BM_HeadlessAgainstBgolly(benchmark::State &state, const Case &soup)
{
    const std::string folder = SoupFolder(state, soup);
    if (folder.empty())
        return;
    const std::string pattern = folder + "/soup.rle";

    // Tessaly with `threads` (every core for "") and bgolly, for `generations`.
    const auto tessaly = [&](const std::string &threads) { return TessalyRun(pattern, threads); };
    const Command bgolly = [&](int generations) {
        return "bgolly -q -q -a QuickLife -m " + std::to_string(generations) + " " + Quoted(pattern)
            + " >/dev/null 2>&1";
    };
    const std::vector<Command> commands = {tessaly("--threads 1 "), tessaly(""), bgolly};

    for (auto _ : state) {
        // The last boards, compared with BitStepper's before any timing.
        const std::string oursOnOne = folder + "/tessaly-1.rle";
        const std::string ours = folder + "/tessaly.rle";
        const std::string theirs = folder + "/bgolly.rle";
        if (std::system((commands[0](soup.generations) + " --output " + Quoted(oursOnOne)).c_str()) != 0
            || std::system((commands[1](soup.generations) + " --output " + Quoted(ours)).c_str()) != 0
            || std::system(("bgolly -q -q -a QuickLife -m " + std::to_string(soup.generations) + " -o "
                            + Quoted(theirs) + " " + Quoted(pattern) + " >/dev/null 2>&1")
                               .c_str())
                != 0) {
            state.SkipWithError("a program failed");
            break;
        }
        BitBoard bits = ToBits(HalfFullBoard(soup.side, soup.side));
        const BitStepper stepper = StepperOf(soup.rule, false, 1);
        for (int i = 0; i < soup.generations; ++i)
            stepper.Step(bits);
        // bgolly writes the box of the live cells, which the reader here
        // centres on the board: compared from the box's corner.
        const Cells expected = LiveCells(bits);
        try {
            if (LiveCells(ToBits(ReadPatternAny(oursOnOne).grid)) != expected
                || LiveCells(ToBits(ReadPatternAny(ours).grid)) != expected
                || LiveCells(ToBits(ReadPatternAny(theirs).grid)) != expected) {
                state.SkipWithError("the last boards differ");
                break;
            }
        } catch (const FileError &failure) {
            state.SkipWithError(failure.what());
            break;
        }

        const std::vector<double> times = PerGeneration(commands, soup.generations);
        if (times.empty()) {
            state.SkipWithError("a program failed");
            break;
        }
        const double oneThread = times[0], everyCore = times[1], theirTime = times[2];
        state.SetIterationTime(everyCore);
        state.counters["tessaly_1_per_s"] = 1 / oneThread;
        state.counters["tessaly_per_s"] = 1 / everyCore;
        state.counters["bgolly_per_s"] = 1 / theirTime;
        state.counters["ratio_1"] = theirTime / oneThread;
        state.counters["ratio"] = theirTime / everyCore;
        state.counters["generations"] = soup.generations;
        state.counters["side"] = soup.side;
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

// The cost of --identify on a soup that never settles, so that the run goes
// on to the end either way: the same run with and without it, taking turns.
void BM_IdentifyCost(benchmark::State &state, const Case &soup)
{
    const std::string folder = SoupFolder(state, soup);
    if (folder.empty())
        return;
    const std::string pattern = folder + "/soup.rle";
    const std::vector<Command> commands = {TessalyRun(pattern, ""), TessalyRun(pattern, "--identify ")};
    for (auto _ : state) {
        const std::vector<double> times = PerGeneration(commands, soup.generations);
        if (times.empty()) {
            state.SkipWithError("a program failed");
            break;
        }
        state.SetIterationTime(times[1]);
        state.counters["plain_per_s"] = 1 / times[0];
        state.counters["identify_per_s"] = 1 / times[1];
        state.counters["slower_percent"] = (times[1] / times[0] - 1) * 100;
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

const bool identifyRegistered = [] {
    const std::pair<const char *, Case> cases[] = {
        {"Seeds/60", {Seeds, 60, 1000000}},
        {"Seeds/60/torus", {Seeds, 60, 1000000, true}},
        {"Seeds/1024", {Seeds, 1024, 10000}},
        {"Seeds/1024/torus", {Seeds, 1024, 10000, true}},
    };
    for (const auto &[name, soup] : cases)
        benchmark::RegisterBenchmark((std::string("BM_IdentifyCost/") + name).c_str(), BM_IdentifyCost, soup)
            ->UseManualTime()
            ->Iterations(1);
    return true;
}();

// Only where bgolly is installed (Debian's golly package). The goals: at
// least 30 times bgolly's generations per second at 60 x 60, 50 on the
// large boards, 5 for rules of arrangements.
const bool registered = [] {
    if (std::system("command -v bgolly >/dev/null 2>&1") != 0)
        return false;
    const std::pair<const char *, Case> cases[] = {
        {"Seeds/60", {Seeds, 60, 200000}},
        {"Seeds/1024", {Seeds, 1024, 2000}},
        {"Life/1024", {Life, 1024, 2000}},
        {"Seeds/4096", {Seeds, 4096, 1000}},
        {"Life/4096", {Life, 4096, 1000}},
        // Rules of arrangements (the goal: 5 times bgolly at 1024 x 1024).
        {"B2-a_S12/1024", {ParseRule("B2-a/S12"), 1024, 2000}},
        {"B3_S2-i34q/1024", {ParseRule("B3/S2-i34q"), 1024, 2000}},
    };
    for (const auto &[name, soup] : cases)
        benchmark::RegisterBenchmark((std::string("BM_HeadlessAgainstBgolly/") + name).c_str(),
                                     BM_HeadlessAgainstBgolly, soup)
            ->UseManualTime()
            ->Iterations(1);
    return true;
}();

} // namespace
