// Time per operation of the desktop program's parts: painting the board, the
// whole timer tick (generation, painting, statistics), the bitmap export and
// the undoable steps.
// The windows are created offscreen, as at start-up.
#include "bench/boards.h"
#include "engine/boardstate.h"
#include "engine/step.h"
#include "ui/infoform.h"
#include "ui/mainwindow.h"
#include "ui/startup.h"
#include "view/bitmapfile.h"
#include "view/boardpicture.h"

#include <QApplication>
#include <QTemporaryDir>

#include <malloc.h>

#include <benchmark/benchmark.h>

namespace {

// Only the cells that changed are painted: the board and its opposite take
// turns, so that every cell changes each time.
void BM_PaintCells(benchmark::State &state)
{
    Grid boards[2] = {HalfFullBoard(), HalfFullBoard()};
    for (std::uint8_t &cell : boards[1])
        cell = !cell;
    int next = 0;
    for (auto _ : state) {
        PaintCells(*Form1->Board, boards[next]);
        next ^= 1;
        benchmark::DoNotOptimize(Form1->Board->picture.constBits());
    }
}
BENCHMARK(BM_PaintCells);

// One tick as the timer runs it. The board is put back each time (a 3600-byte
// copy, included) so that every tick works on a busy half-full board.
void BM_TimerTick(benchmark::State &state)
{
    const Grid board = HalfFullBoard();
    Form1->Notify->setChecked(false);
    for (auto _ : state) {
        boardState.current = board;
        Form1->TimerTimer();
    }
    Form1->Notify->setChecked(true);
}
BENCHMARK(BM_TimerTick);

void BM_RefreshStatistics(benchmark::State &state)
{
    boardState.current = HalfFullBoard();
    StepGeneration(boardState);
    for (auto _ : state)
        Form1->RefreshStatistics();
}
BENCHMARK(BM_RefreshStatistics);

void BM_EncodeBitmap(benchmark::State &state)
{
    boardState.current = HalfFullBoard();
    PaintCells(*Form1->Board, boardState.current);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeBitmap(Form1->Board->picture));
}
BENCHMARK(BM_EncodeBitmap);

// The whole export: encoding, writing and replacing the file on disk.
void BM_WriteBitmapFile(benchmark::State &state)
{
    boardState.current = HalfFullBoard();
    PaintCells(*Form1->Board, boardState.current);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("board.bmp"));
    for (auto _ : state)
        WriteBitmapFile(path, Form1->Board->picture);
}
BENCHMARK(BM_WriteBitmapFile)->UseRealTime();

// A click on a half-full board as the window handles it: the cell flipped,
// painted and counted, and kept as an undoable step (a snapshot before and
// after, compared, pushed). Once the stack is full each step also frees the
// oldest. Reports the memory the stack holds per step.
void BM_ClickAsUndoStep(benchmark::State &state)
{
    Form1->UndoStack->clear();
    boardState.current = HalfFullBoard();
    const std::size_t start = mallinfo2().uordblks;
    int i = 0;
    for (auto _ : state) {
        Form1->BoardMouseDown(Qt::RightButton, {}, 10 * (i % 60) + 5, 10 * (i / 60 % 60) + 5);
        ++i;
    }
    const double held = double(mallinfo2().uordblks - start);
    state.counters["bytes_per_step"] = held / Form1->UndoStack->count();
    state.counters["steps"] = Form1->UndoStack->count();
    Form1->UndoStack->clear();
}
BENCHMARK(BM_ClickAsUndoStep);

// An undo and a redo of a click, each putting a whole snapshot back.
void BM_UndoRedo(benchmark::State &state)
{
    Form1->UndoStack->clear();
    boardState.current = HalfFullBoard();
    Form1->BoardMouseDown(Qt::RightButton, {}, 5, 5);
    for (auto _ : state) {
        Form1->Undo1Click();
        Form1->Redo1Click();
    }
    Form1->UndoStack->clear();
}
BENCHMARK(BM_UndoRedo);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CreateWindows({});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindows();
    return 0;
}
