#include "support/boardtext.h"
#include "support/program.h"
#include "support/referencestep.h"

#include <QtTest>

namespace {

const char *const Pulsar = "..xxx...xxx../............./x....x.x....x/x....x.x....x/"
                           "x....x.x....x/..xxx...xxx../............./..xxx...xxx../"
                           "x....x.x....x/x....x.x....x/x....x.x....x/............./"
                           "..xxx...xxx..";

// The board, the run's counters and what the window shows of them.
QString Observed()
{
    const Statistics &s = State().statistics;
    return QString::fromStdString(RowsOf(State().current, 0, 0, 60, 60))
        + QString("\nalive %1 births %2 deaths %3 steps %4 changes %5 factor %6\n")
              .arg(s.alive).arg(s.births).arg(s.deaths).arg(s.steps).arg(s.changes).arg(s.factor)
        + Window()->panelText(MainWindow::StepPanel) + ' ' + StatsWindow()->stepsValue->text() + ' ' + StatsWindow()->aliveValue->text();
}

// Loads `rows` at (left, top), as a file would be loaded.
void Load(const QString &rows, int left, int top)
{
    Run().stop();
    Model().startWith(Pattern{GridFromText(rows, left, top), std::nullopt, std::nullopt}, "pattern.cells");
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(Window(), key, modifiers);
}

} // namespace

class TestPeriods : public QObject {
    Q_OBJECT

private slots:
    void repeatNotice_data();
    void repeatNotice();
    void periodForgotten_data();
    void periodForgotten();
    void stepBackThroughOscillator();
    void stepBackGreyedOut();
};

void TestPeriods::repeatNotice_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("notify"); // "Notify about repeating states" checked
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("steps");    // the generation the run stops at, or runs to
    QTest::addColumn<QString>("period"); // as the statistics window shows it then

    QTest::newRow("blinker") << "xxx" << true << "The pattern repeats every 2 generations." << 2 << "2";
    QTest::newRow("pulsar") << Pulsar << true << "The pattern repeats every 3 generations." << 3 << "3";
    QTest::newRow("pentadecathlon") << "..x....x../xx.xxxx.xx/..x....x.." << true
                                    << "The pattern repeats every 15 generations." << 15 << "15";
    QTest::newRow("block: the stable notice instead")
        << "xx/xx" << true << "That state is stable and there will be no futher changes." << 1 << "1";
    QTest::newRow("blinker, unchecked") << "xxx" << false << "" << 7 << "2";
    QTest::newRow("glider: it moves") << ".x./..x/xxx" << true << "The pattern moves by (1, 1) every 4 generations."
                                      << 4 << "-";
    QTest::newRow("lightweight spaceship: it moves left") << ".x..x/x..../x...x/xxxx." << true
                                                          << "The pattern moves by (-2, 0) every 4 generations." << 4
                                                          << "-";
    QTest::newRow("glider, unchecked") << ".x./..x/xxx" << false << "" << 30 << "-";
}

// A run stops when it finds a period of 2 or more, once, and only with the
// option checked; the statistics window shows the period either way.
void TestPeriods::repeatNotice()
{
    QFETCH(QString, rows);
    QFETCH(bool, notify);
    QFETCH(QString, message);
    QFETCH(int, steps);
    QFETCH(QString, period);

    Program program;
    QVERIFY(!Window()->notifyRepeatAction->isChecked());
    if (notify)
        Trigger("notifyRepeatAction");
    QCOMPARE(Window()->notifyRepeatAction->isChecked(), notify);
    Load(rows, 20, 20);
    QCOMPARE(StatsWindow()->periodValue->text(), QString("-"));

    Run().toggleRun();
    for (int i = 0; i < 40 && Run().timer().isActive() && State().statistics.steps < steps; ++i)
        Run().tick();
    QCOMPARE(State().statistics.steps, steps);
    QCOMPARE(StatsWindow()->periodValue->text(), period);
    if (message.isEmpty()) {
        QVERIFY(program.messages.empty());
        QVERIFY(Run().timer().isActive());
        return;
    }
    QCOMPARE(program.messages.size(), 1u);
    QCOMPARE(program.messages[0].caption, QString("Information"));
    QCOMPARE(program.messages[0].icon, QMessageBox::Information);
    QCOMPARE(program.messages[0].text, message);
    QVERIFY(!program.timerRanDuringMessage);
    QVERIFY(!Run().timer().isActive());

    // Started again, the run goes on: the period is known already.
    if (period != "1") {
        Run().toggleRun();
        for (int i = 0; i < 2 * steps; ++i)
            Run().tick();
        QCOMPARE(program.messages.size(), 1u);
        QVERIFY(Run().timer().isActive());
    }
}

void TestPeriods::periodForgotten_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"click", "rule", "neighbourhood", "Random seed", "Reset", "New game", "undo"})
        QTest::newRow(change) << change;
}

// The period belongs to the boards since the last change other than a
// generation: any such change forgets it, and it is found again from there.
void TestPeriods::periodForgotten()
{
    QFETCH(QString, change);
    Program program;
    Load("xxx", 30, 30);
    QTest::mouseClick(Window()->board, Qt::LeftButton, {}, QPoint(5, 5)); // an undoable step
    QTest::mouseClick(Window()->board, Qt::LeftButton, {}, QPoint(5, 5));
    Run().toggleRun();
    for (int i = 0; i < 3; ++i)
        Run().tick();
    Run().toggleRun();
    QCOMPARE(StatsWindow()->periodValue->text(), QString("2"));
    QVERIFY(Window()->stepBackAction->isEnabled());

    if (change == "click")
        QTest::mouseClick(Window()->board, Qt::LeftButton, {}, QPoint(595, 595));
    else if (change == "rule")
        QTest::keyClick(Window()->ruleList, Qt::Key_Down);
    else if (change == "neighbourhood")
        QTest::keyClick(Window()->neighbourhoodList, Qt::Key_Down);
    else if (change == "Random seed")
        Trigger("randomSeedAction");
    else if (change == "Reset")
        Trigger("resetAction");
    else if (change == "New game")
        Trigger("newGameAction");
    else if (change == "undo")
        Trigger("undoAction");
    QCOMPARE(StatsWindow()->periodValue->text(), QString("-"));
    QVERIFY(!Window()->stepBackAction->isEnabled());
}

// Steps back through a pulsar's run, one key press at a time, each time to
// exactly the board and counters the run had then; the run stops.
void TestPeriods::stepBackThroughOscillator()
{
    Program program;
    QVERIFY(Program::ShowActive());
    Load(Pulsar, 10, 40);

    // What the window shows at each generation, and the boards from a plain
    // step of their own.
    BoardState reference = State();
    QStringList seen{Observed()};
    Run().toggleRun();
    for (int generation = 1; generation <= 7; ++generation) {
        Run().tick();
        ReferenceStep(reference);
        QCOMPARE(RowsOf(State().current, 0, 0, 60, 60), RowsOf(reference.current, 0, 0, 60, 60));
        seen << Observed();
    }
    QVERIFY(Run().timer().isActive());

    for (int generation = 6; generation >= 0; --generation) {
        QVERIFY(Window()->stepBackAction->isEnabled());
        Key(Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(!Run().timer().isActive());
        QCOMPARE(Window()->startButton->text(), QString("Start"));
        QCOMPARE(Observed(), seen[generation]);
        QCOMPARE(Window()->board->picture.pixel(10 * 12 + 5, 10 * 40 + 5) & 0xFFFFFF,
                 State().current[CellIndex(12, 40)] ? 0u : 0xFFFFFFu);
    }
    QVERIFY(!Window()->stepBackAction->isEnabled());
    QCOMPARE(StatsWindow()->periodValue->text(), QString("-"));

    // Forward again from the start: the same generations, and the period
    // found again once the run gets there.
    Run().toggleRun();
    for (int generation = 1; generation <= 4; ++generation) {
        Run().tick();
        QCOMPARE(Observed(), seen[generation]);
    }
    QCOMPARE(StatsWindow()->periodValue->text(), QString("3"));
    Key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(Observed(), seen[3]);
    QCOMPARE(StatsWindow()->periodValue->text(), QString("3"));
    QVERIFY(program.messages.empty());
}

// Nothing to step back to at start-up, after a load or a single click; a
// single step gives one generation to step back over.
void TestPeriods::stepBackGreyedOut()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QVERIFY(!Window()->stepBackAction->isEnabled());
    QTest::mouseClick(Window()->board, Qt::LeftButton, {}, QPoint(305, 305));
    QVERIFY(!Window()->stepBackAction->isEnabled());
    const QString lonely = Observed();
    Key(Qt::Key_Return);
    Run().tick();
    QCOMPARE(State().statistics.steps, 1);
    QVERIFY(Window()->stepBackAction->isEnabled());
    Key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(Observed(), lonely);
    QVERIFY(!Window()->stepBackAction->isEnabled());
    // Greyed out, the key does nothing.
    Key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(Observed(), lonely);
}

QTEST_MAIN(TestPeriods)
#include "tst_periods.moc"
