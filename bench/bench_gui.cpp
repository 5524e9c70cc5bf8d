// Time per operation of the desktop program's parts: painting the board, the
// whole timer tick (generation, painting, statistics), the bitmap export, the
// undoable steps, the pattern editor's commands and the population chart.
// The windows are created offscreen, as at start-up.
#include "bench/boards.h"
#include "engine/boardstate.h"
#include "engine/presets.h"
#include "engine/step.h"
#include "model/simulation.h"
#include "ui/editingcommands.h"
#include "ui/filecommands.h"
#include "ui/formfont.h"
#include "ui/mainwindow.h"
#include "ui/populationwindow.h"
#include "ui/runcontroller.h"
#include "ui/session.h"
#include "view/bitmapfile.h"
#include "view/boardpicture.h"
#include "view/populationchart.h"

#include <QApplication>
#include <QPainter>
#include <QWindow>
#include <QTemporaryDir>

#include <malloc.h>

#include <chrono>

#include <benchmark/benchmark.h>

namespace {

Session *session = nullptr;
MainWindow *Window() { return session->mainWindow.get(); }
Simulation &Model() { return *session->simulation; }
BoardState &State() { return Model().stateForTest(); }
RunController &Run() { return *session->run; }

// Only the cells that changed are painted: the board and its opposite take
// turns, so that every cell changes each time.
void BM_PaintCells(benchmark::State &state)
{
    Grid boards[2] = {HalfFullBoard(), HalfFullBoard()};
    for (std::uint8_t &cell : boards[1])
        cell = !cell;
    int next = 0;
    for (auto _ : state) {
        PaintCells(*Window()->board, boards[next]);
        next ^= 1;
        benchmark::DoNotOptimize(Window()->board->picture.constBits());
    }
}
BENCHMARK(BM_PaintCells);

// One tick as the timer runs it. The board is put back each time (a 3600-byte
// copy, included) so that every tick works on a busy half-full board.
void BM_TimerTick(benchmark::State &state)
{
    const Grid board = HalfFullBoard();
    Window()->notifyStableAction->setChecked(false);
    for (auto _ : state) {
        State().current = board;
        Run().tick();
    }
    Window()->notifyStableAction->setChecked(true);
}
BENCHMARK(BM_TimerTick);

// A tick on a large board and the window's repaint after it, at the scale
// that fits (the window's start-up area): a Seeds [B2/S] soup, which
// changes all over on every generation. The model steps, the board picture
// is brought up to date and the window painted.
void BM_TimerTickAndRepaint(benchmark::State &state)
{
    const int side = int(state.range(0));
    Model().setTopology({side, side, false});
    Model().setRule({{0, 0, 1, 0, 0, 0, 0, 0, 0}, {}, EightCell});
    State().current = HalfFullBoard(side, side);
    Window()->notifyStableAction->setChecked(false);
    Window()->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Run().tick();
        QCoreApplication::processEvents();
    }
    Window()->notifyStableAction->setChecked(true);
    Model().newGame();
    Model().setTopology({BoardSize, BoardSize, false});
    Model().setRule({PresetTable[0].birth, PresetTable[0].survive, EightCell});
    QCoreApplication::processEvents();
}
BENCHMARK(BM_TimerTickAndRepaint)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

// The windows showing new statistics, as after every generation.
void BM_ShowStatistics(benchmark::State &state)
{
    State().current = HalfFullBoard();
    StepGeneration(State());
    for (auto _ : state)
        emit Model().statisticsChanged();
}
BENCHMARK(BM_ShowStatistics);

void BM_EncodeBitmap(benchmark::State &state)
{
    State().current = HalfFullBoard();
    PaintCells(*Window()->board, State().current);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeBitmap(Window()->board->picture));
}
BENCHMARK(BM_EncodeBitmap);

// The whole export: encoding, writing and replacing the file on disk.
void BM_WriteBitmapFile(benchmark::State &state)
{
    State().current = HalfFullBoard();
    PaintCells(*Window()->board, State().current);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("board.bmp"));
    for (auto _ : state)
        WriteBitmapFile(path, Window()->board->picture);
}
BENCHMARK(BM_WriteBitmapFile)->UseRealTime();

// A click on a half-full board as the window handles it: the cell flipped,
// painted and counted, and kept as an undoable step (a snapshot before and
// after, compared, pushed). Once the stack is full each step also frees the
// oldest. Reports the memory the stack holds per step.
void BM_ClickAsUndoStep(benchmark::State &state)
{
    Model().undoStack()->clear();
    State().current = HalfFullBoard();
    const std::size_t start = mallinfo2().uordblks;
    int i = 0;
    for (auto _ : state) {
        Window()->pressBoard(Qt::RightButton, 10 * (i % 60) + 5, 10 * (i / 60 % 60) + 5);
        ++i;
    }
    const double held = double(mallinfo2().uordblks - start);
    state.counters["bytes_per_step"] = held / Model().undoStack()->count();
    state.counters["steps"] = Model().undoStack()->count();
    Model().undoStack()->clear();
}
BENCHMARK(BM_ClickAsUndoStep);

// An undo and a redo of a click, each putting a whole snapshot back.
void BM_UndoRedo(benchmark::State &state)
{
    Model().undoStack()->clear();
    State().current = HalfFullBoard();
    Window()->pressBoard(Qt::RightButton, 5, 5);
    for (auto _ : state) {
        Model().undo();
        Model().redo();
    }
    Model().undoStack()->clear();
}
BENCHMARK(BM_UndoRedo);

// The pattern editor's commands on a 4096 x 4096 soup, each as the Edit
// menu runs it, with its undo step: 0 Select all (of one live cell in the
// middle of the board, which is found only by looking at every cell), 1 Copy
// (the whole board selected, as RLE on the clipboard), 2 a 2048 x 2048 paste
// placed, 3 a turn of a 2048 x 2048 selection.
void BM_EditLargeBoard(benchmark::State &state)
{
    const int command = int(state.range(0));
    Model().setTopology({4096, 4096, false});
    State().current = HalfFullBoard(4096, 4096);
    if (command == 0) {
        State().current.fill(0);
        State().current[State().current.Index(2048, 2048)] = 1;
    }
    emit Model().boardChanged();
    const Grid pattern = HalfFullBoard(2048, 2048);
    Model().select({1024, 1024, 2048, 2048});
    for (auto _ : state) {
        switch (command) {
        case 0:
            Model().removeSelection();
            Model().selectAll();
            break;
        case 1:
            Window()->copyAction->trigger();
            break;
        case 2:
            Model().pasteAt(pattern, 1000, 1000, PasteMode::Or);
            break;
        default:
            Model().rotateSelection(true);
            break;
        }
        QCoreApplication::processEvents();
    }
    Model().removeSelection();
    Model().newGame();
    Model().setTopology({BoardSize, BoardSize, false});
    Model().undoStack()->clear();
}
BENCHMARK(BM_EditLargeBoard)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 1000 x 1000 paste floating over a 4096 x 4096 board as the pointer
// moves: the overlay moved and the picture under it painted again.
void BM_FloatingPasteMove(benchmark::State &state)
{
    Model().setTopology({4096, 4096, false});
    State().current = HalfFullBoard(4096, 4096);
    emit Model().boardChanged();
    Window()->show();
    Window()->boardView->floatPattern(HalfFullBoard(1000, 1000));
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        Window()->moveOverBoard(100 + i % 200, 100 + i % 150);
        Window()->board->repaint();
        ++i;
    }
    Window()->boardView->dropFloating();
    Model().newGame();
    Model().setTopology({BoardSize, BoardSize, false});
    Model().undoStack()->clear();
}
BENCHMARK(BM_FloatingPasteMove)->Unit(benchmark::kMillisecond)->UseRealTime();

// The series of a chaotic run: Seeds (B2/S) from a half-full board, which
// stays busy on the whole board, as the window's run computes it.
Rule SeedsRule()
{
    for (const Preset &preset : PresetTable)
        if (preset.caption.starts_with("Seeds"))
            return {preset.birth, preset.survive, EightCell};
    return {};
}

PopulationSeries BusySeries(std::int64_t generations)
{
    BoardState state{};
    ApplyRule(state, SeedsRule());
    state.current = HalfFullBoard();
    CountCells(state);
    PopulationSeries series;
    series.Follow(state.statistics);
    for (std::int64_t g = 1; g < generations; ++g) {
        StepGeneration(state);
        series.Follow(state.statistics);
    }
    return series;
}

double NanosecondsSince(std::chrono::steady_clock::time_point start)
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
}

// Called after the benchmark's loop, which began at `start`: reports the
// time per operation against painting the board picture, timed here in the
// same run, and the share of one core that the window's at most five paints
// a second take.
void ReportAgainstBoard(benchmark::State &state, std::chrono::steady_clock::time_point start)
{
    const double nanoseconds = NanosecondsSince(start) / double(state.iterations());
    State().current = HalfFullBoard();
    constexpr int BoardPaints = 200;
    const auto boardStart = std::chrono::steady_clock::now();
    for (int i = 0; i < BoardPaints; ++i)
        PaintCells(*Window()->board, State().current);
    const double board = NanosecondsSince(boardStart) / BoardPaints;
    state.counters["ratio_to_board"] = nanoseconds / board;
    state.counters["core_percent_at_2.5_per_s"] = nanoseconds * 2.5 / 1e9 * 100;
}

// The chart painted into a 600 x 300 picture, the size of the window's chart
// about, for a series of range(0) generations.
void BM_PaintPopulationChart(benchmark::State &state)
{
    const PopulationSeries series = BusySeries(state.range(0));
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    const QFont font = FormFont();
    const QPalette palette;
    PopulationChart chart;
    const auto paint = [&] {
        QPainter painter(&image);
        painter.setFont(font);
        chart.Paint(painter, image.rect(), series, palette);
    };
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        paint();
    ReportAgainstBoard(state, start);
}
BENCHMARK(BM_PaintPopulationChart)->Arg(600)->Arg(10000);

// The window's chart painted again as on a repaint while running: the
// widget's paint through the window's backing store.
void BM_PopulationWindowRepaint(benchmark::State &state)
{
    Simulation busy;
    busy.setRule(SeedsRule());
    busy.stateForTest().current = HalfFullBoard();
    for (std::int64_t g = 1; g < state.range(0); ++g)
        busy.step();
    PopulationWindow window(busy);
    window.resize(640, 360);
    window.show();
    // Painted only once the window system shows it.
    while (!window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
    const auto repaint = [&] { window.chart->repaint(); };
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        repaint();
    ReportAgainstBoard(state, start);
}
BENCHMARK(BM_PopulationWindowRepaint)->Arg(600)->Arg(10000);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Session windows({});
    session = &windows;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
