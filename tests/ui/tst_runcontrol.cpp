#include "support/boardtext.h"
#include "support/program.h"

#include <QtTest>

#include <functional>

namespace {
void Draw(std::initializer_list<std::string_view> rows, int left, int top)
{
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows.begin()[y].size()); ++x)
            if (rows.begin()[y][x] != '.')
                ToggleCell(boardState, left + x, top + y);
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

private:
    QTemporaryDir dir_;
};

void TestRunControl::startThenPauseBeforeTick()
{
    Program program;
    Draw({"xxx"}, 10, 10);
    Form1->Start_ButtonClick();
    QVERIFY(Form1->Timer->isActive());
    QCOMPARE(Form1->Start_Button->text(), QString("Pause"));
    QCOMPARE(int(boardState.started), 1);
    QCOMPARE(boardState.saved, boardState.current);
    Form1->Start_ButtonClick();
    QVERIFY(!Form1->Timer->isActive());
    QCOMPARE(Form1->Start_Button->text(), QString("Start"));
    QCOMPARE(int(boardState.started), 1);
    QCOMPARE(boardState.statistics.steps, 0);
}

void TestRunControl::stepFromIdle()
{
    Program program;
    Draw({"xxx"}, 10, 10);
    Form1->Step_ButtonClick();
    QVERIFY(Form1->Timer->isActive());
    QCOMPARE(Form1->Start_Button->text(), QString("Pause"));
    QCOMPARE(int(boardState.started), 0); // a step remembers nothing
    Form1->TimerTimer();
    QVERIFY(!Form1->Timer->isActive());
    QCOMPARE(Form1->Start_Button->text(), QString("Start"));
    QCOMPARE(int(boardState.stepPending), 0);
    QCOMPARE(boardState.statistics.steps, 1);
    QCOMPARE(RowsOf(boardState.current, 11, 9, 1, 3), std::string("x/x/x"));
}

void TestRunControl::stepWhileRunning()
{
    Program program;
    Draw({"xxx"}, 10, 10);
    Form1->Start_ButtonClick();
    Form1->TimerTimer();
    Form1->Step_ButtonClick();
    QVERIFY(Form1->Timer->isActive());
    Form1->TimerTimer();
    QVERIFY(!Form1->Timer->isActive());
    QCOMPARE(boardState.statistics.steps, 2);
}

void TestRunControl::stopCancelsPendingStep_data()
{
    QTest::addColumn<QString>("stopper");
    for (const char *name : {"Pause", "Reset", "New game", "Random seed", "Load", "Save", "Export"})
        QTest::newRow(name) << name;
}

void TestRunControl::stopCancelsPendingStep()
{
    QFETCH(QString, stopper);
    Program program;
    const QString file = dir_.filePath("stop.life");
    QFile(file).open(QIODevice::WriteOnly);
    const QHash<QString, std::function<void()>> stoppers = {
        {"Pause", [] { Form1->Start_ButtonClick(); }},
        {"Reset", [] { Form1->Reset1Click(); }},
        {"New game", [] { Form1->Newgame1Click(); }},
        {"Random seed", [] { Form1->Randomseed1Click(); }},
        {"Load", [&] { FileDialog::nextAnswers = {file}; Form1->Opengamefile1Click(); }},
        {"Save", [&] { FileDialog::nextAnswers = {file}; Form1->Savegamestate1Click(); }},
        {"Export", [] { FileDialog::nextAnswers = {std::nullopt}; Form1->Savegameasbmp1Click(); }},
    };
    Form1->Notify->trigger(); // no stop for an empty board after Reset or New game
    Draw({"xxx"}, 10, 10);
    Form1->Step_ButtonClick();
    stoppers[stopper]();
    QVERIFY(!Form1->Timer->isActive());
    QCOMPARE(int(boardState.stepPending), 0);
    // The next Start runs on as its caption promises.
    Form1->Start_ButtonClick();
    Form1->TimerTimer();
    Form1->TimerTimer();
    QVERIFY(Form1->Timer->isActive());
    QCOMPARE(Form1->Start_Button->text(), QString("Pause"));
}

void TestRunControl::resetBringsBackStartPattern()
{
    Program program;
    Form1->Newgame1Click();
    Draw({"xxx"}, 10, 10);
    Form1->Start_ButtonClick();
    Form1->TimerTimer();
    Form1->Start_ButtonClick();
    QCOMPARE(RowsOf(boardState.current, 10, 9, 3, 3), std::string(".x./.x./.x."));
    Form1->Reset1Click();
    QCOMPARE(RowsOf(boardState.current, 10, 9, 3, 3), std::string (".../xxx/..."));
    QCOMPARE(int(boardState.started), 0);
    QCOMPARE(boardState.statistics.alive, 3); // the board shown
    QCOMPARE(boardState.statistics.dead, 3597);
    QCOMPARE(boardState.statistics.steps, 0);
    QCOMPARE(Form1->Board->picture.pixel(105, 105) & 0xFFFFFF, 0u);
}

void TestRunControl::singleStepsRememberNothing()
{
    Program program;
    Draw({"xxx"}, 10, 10);
    Form1->Step_ButtonClick();
    Form1->TimerTimer();
    Form1->Step_ButtonClick();
    Form1->TimerTimer();
    Form1->Reset1Click();
    QCOMPARE(LiveCells(boardState.current), 0);
}

void TestRunControl::newGameMakesEmptyStartPattern()
{
    Program program;
    Draw({"xx", "xx"}, 0, 0);
    Form1->Start_ButtonClick();
    Form1->Newgame1Click();
    QCOMPARE(LiveCells(boardState.current), 0);
    QCOMPARE(LiveCells(boardState.saved), 0);
    QCOMPARE(int(boardState.started), 0);
    QVERIFY(!Form1->Timer->isActive());
    QCOMPARE(Form1->PanelText(2), QString("Step: 0"));
}

void TestRunControl::stableStates_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("text");
    QTest::newRow("block") << "xx/xx" << "That state is stable and there will be no futher changes.";
    QTest::newRow("empty") << "" << "All cells are dead and there will be no futher changes.";
    QTest::newRow("single cell dies") << "x" << "";
}

void TestRunControl::stableStates()
{
    QFETCH(QString, board);
    QFETCH(QString, text);
    Program program;
    const QStringList rows = board.split('/', Qt::SkipEmptyParts);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            ToggleCell(boardState, 20 + x, 20 + y);
    Form1->Start_ButtonClick();
    Form1->TimerTimer();
    if (text.isEmpty()) {
        // The cell's death is a change; the empty board shows next tick.
        QVERIFY(program.messages.empty());
        Form1->TimerTimer();
        text = "All cells are dead and there will be no futher changes.";
    }
    QCOMPARE(program.messages.size(), 1u);
    const Message &message = program.messages[0];
    QCOMPARE(message.caption, QString("Information"));
    QCOMPARE(message.icon, QMessageBox::Information);
    QCOMPARE(message.text, text);
    QVERIFY(!program.timerRanDuringMessage);
    QVERIFY(!Form1->Timer->isActive());
    QCOMPARE(Form1->Start_Button->text(), QString("Start"));
}

void TestRunControl::noNoticeWhenUnchecked()
{
    Program program;
    Form1->Notify->trigger();
    QVERIFY(!Form1->Notify->isChecked());
    Form1->Start_ButtonClick();
    for (int i = 0; i < 3; ++i)
        Form1->TimerTimer();
    QVERIFY(program.messages.empty());
    QVERIFY(Form1->Timer->isActive());
    QCOMPARE(boardState.statistics.steps, 3);
    QCOMPARE(Form1->PanelText(2), QString("Step: 3"));
    Form1->Notify->trigger();
    QVERIFY(Form1->Notify->isChecked());
}

void TestRunControl::slider_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("interval");
    QTest::newRow("left end") << 1 << 50;
    QTest::newRow("seven") << 7 << 350;
    QTest::newRow("right end") << 20 << 1000;
}

void TestRunControl::slider()
{
    QFETCH(int, position);
    QFETCH(int, interval);
    Program program;
    Form1->TrackBar->setValue(position);
    QCOMPARE(Form1->Timer->interval(), interval);
    QCOMPARE(Form1->PanelText(3), QString("Time interval: %1ms").arg(interval));
    QVERIFY(!Form1->Timer->isActive());
}

void TestRunControl::sameIntervalKeepsCountdown()
{
    Program program;
    Form1->TrackBar->setValue(20);
    Form1->Start_ButtonClick();
    QTest::qWait(300);
    const int before = Form1->Timer->remainingTime();
    QVERIFY(before <= 750);
    // A notification with the position unchanged, as at the end of a drag.
    Form1->TrackBarChange();
    QVERIFY(Form1->Timer->remainingTime() <= before);
    // A new interval restarts the countdown.
    Form1->TrackBar->setValue(19);
    QVERIFY(Form1->Timer->remainingTime() > 800);
}

void TestRunControl::runsOnTheTimer()
{
    Program program;
    Draw({"xxx"}, 10, 10);
    Form1->TrackBar->setValue(1);
    Form1->Start_ButtonClick();
    QVERIFY(QTest::qWaitFor([] { return boardState.statistics.steps >= 3; }, 5000));
    Form1->Start_ButtonClick();
    QCOMPARE(Info_Form->Label15->text(), QString::number(boardState.statistics.steps));
    QVERIFY(program.messages.empty());
}

QTEST_MAIN(TestRunControl)
#include "tst_runcontrol.moc"
