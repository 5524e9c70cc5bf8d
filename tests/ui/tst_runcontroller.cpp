// The run on its own, with the model and no window.
#include "engine/step.h"
#include "model/simulation.h"
#include "support/boardtext.h"
#include "ui/runcontroller.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// The board `rows` at (left, top) on a bounded side x side board under Game
// of Life, `generations` generations on, by the plain cell-by-cell step.
Grid Reference(const QString &rows, int side, int left, int top, int generations)
{
    BoardState state{};
    ApplyStartupDefaults(state);
    state.current = Grid(side, side);
    const Grid pattern = GridFromText(rows, left, top);
    for (int x = 0; x < pattern.Width() && x < side; ++x)
        for (int y = 0; y < pattern.Height() && y < side; ++y)
            state.current[state.current.Index(x, y)] = pattern[pattern.Index(x, y)];
    for (int i = 0; i < generations; ++i)
        StepGeneration(state);
    return state.current;
}

// Lets the rest of a tick, computed after the window's events, come.
void FinishTick(const RunController &run)
{
    while (run.ticking())
        QCoreApplication::processEvents();
}

} // namespace

class TestRunController : public QObject {
    Q_OBJECT

private slots:
    void notices_data();
    void notices();
    void noticeToldOnce();
    void singleStep();
    void stepWhileRunningKeepsCountdown();
    void startRemembersOnce();
    void commandsPause_data();
    void commandsPause();
    void manyGenerationsStopExactly_data();
    void manyGenerationsStopExactly();
    void commandsMidTick_data();
    void commandsMidTick();
    void stepBackAfterManyGenerations();
    void singleStepIsOneGeneration();
    void fasterAndSlower();
    void intervalTexts_data();
    void intervalTexts();
};

void TestRunController::notices_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("stable");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("generations"); // until the run stopped, 10 at most
    const QString stable = "That state is stable and there will be no futher changes.";
    const QString dead = "All cells are dead and there will be no futher changes.";
    QTest::newRow("block") << "xx/xx" << true << false << stable << 1;
    QTest::newRow("empty board") << "" << true << false << dead << 1;
    QTest::newRow("lone cell") << "x" << true << false << dead << 2;
    QTest::newRow("block, not told") << "xx/xx" << false << true << "" << 10;
    QTest::newRow("blinker") << "xxx" << true << true << "The pattern repeats every 2 generations." << 2;
    QTest::newRow("blinker, not told") << "xxx" << true << false << "" << 10;
    QTest::newRow("pentadecathlon") << "..x....x../xx.xxxx.xx/..x....x.." << true << true
                                    << "The pattern repeats every 15 generations." << 15;
}

void TestRunController::notices()
{
    QFETCH(QString, rows);
    QFETCH(bool, stable);
    QFETCH(bool, repeat);
    QFETCH(QString, notice);
    QFETCH(int, generations);
    Simulation simulation;
    simulation.startWith({GridFromText(rows, 20, 20), std::nullopt, std::nullopt}, "test.life");
    RunController run(simulation);
    run.setNotifyStable(stable);
    run.setNotifyRepeat(repeat);
    QStringList told;
    bool runningWhenTold = false;
    connect(&run, &RunController::notice, this, [&](const QString &text) {
        told << text;
        runningWhenTold = run.isRunning();
    });
    run.toggleRun();
    for (int tick = 0; tick < qMax(generations, 10) && run.isRunning(); ++tick)
        run.tick();
    QCOMPARE(told.join('|'), notice);
    QVERIFY(!runningWhenTold);
    QCOMPARE(simulation.state().statistics.steps, generations);
    QCOMPARE(run.isRunning(), notice.isEmpty());
}

// A repeat stops the run when it is found; started again, the run goes on.
void TestRunController::noticeToldOnce()
{
    Simulation simulation;
    simulation.startWith({GridFromText("xxx", 20, 20), std::nullopt, std::nullopt}, "blinker.life");
    RunController run(simulation);
    run.setNotifyRepeat(true);
    QSignalSpy notices(&run, &RunController::notice);
    run.toggleRun();
    run.tick();
    run.tick();
    QVERIFY(!run.isRunning());
    run.toggleRun();
    for (int tick = 0; tick < 6; ++tick)
        run.tick();
    QVERIFY(run.isRunning());
    QCOMPARE(notices.size(), 1);
}

void TestRunController::singleStep()
{
    Simulation simulation;
    simulation.startWith({GridFromText("xxx", 20, 20), std::nullopt, std::nullopt}, "blinker.life");
    RunController run(simulation);
    QSignalSpy running(&run, &RunController::runningChanged);
    run.stepOnce();
    QVERIFY(run.isRunning());
    QVERIFY(run.stepPending());
    QCOMPARE(running.takeFirst().first().toBool(), true);
    run.tick();
    QVERIFY(!run.isRunning());
    QVERIFY(!run.stepPending());
    QCOMPARE(running.takeFirst().first().toBool(), false);
    QCOMPARE(simulation.state().statistics.steps, 1);
    QCOMPARE(int(simulation.state().started), 0); // a step remembers nothing

    // A stop that is not the step's own tick forgets the step: the next
    // Start runs on.
    run.stepOnce();
    run.stop();
    QVERIFY(!run.stepPending());
    run.toggleRun();
    run.tick();
    run.tick();
    QVERIFY(run.isRunning());
}

// While running, a single step comes with the tick already due: the timer
// is not started again.
void TestRunController::stepWhileRunningKeepsCountdown()
{
    Simulation simulation;
    RunController run(simulation);
    run.setInterval(1000);
    run.toggleRun();
    QTest::qWait(200);
    const int before = run.timer().remainingTime();
    run.stepOnce();
    QVERIFY2(run.timer().remainingTime() <= before,
             qPrintable(QString("%1 ms left, %2 before").arg(run.timer().remainingTime()).arg(before)));
    QVERIFY(run.isRunning());
}

void TestRunController::startRemembersOnce()
{
    Simulation simulation;
    simulation.startWith({GridFromText("xxx", 20, 20), std::nullopt, std::nullopt}, "blinker.life");
    RunController run(simulation);
    run.toggleRun();
    QCOMPARE(int(simulation.state().started), 1);
    QCOMPARE(RowsOf(simulation.state().saved, 20, 20, 3, 1), std::string("xxx"));
    run.tick();
    run.toggleRun();
    QVERIFY(!run.isRunning());
    run.toggleRun(); // the same run: the start pattern stays
    QCOMPARE(RowsOf(simulation.state().saved, 20, 20, 3, 1), std::string("xxx"));
    QCOMPARE(RowsOf(simulation.state().saved, 21, 19, 1, 3), std::string("./x/."));
}

void TestRunController::commandsPause_data()
{
    using Command = std::function<void(Simulation &)>;
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("steps"); // the step counter after it
    QTest::addColumn<bool>("running"); // afterwards
    QTest::newRow("Reset") << Command([](Simulation &model) { model.reset(); }) << 0 << false;
    QTest::newRow("New game") << Command([](Simulation &model) { model.newGame(); }) << 0 << false;
    QTest::newRow("Random seed") << Command([](Simulation &model) { model.randomSeed(); }) << 2 << false;
    QTest::newRow("One step back") << Command([](Simulation &model) { model.stepBack(); }) << 1 << false;
    // The click made before the run, and the generations since.
    QTest::newRow("Undo") << Command([](Simulation &model) { model.undo(); }) << 0 << false;
    // No to a command's question: the run it paused goes on, the error told.
    QTest::newRow("declined") << Command([](Simulation &) { throw Declined("too large"); }) << 2 << true;
}

// A command connected through pausing() finds the run paused, also with a
// single step waiting, and no generation comes before it.
void TestRunController::commandsPause()
{
    using Command = std::function<void(Simulation &)>;
    QFETCH(Command, command);
    QFETCH(int, steps);
    QFETCH(bool, running);
    Simulation simulation;
    simulation.startWith({GridFromText("xxx", 20, 20), std::nullopt, std::nullopt}, "blinker.life");
    simulation.toggleCell(0, 0);
    RunController run(simulation);
    run.toggleRun();
    run.tick();
    run.tick();
    bool runningInside = true;
    QStringList errors;
    messageHook = [&](const Message &message) { errors << message.text; };
    RunCommand(run.pausing([&] {
        runningInside = run.isRunning();
        command(simulation);
    }));
    messageHook = nullptr;
    QVERIFY(!runningInside);
    QCOMPARE(errors, running ? QStringList{"too large."} : QStringList{});
    QCOMPARE(run.isRunning(), running);
    QVERIFY(!run.stepPending());
    QCOMPARE(simulation.state().statistics.steps, steps);
}

void TestRunController::manyGenerationsStopExactly_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("side"); // of the bounded board
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("stable");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("generations"); // a tick
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("stopsAt"); // 0: runs on
    const QString stable = "That state is stable and there will be no futher changes.";
    const QString dead = "All cells are dead and there will be no futher changes.";
    const QString rPentomino = ".xx/xx./.x.";
    const QString dieHard = "......x./xx....../.x...xxx";
    const QString pi = "xxx/x.x/x.x";
    const QString pentadecathlon = "..x....x../xx.xxxx.xx/..x....x..";
    for (int generations : {1, 7, 64, 1024}) {
        const auto row = [&](const char *name) {
            return &QTest::newRow(qPrintable(QString("%1, %2 a tick").arg(name).arg(generations)));
        };
        *row("stable") << rPentomino << 40 << 18 << 18 << true << false << generations << stable << 249;
        *row("empty") << dieHard << 40 << 15 << 18 << true << false << generations << dead << 131;
        *row("repeat 2") << pi << 30 << 13 << 13 << true << true << generations << "The pattern repeats every 2 generations."
                         << 95;
        *row("repeat 15") << pentadecathlon << 30 << 10 << 13 << true << true << generations
                          << "The pattern repeats every 15 generations." << 15;
        *row("stable, not told") << rPentomino << 40 << 18 << 18 << false << false << generations << "" << 0;
        *row("repeat, not told") << pi << 30 << 13 << 13 << true << false << generations << "" << 0;
    }
}

// However many generations a tick computes, every one is seen: a run stops
// at the generation that stops it, shows that board and tells the same
// notice as at one a tick.
void TestRunController::manyGenerationsStopExactly()
{
    QFETCH(QString, rows);
    QFETCH(int, side);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(bool, stable);
    QFETCH(bool, repeat);
    QFETCH(int, generations);
    QFETCH(QString, notice);
    QFETCH(int, stopsAt);
    Simulation simulation;
    simulation.startWith({Reference(rows, side, left, top, 0), std::nullopt, std::nullopt}, "test.rle");
    RunController run(simulation);
    run.setInterval(1000); // time enough for 1024 generations a tick
    run.setGenerationsPerTick(generations);
    run.setNotifyStable(stable);
    run.setNotifyRepeat(repeat);
    // The generation the windows were last told of.
    int shown = 0;
    int boards = 0;
    connect(&simulation, &Simulation::boardChanged, this, [&] {
        shown = simulation.state().statistics.steps;
        ++boards;
    });
    QStringList told;
    int shownAtNotice = -1;
    connect(&run, &RunController::notice, this, [&](const QString &text) {
        told << text;
        shownAtNotice = shown;
    });
    run.toggleRun();
    const int limit = 300;
    int ticks = 0;
    while (run.isRunning() && simulation.state().statistics.steps < limit) {
        run.tick();
        FinishTick(run);
        ++ticks;
    }
    QCOMPARE(told.join('|'), notice);
    const int steps = simulation.state().statistics.steps;
    if (stopsAt != 0) {
        QCOMPARE(steps, stopsAt);
        QCOMPARE(shownAtNotice, stopsAt);
        QVERIFY(!run.isRunning());
    } else {
        QVERIFY(run.isRunning());
        QVERIFY(steps >= limit);
    }
    QCOMPARE(shown, steps);
    QVERIFY(simulation.state().current == Reference(rows, side, left, top, steps));
    // Every generation is in the population series.
    QCOMPARE(simulation.series().Newest().generation, std::uint64_t(steps));
    QCOMPARE(simulation.series().Size(), std::size_t(steps) + 1);
    // The board is shown once a tick, not once a generation.
    QVERIFY2(boards <= ticks, qPrintable(QString("%1 paints in %2 ticks").arg(boards).arg(ticks)));
}

void TestRunController::commandsMidTick_data()
{
    using Command = std::function<void(Simulation &, RunController &)>;
    using Board = std::function<Grid()>;
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("running"); // afterwards
    QTest::addColumn<int>("steps");
    QTest::addColumn<Board>("board");
    QTest::newRow("pause") << Command([](Simulation &, RunController &run) { run.toggleRun(); }) << false << 1
                           << Board([] { return Reference("xxx", 20, 6, 6, 1); });
    // A cell beside the vertical blinker of generation 1, then 63 more.
    QTest::newRow("draw") << Command([](Simulation &model, RunController &) { model.toggleCell(8, 6); }) << true
                          << 64 << Board([] {
                                 BoardState state{};
                                 ApplyStartupDefaults(state);
                                 state.current = Reference("xxx", 20, 6, 6, 1);
                                 state.current[state.current.Index(8, 6)] = 1;
                                 for (int i = 0; i < 63; ++i)
                                     StepGeneration(state);
                                 return state.current;
                             });
    // Back to before the cell drawn at (0, 0), ahead of the run.
    QTest::newRow("undo") << Command([](Simulation &model, RunController &run) {
        run.pausing([&] { model.undo(); })();
    }) << false << 0 << Board([] { return Reference("xxx", 20, 6, 6, 0); });
}

// A command issued while a tick's generations are being computed lands
// between two generations: a pause before the next one, an edit under the
// ones that follow.
void TestRunController::commandsMidTick()
{
    using Command = std::function<void(Simulation &, RunController &)>;
    using Board = std::function<Grid()>;
    QFETCH(Command, command);
    QFETCH(bool, running);
    QFETCH(int, steps);
    QFETCH(Board, board);
    Simulation simulation;
    simulation.startWith({Reference("xxx", 20, 6, 6, 0), std::nullopt, std::nullopt}, "blinker.life");
    simulation.toggleCell(0, 0); // a lone cell, gone after one generation
    RunController run(simulation);
    run.setInterval(1000);
    run.setGenerationsPerTick(64);
    run.setSliceLength(0); // one generation, then the window's events
    run.setNotifyStable(false);
    int shown = 0; // the generation the windows were last told of
    connect(&simulation, &Simulation::statisticsChanged, this,
            [&] { shown = simulation.state().statistics.steps; });
    run.toggleRun();
    run.tick();
    QVERIFY(run.ticking());
    QCOMPARE(simulation.state().statistics.steps, 1);
    QCOMPARE(shown, 0); // not before the tick ends
    command(simulation, run);
    FinishTick(run);
    QCOMPARE(run.isRunning(), running);
    QCOMPARE(simulation.state().statistics.steps, steps);
    QCOMPARE(shown, steps);
    QVERIFY(simulation.state().current == board());
}

// Step back goes back one generation, not one tick.
void TestRunController::stepBackAfterManyGenerations()
{
    const QString rPentomino = ".xx/xx./.x.";
    Simulation simulation;
    simulation.startWith({Reference(rPentomino, 40, 18, 18, 0), std::nullopt, std::nullopt}, "r.rle");
    RunController run(simulation);
    run.setInterval(1000);
    run.setGenerationsPerTick(64);
    run.toggleRun();
    run.tick();
    FinishTick(run);
    QCOMPARE(simulation.state().statistics.steps, 64);
    RunCommand(run.pausing([&] { simulation.stepBack(); }));
    QCOMPARE(simulation.state().statistics.steps, 63);
    QVERIFY(simulation.state().current == Reference(rPentomino, 40, 18, 18, 63));
}

// One step forward is one generation, however many a tick computes.
void TestRunController::singleStepIsOneGeneration()
{
    Simulation simulation;
    simulation.startWith({Reference("xxx", 20, 6, 6, 0), std::nullopt, std::nullopt}, "blinker.life");
    RunController run(simulation);
    run.setInterval(1000);
    run.setGenerationsPerTick(64);
    run.stepOnce();
    run.tick();
    FinishTick(run);
    QCOMPARE(simulation.state().statistics.steps, 1);
    QVERIFY(!run.isRunning());
    run.toggleRun();
    run.tick();
    FinishTick(run);
    run.stepOnce(); // while running: the next tick brings one more
    run.tick();
    FinishTick(run);
    QCOMPARE(simulation.state().statistics.steps, 66);
    QVERIFY(!run.isRunning());
}

// Faster moves the slider to 50 ms, then doubles the generations a tick up
// to 65,536; Slower comes back the same way; both stop at their ends.
void TestRunController::fasterAndSlower()
{
    QList<RunSpeed> path{{20, 1}};
    for (int position = 19; position >= 1; --position)
        path.append({position, 1});
    for (int generations = 2; generations <= 65536; generations *= 2)
        path.append({1, generations});
    QCOMPARE(path.size(), 20 + 16);
    for (int i = 0; i + 1 < path.size(); ++i) {
        QCOMPARE(Faster(path[i]), path[i + 1]);
        QCOMPARE(Slower(path[i + 1]), path[i]);
    }
    QCOMPARE(Faster({1, 65536}), (RunSpeed{1, 65536}));
    QCOMPARE(Slower({20, 1}), (RunSpeed{20, 1}));
    // Set apart by the slider: the slider moves first, the generations stay.
    QCOMPARE(Faster({4, 64}), (RunSpeed{3, 64}));
    QCOMPARE(Slower({4, 64}), (RunSpeed{4, 32}));
}

void TestRunController::intervalTexts_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("generations");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");
    QTest::newRow("start-up") << 200 << 1 << 0.0 << "Time interval: 200ms";
    QTest::newRow("one a tick, running") << 50 << 1 << 20.0 << "Time interval: 50ms";
    QTest::newRow("64 a tick") << 50 << 64 << 0.0 << "Time interval: 50ms, 64 generations a tick";
    QTest::newRow("64 a tick, running") << 50 << 64 << 1279.6 << "Time interval: 50ms, 64 generations a tick (1,280/s)";
    QTest::newRow("most, running") << 1000 << 65536 << 1234567.0
                                   << "Time interval: 1000ms, 65536 generations a tick (1,234,567/s)";
}

void TestRunController::intervalTexts()
{
    QFETCH(int, interval);
    QFETCH(int, generations);
    QFETCH(double, rate);
    QFETCH(QString, text);
    QCOMPARE(IntervalText(interval, generations, rate), text);
}

QTEST_GUILESS_MAIN(TestRunController)
#include "tst_runcontroller.moc"
