/*
 * Drives the program's run control through its real window: the Start/Pause button, menu actions,
 * speed slider, status panels and message boxes. Each test builds its own Program and then reaches
 * the model, the window and the run controller through State(), Window() and Run(). Most tests
 * call tick() by hand, so generations are counted exactly and no time passes; only a few wait for
 * the real timer. Checks pair the controller's state with what the window shows, since both must
 * change together.
 */
#include "support/boardtext.h"
#include "support/program.h"

#include <QtTest>

#include <functional>

namespace {
// Toggles a cell for each character other than '.', so a pattern drawn over live cells would turn
// them off: the area should be empty beforehand. Rows may differ in length. Draw({"xxx"}, 10, 10)
// makes cells (10, 10) to (12, 10) live.
void Draw(std::initializer_list<std::string_view> rows, int left, int top)
{
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows.begin()[y].size()); ++x)
            if (rows.begin()[y][x] != '.')
                ToggleCell(State(), left + x, top + y);
}
} // namespace

class TestRunControl : public QObject {
    Q_OBJECT

private slots:
    void startThenPauseBeforeTick();
    void stepFromIdle();
    void stepWhileRunning();
    void stopCancelsPendingStep_data();
    void stopCancelsPendingStep();
    void resetBringsBackStartPattern();
    void singleStepsRememberNothing();
    void newGameMakesEmptyStartPattern();
    void stableStates_data();
    void stableStates();
    void noNoticeWhenUnchecked();
    void slider_data();
    void slider();
    void sameIntervalKeepsCountdown();
    void runsOnTheTimer();
    void fasterAndSlower();

private:
    // Holds stop.life for the Load and Save rows, and is deleted with the test object.
    QTemporaryDir dir_;
};

void TestRunControl::startThenPauseBeforeTick()
{
    Program program;
    Draw({"xxx"}, 10, 10);
    Run().toggleRun();
    QVERIFY(Run().timer().isActive());
    QCOMPARE(Window()->startButton->text(), QString("Pause"));
    QCOMPARE(int(State().started), 1);
    // Start copies the board before any generation is computed, which is what Reset later returns
    // to.
    QCOMPARE(State().saved, State().current);
    Run().toggleRun();
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(Window()->startButton->text(), QString("Start"));
    // Pausing keeps the flag set, so the same run can go on without its start pattern being
    // replaced.
    QCOMPARE(int(State().started), 1);
    QCOMPARE(State().statistics.steps, 0);
}

void TestRunControl::stepFromIdle()
{
    Program program;
    Draw({"xxx"}, 10, 10);
    Run().stepOnce();
    // A single step is a run that ends at its first tick: the timer starts and the button reads
    // Pause until then.
    QVERIFY(Run().timer().isActive());
    QCOMPARE(Window()->startButton->text(), QString("Pause"));
    QCOMPARE(int(State().started), 0); // a step remembers nothing
    Run().tick();
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(Window()->startButton->text(), QString("Start"));
    QCOMPARE(int(Run().stepPending()), 0);
    QCOMPARE(State().statistics.steps, 1);
    // The row at y = 10 turns into a column at x = 11, y = 9 to 11, hence the window one cell wide
    // and three high from (11, 9).
    QCOMPARE(RowsOf(State().current, 11, 9, 1, 3), std::string("x/x/x"));
}

void TestRunControl::stepWhileRunning()
{
    Program program;
    Draw({"xxx"}, 10, 10);
    Run().toggleRun();
    Run().tick();
    // The step takes the next due tick as its own instead of adding one: one generation before it
    // and one with it make 2.
    Run().stepOnce();
    QVERIFY(Run().timer().isActive());
    Run().tick();
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(State().statistics.steps, 2);
}

void TestRunControl::stopCancelsPendingStep_data()
{
    QTest::addColumn<QString>("stopper");
    for (const char *name : {"Pause", "Reset", "New game", "Random seed", "Load", "Save", "Export"})
        QTest::newRow(name) << name;
}

// Each row name from the data function must be a key of the hash below. A name without an entry
// would give an empty std::function, and calling that throws.
void TestRunControl::stopCancelsPendingStep()
{
    QFETCH(QString, stopper);
    Program program;
    const QString file = dir_.filePath("stop.life");
    // Leaves an empty file for Load to open, truncated again for every row because Save may have
    // written to it.
    QFile(file).open(QIODevice::WriteOnly);
    const QHash<QString, std::function<void()>> stoppers = {
        {"Pause", [] { Run().toggleRun(); }},
        {"Reset", [] { Trigger("resetAction"); }},
        {"New game", [] { Trigger("newGameAction"); }},
        {"Random seed", [] { Trigger("randomSeedAction"); }},
        {"Load", [&] { FileDialog::nextAnswers = {file}; Trigger("openAction"); }},
        {"Save", [&] { FileDialog::nextAnswers = {file}; Trigger("saveAction"); }},
        {"Export", [] { FileDialog::nextAnswers = {std::nullopt}; Trigger("exportAction"); }},
    };
    Trigger("notifyStableAction"); // no stop for an empty board after Reset or New game
    Draw({"xxx"}, 10, 10);
    Run().stepOnce();
    stoppers[stopper]();
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(int(Run().stepPending()), 0);
    // The next Start runs on as its caption promises.
    Run().toggleRun();
    // Two ticks are needed: a step left pending would let the first one through and stop the timer
    // there.
    Run().tick();
    Run().tick();
    QVERIFY(Run().timer().isActive());
    QCOMPARE(Window()->startButton->text(), QString("Pause"));
}

void TestRunControl::resetBringsBackStartPattern()
{
    Program program;
    Trigger("newGameAction");
    Draw({"xxx"}, 10, 10);
    Run().toggleRun();
    Run().tick();
    Run().toggleRun();
    // One tick has turned the row upright, so the board differs from the start pattern and Reset
    // has something to undo.
    QCOMPARE(RowsOf(State().current, 10, 9, 3, 3), std::string(".x./.x./.x."));
    Trigger("resetAction");
    QCOMPARE(RowsOf(State().current, 10, 9, 3, 3), std::string (".../xxx/..."));
    QCOMPARE(int(State().started), 0);
    QCOMPARE(State().statistics.alive, 3); // the board shown
    // The two counts add up to the whole start-up board of 3600 cells.
    QCOMPARE(State().statistics.dead, 3597);
    QCOMPARE(State().statistics.steps, 0);
    // The painted picture is checked as well, so restoring the state without repainting the board
    // fails here.
    QCOMPARE(Window()->board->picture.pixel(105, 105) & 0xFFFFFF, 0u);
}

void TestRunControl::singleStepsRememberNothing()
{
    Program program;
    Draw({"xxx"}, 10, 10);
    Run().stepOnce();
    Run().tick();
    Run().stepOnce();
    Run().tick();
    Trigger("resetAction");
    // No Start came before the steps, so there is no remembered pattern and Reset leaves an empty
    // board.
    QCOMPARE(LiveCells(State().current), 0);
}

void TestRunControl::newGameMakesEmptyStartPattern()
{
    Program program;
    Draw({"xx", "xx"}, 0, 0);
    Run().toggleRun();
    Trigger("newGameAction");
    QCOMPARE(LiveCells(State().current), 0);
    // Start had saved the block, so clearing only the current board would let a later Reset bring
    // it back.
    QCOMPARE(LiveCells(State().saved), 0);
    QCOMPARE(int(State().started), 0);
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(Window()->panelText(MainWindow::StepPanel), QString("Step: 0"));
}

void TestRunControl::stableStates_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("text");
    QTest::newRow("block") << "xx/xx" << "That state is stable and there will be no futher changes.";
    QTest::newRow("empty") << "" << "All cells are dead and there will be no futher changes.";
    // An empty text marks the row where the first tick must stay silent; the test fills in the
    // expected text after a second tick.
    QTest::newRow("single cell dies") << "x" << "";
}

void TestRunControl::stableStates()
{
    QFETCH(QString, board);
    QFETCH(QString, text);
    Program program;
    // SkipEmptyParts turns the empty board's "" into no rows at all rather than one empty row.
    const QStringList rows = board.split('/', Qt::SkipEmptyParts);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            ToggleCell(State(), 20 + x, 20 + y);
    Run().toggleRun();
    Run().tick();
    if (text.isEmpty()) {
        // The cell's death is a change; the empty board shows next tick.
        QVERIFY(program.messages.empty());
        Run().tick();
        text = "All cells are dead and there will be no futher changes.";
    }
    // A failed QCOMPARE returns from the test, so the first message is read only when there is
    // exactly one.
    QCOMPARE(program.messages.size(), 1u);
    const Message &message = program.messages[0];
    QCOMPARE(message.caption, QString("Information"));
    QCOMPARE(message.icon, QMessageBox::Information);
    QCOMPARE(message.text, text);
    // The run has to stop before the message box opens, because the box runs its own event loop in
    // which an active timer would go on firing.
    QVERIFY(!program.timerRanDuringMessage);
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(Window()->startButton->text(), QString("Start"));
}

void TestRunControl::noNoticeWhenUnchecked()
{
    Program program;
    Trigger("notifyStableAction");
    QVERIFY(!Window()->notifyStableAction->isChecked());
    Run().toggleRun();
    for (int i = 0; i < 3; ++i)
        Run().tick();
    QVERIFY(program.messages.empty());
    QVERIFY(Run().timer().isActive());
    // Generations count even when nothing on the empty board changes.
    QCOMPARE(State().statistics.steps, 3);
    QCOMPARE(Window()->panelText(MainWindow::StepPanel), QString("Step: 3"));
    Trigger("notifyStableAction");
    QVERIFY(Window()->notifyStableAction->isChecked());
}

void TestRunControl::slider_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("interval");
    // Each slider position is worth 50 ms: 7 gives 7 * 50 = 350.
    QTest::newRow("left end") << 1 << 50;
    QTest::newRow("seven") << 7 << 350;
    QTest::newRow("right end") << 20 << 1000;
}

void TestRunControl::slider()
{
    QFETCH(int, position);
    QFETCH(int, interval);
    Program program;
    Window()->speedSlider->setValue(position);
    QCOMPARE(Run().timer().interval(), interval);
    QCOMPARE(Window()->panelText(MainWindow::IntervalPanel), QString("Time interval: %1ms").arg(interval));
    QVERIFY(!Run().timer().isActive());
}

void TestRunControl::sameIntervalKeepsCountdown()
{
    Program program;
    Window()->speedSlider->setValue(20);
    Run().toggleRun();
    QTest::qWait(300);
    const int before = Run().timer().remainingTime();
    // About 700 ms of the 1000 should remain; the bound leaves some slack for the timer.
    QVERIFY(before <= 750);
    // A notification with the position unchanged, as at the end of a drag.
    Window()->changeSpeed();
    QVERIFY(Run().timer().remainingTime() <= before);
    // A new interval restarts the countdown.
    Window()->speedSlider->setValue(19);
    // Position 19 means 950 ms. The old countdown was at 750 or less, so more than 800 left proves
    // a restart.
    QVERIFY(Run().timer().remainingTime() > 800);
}

void TestRunControl::runsOnTheTimer()
{
    Program program;
    Draw({"xxx"}, 10, 10);
    Window()->speedSlider->setValue(1);
    Run().toggleRun();
    // Here the event loop fires the timer itself. Three ticks at 50 ms take about 150 ms; the 5
    // seconds are only a limit for slow machines.
    QVERIFY(QTest::qWaitFor([] { return State().statistics.steps >= 3; }, 5000));
    // Paused first, so that the counter cannot move between reading the label and reading the
    // state.
    Run().toggleRun();
    QCOMPARE(StatsWindow()->stepsValue->text(), QString::number(State().statistics.steps));
    QVERIFY(program.messages.empty());
}

// Faster and Slower move the slider as far as it goes, then change the
// generations a tick, which the interval panel tells, whole.
void TestRunControl::fasterAndSlower()
{
    Program program;
    QLabel *panel = Window()->statusPanels[MainWindow::IntervalPanel];
    // True when the panel is at least as wide as its text asks for and its right edge lies inside
    // the window.
    const auto shownWhole = [&] {
        return panel->width() >= panel->sizeHint().width()
            && panel->mapTo(Window(), QPoint(panel->width(), 0)).x() <= Window()->width();
    };
    for (int press = 0; press < 3; ++press)
        Trigger("fasterAction");
    // Three presses reach position 1 with the generations still at 1, which holds only if the
    // slider starts at 4.
    QCOMPARE(Window()->speedSlider->value(), 1);
    QCOMPARE(Run().timer().interval(), 50);
    QCOMPARE(Run().generationsPerTick(), 1);
    QCOMPARE(Window()->panelText(MainWindow::IntervalPanel), QString("Time interval: 50ms"));
    for (int press = 0; press < 6; ++press)
        Trigger("fasterAction");
    QCOMPARE(Window()->speedSlider->value(), 1);
    // Six doublings from 1 give 64.
    QCOMPARE(Run().generationsPerTick(), 64);
    QCOMPARE(Window()->panelText(MainWindow::IntervalPanel), QString("Time interval: 50ms, 64 generations a tick"));
    QVERIFY(shownWhole());
    // The keypad's keys too.
    QVERIFY(Program::ShowActive());
    QTest::keyClick(Window()->windowHandle(), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(Run().generationsPerTick(), 128);
    QTest::keyClick(Window()->windowHandle(), Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(Run().generationsPerTick(), 64);
    // Dragged, the slider leaves the generations a tick as they are.
    Window()->speedSlider->setValue(20);
    QCOMPARE(Run().generationsPerTick(), 64);
    QCOMPARE(Window()->panelText(MainWindow::IntervalPanel),
             QString("Time interval: 1000ms, 64 generations a tick"));
    // From position 20 and 64 generations, 19 presses bring the slider to 1 and 10 doublings reach
    // 65536. The other 11 must change nothing.
    for (int press = 0; press < 40; ++press)
        Trigger("fasterAction");
    QCOMPARE(Run().generationsPerTick(), RunController::MostGenerations);
    QCOMPARE(Window()->speedSlider->value(), 1);
    // Running, the rate reached follows, about every second.
    Trigger("notifyStableAction");
    Trigger("randomSeedAction");
    Run().toggleRun();
    QVERIFY(QTest::qWaitFor([] { return Run().rate() > 0; }, 5000));
    QVERIFY2(Window()->panelText(MainWindow::IntervalPanel).contains("/s)"),
             qPrintable(Window()->panelText(MainWindow::IntervalPanel)));
    QVERIFY(shownWhole());
    Run().toggleRun();
    // Pausing takes the rate out of the text again.
    QCOMPARE(Window()->panelText(MainWindow::IntervalPanel),
             QString("Time interval: 50ms, 65536 generations a tick"));
    // The way back takes 16 halvings and then 19 slider positions, 35 presses in all, so the last
    // 5 test the slow end.
    for (int press = 0; press < 40; ++press)
        Trigger("slowerAction");
    QCOMPARE(Run().generationsPerTick(), 1);
    QCOMPARE(Window()->speedSlider->value(), 20);
    QCOMPARE(Window()->panelText(MainWindow::IntervalPanel), QString("Time interval: 1000ms"));
}

// Supplies a main() with a QApplication, which the widgets need. The moc include has to follow
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestRunControl)
#include "tst_runcontrol.moc"
