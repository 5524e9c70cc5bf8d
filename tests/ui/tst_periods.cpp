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
    const Statistics &s = boardState.statistics;
    return QString::fromStdString(RowsOf(boardState.current, 0, 0, 60, 60))
        + QString("\nalive %1 births %2 deaths %3 steps %4 changes %5 factor %6\n")
              .arg(s.alive).arg(s.births).arg(s.deaths).arg(s.steps).arg(s.changes).arg(s.factor)
        + Form1->PanelText(2) + ' ' + Info_Form->Label15->text() + ' ' + Info_Form->Label10->text();
}

// Loads `rows` at (left, top), as a file would be loaded.
void Load(const QString &rows, int left, int top)
{
    Form1->LoadPattern(Pattern{GridFromText(rows, left, top), std::nullopt}, "pattern.cells");
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(Form1, key, modifiers);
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
    QTest::newRow("glider") << ".x./..x/xxx" << true << "" << 30 << "-";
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
    QVERIFY(!Form1->NotifyRepeat->isChecked());
    if (notify)
        Form1->NotifyRepeat->trigger();
    QCOMPARE(Form1->NotifyRepeat->isChecked(), notify);
    Load(rows, 20, 20);
    QCOMPARE(Info_Form->Label17->text(), QString("-"));

    Form1->Start_ButtonClick();
    for (int i = 0; i < 40 && Form1->Timer->isActive() && boardState.statistics.steps < steps; ++i)
        Form1->TimerTimer();
    QCOMPARE(boardState.statistics.steps, steps);
    QCOMPARE(Info_Form->Label17->text(), period);
    if (message.isEmpty()) {
        QVERIFY(program.messages.empty());
        QVERIFY(Form1->Timer->isActive());
        return;
    }
    QCOMPARE(program.messages.size(), 1u);
    QCOMPARE(program.messages[0].caption, QString("Information"));
    QCOMPARE(program.messages[0].icon, QMessageBox::Information);
    QCOMPARE(program.messages[0].text, message);
    QVERIFY(!program.timerRanDuringMessage);
    QVERIFY(!Form1->Timer->isActive());

    // Started again, the run goes on: the period is known already.
    if (period != "1") {
        Form1->Start_ButtonClick();
        for (int i = 0; i < 2 * steps; ++i)
            Form1->TimerTimer();
        QCOMPARE(program.messages.size(), 1u);
        QVERIFY(Form1->Timer->isActive());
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
    QTest::mouseClick(Form1->Board, Qt::LeftButton, {}, QPoint(5, 5)); // an undoable step
    QTest::mouseClick(Form1->Board, Qt::LeftButton, {}, QPoint(5, 5));
    Form1->Start_ButtonClick();
    for (int i = 0; i < 3; ++i)
        Form1->TimerTimer();
    Form1->Start_ButtonClick();
    QCOMPARE(Info_Form->Label17->text(), QString("2"));
    QVERIFY(Form1->Onestepback1->isEnabled());

    if (change == "click")
        QTest::mouseClick(Form1->Board, Qt::LeftButton, {}, QPoint(595, 595));
    else if (change == "rule")
        QTest::keyClick(Form1->ComboBox1, Qt::Key_Down);
    else if (change == "neighbourhood")
        QTest::keyClick(Form1->ComboBox2, Qt::Key_Down);
    else if (change == "Random seed")
        Form1->Randomseed1->trigger();
    else if (change == "Reset")
        Form1->Reset1->trigger();
    else if (change == "New game")
        Form1->Newgame1->trigger();
    else if (change == "undo")
        Form1->Undo1->trigger();
    QCOMPARE(Info_Form->Label17->text(), QString("-"));
    QVERIFY(!Form1->Onestepback1->isEnabled());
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
    BoardState reference = boardState;
    QStringList seen{Observed()};
    Form1->Start_ButtonClick();
    for (int generation = 1; generation <= 7; ++generation) {
        Form1->TimerTimer();
        ReferenceStep(reference);
        QCOMPARE(RowsOf(boardState.current, 0, 0, 60, 60), RowsOf(reference.current, 0, 0, 60, 60));
        seen << Observed();
    }
    QVERIFY(Form1->Timer->isActive());

    for (int generation = 6; generation >= 0; --generation) {
        QVERIFY(Form1->Onestepback1->isEnabled());
        Key(Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(!Form1->Timer->isActive());
        QCOMPARE(Form1->Start_Button->text(), QString("Start"));
        QCOMPARE(Observed(), seen[generation]);
        QCOMPARE(Form1->Board->picture.pixel(10 * 12 + 5, 10 * 40 + 5) & 0xFFFFFF,
                 boardState.current[CellIndex(12, 40)] ? 0u : 0xFFFFFFu);
    }
    QVERIFY(!Form1->Onestepback1->isEnabled());
    QCOMPARE(Info_Form->Label17->text(), QString("-"));

    // Forward again from the start: the same generations, and the period
    // found again once the run gets there.
    Form1->Start_ButtonClick();
    for (int generation = 1; generation <= 4; ++generation) {
        Form1->TimerTimer();
        QCOMPARE(Observed(), seen[generation]);
    }
    QCOMPARE(Info_Form->Label17->text(), QString("3"));
    Key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(Observed(), seen[3]);
    QCOMPARE(Info_Form->Label17->text(), QString("3"));
    QVERIFY(program.messages.empty());
}

// Nothing to step back to at start-up, after a load or a single click; a
// single step gives one generation to step back over.
void TestPeriods::stepBackGreyedOut()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QVERIFY(!Form1->Onestepback1->isEnabled());
    QTest::mouseClick(Form1->Board, Qt::LeftButton, {}, QPoint(305, 305));
    QVERIFY(!Form1->Onestepback1->isEnabled());
    const QString lonely = Observed();
    Key(Qt::Key_Return);
    Form1->TimerTimer();
    QCOMPARE(boardState.statistics.steps, 1);
    QVERIFY(Form1->Onestepback1->isEnabled());
    Key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(Observed(), lonely);
    QVERIFY(!Form1->Onestepback1->isEnabled());
    // Greyed out, the key does nothing.
    Key(Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(Observed(), lonely);
}

QTEST_MAIN(TestPeriods)
#include "tst_periods.moc"
