// The run on its own, with the model and no window.
#include "model/simulation.h"
#include "support/boardtext.h"
#include "ui/runcontroller.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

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

QTEST_GUILESS_MAIN(TestRunController)
#include "tst_runcontroller.moc"
