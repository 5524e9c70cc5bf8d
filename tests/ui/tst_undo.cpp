#include "engine/presets.h"
#include "patterns/fileerror.h"
#include "support/boardtext.h"
#include "support/files.h"
#include "support/program.h"
#include "ui/customruledialog.h"

#include <QCheckBox>
#include <QtTest>

#include <functional>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// From AddressSanitizer's run-time library (its header is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Everything an undo or redo puts back, and what follows from it, as text.
QString Observed()
{
    const Statistics &s = State().statistics;
    Grid shown{};
    for (int x = 0; x < BoardSize; ++x)
        for (int y = 0; y < BoardSize; ++y)
            shown[CellIndex(x, y)] = (Window()->board->picture.pixel(10 * x + 5, 10 * y + 5) & 0xFFFFFF) == 0;
    return QStringList{
        "board " + QString::fromStdString(RowsOf(State().current, 0, 0, 60, 60)),
        "saved " + QString::fromStdString(RowsOf(State().saved, 0, 0, 60, 60)),
        "birth " + TableText(State().birth),
        "survive " + TableText(State().survive),
        QString("neighbourhood %1, started %2").arg(State().neighbourhood).arg(State().started),
        QString("entries %1 %2").arg(Window()->ruleList->currentIndex()).arg(Window()->neighbourhoodList->currentIndex()),
        "caption " + Window()->windowTitle(),
        QString("alive %1 dead %2 steps %3 births %4 deaths %5")
            .arg(s.alive).arg(s.dead).arg(s.steps).arg(s.births).arg(s.deaths),
        Window()->panelText(MainWindow::StepPanel),
        shown == State().current ? "picture shows the board" : "picture differs",
    }.join('\n');
}

// Bytes of memory in use by the process.
std::size_t AllocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

void ChooseCustomRule(const QString &boxes)
{
    QTimer::singleShot(0, [boxes] {
        for (int n = 0; n < 9; ++n) {
            RuleDialog()->birthBoxes[n]->setChecked(boxes[n] == '1');
            RuleDialog()->surviveBoxes[n]->setChecked(boxes[9 + n] == '1');
        }
        RuleDialog()->doneButton->click();
    });
    Window()->ruleList->setCurrentIndex(CustomIndex);
    emit Window()->ruleList->activated(CustomIndex);
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(Window()->ruleList, key, modifiers);
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void mixedStepsGoBackAndForth();
    void unchangedCommandsAddNoStep_data();
    void unchangedCommandsAddNoStep();
    void menuItemsFollowTheStack();
    void keysInBothWindows();
    void keysStayInPopup_data();
    void keysStayInPopup();
    void undoAndRedoStopTheRun();
    void stepKeptWhenChangeFails();
    void nestedStepsAreOne();
    void limitKeepsNewestSteps();

private:
    QTemporaryDir dir_;
};

// Each kind of step, then undo back to the start and redo to the end: every
// undo gives exactly what was there before its step, every redo exactly
// what was there after it.
void TestUndo::mixedStepsGoBackAndForth()
{
    const QString glider = dir_.filePath("glider.life");
    QVERIFY(PutFile(glider, " x\r\n  x\r\nxxx\r\n"));
    Program program;
    QVERIFY(Program::ShowActive());
    struct Step {
        const char *name;
        std::function<void()> before; // not a step of its own
        std::function<void()> step;
    };
    const Step steps[] = {
        {"click", {}, [] { QTest::mouseClick(Window()->board, Qt::LeftButton, {}, QPoint(15, 15)); }},
        {"stroke", {}, [] {
             QTest::mousePress(Window()->board, Qt::LeftButton, {}, QPoint(305, 305));
             QTest::mouseMove(Window()->board, QPoint(355, 305));
             QTest::mouseRelease(Window()->board, Qt::LeftButton, {}, QPoint(355, 305));
         }},
        {"Random seed", {}, [] { Key(Qt::Key_R); }},
        {"rule", {}, [] { Key(Qt::Key_Down); }},
        {"custom rule", {}, [] {
             ChooseCustomRule("000100100001100000");
             // The dialog has gone: the keys reach the main window again.
             QVERIFY(Program::ShowActive());
         }},
        {"neighbourhood", {}, [] { QTest::keyClick(Window()->neighbourhoodList, Qt::Key_Down); }},
        {"Reset", [] {
             Key(Qt::Key_Space);
             for (int i = 0; i < 3; ++i)
                 Run().tick();
             Key(Qt::Key_Space);
             QVERIFY(State().started && !Run().timer().isActive());
         }, [] { Key(Qt::Key_Backspace); }},
        {"Load", [&] { FileDialog::nextAnswers = {glider}; }, [] { Key(Qt::Key_O, Qt::ControlModifier); }},
        {"another click", {}, [] { QTest::mouseClick(Window()->board, Qt::RightButton, {}, QPoint(25, 5)); }},
        {"New game", [] {
             Key(Qt::Key_Return);
             Run().tick();
         }, [] { Key(Qt::Key_N, Qt::ControlModifier); }},
    };
    QStringList before, after;
    for (const Step &step : steps) {
        if (step.before)
            step.before();
        before << Observed();
        step.step();
        after << Observed();
        QVERIFY2(after.last() != before.last(), step.name);
        QCOMPARE(Model().undoStack()->count(), int(before.size()));
    }
    QCOMPARE(Window()->windowTitle(), QString("Tessaly - [glider.life]"));
    QVERIFY(program.messages.empty());

    for (qsizetype k = before.size() - 1; k >= 0; --k) {
        QVERIFY(Window()->undoAction->isEnabled());
        Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(Observed() == before[k], steps[k].name);
    }
    QVERIFY(!Window()->undoAction->isEnabled());
    for (qsizetype k = 0; k < after.size(); ++k) {
        QVERIFY(Window()->redoAction->isEnabled());
        if (k % 2)
            Key(Qt::Key_Y, Qt::ControlModifier);
        else
            Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(Observed() == after[k], steps[k].name);
    }
    QVERIFY(!Window()->redoAction->isEnabled());
    // Back to the middle and a new step: the steps that were undone are gone.
    for (int k = 0; k < 4; ++k)
        Trigger("undoAction");
    QCOMPARE(Observed(), before[6]);
    QTest::mouseClick(Window()->board, Qt::LeftButton, {}, QPoint(595, 595));
    QCOMPARE(Model().undoStack()->count(), 7);
    QVERIFY(!Window()->redoAction->isEnabled());
    Trigger("undoAction");
    QCOMPARE(Observed(), before[6]);
}

void TestUndo::unchangedCommandsAddNoStep_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("messages");
    QTest::newRow("Reset at the start pattern") << "reset" << 0;
    QTest::newRow("New game on an empty board") << "new" << 0;
    QTest::newRow("the rule in force") << "same rule" << 0;
    QTest::newRow("the neighbourhood in force") << "same neighbourhood" << 0;
    QTest::newRow("Custom closed without Done") << "custom closed" << 0;
    QTest::newRow("load cancelled") << "load cancelled" << 0;
    QTest::newRow("a load that fails") << "load fails" << 1;
    QTest::newRow("Random seed on a full board") << "random on full" << 0;
    QTest::newRow("a step forward") << "step" << 0;
    QTest::newRow("Start") << "start" << 0;
}

void TestUndo::unchangedCommandsAddNoStep()
{
    QFETCH(QString, command);
    QFETCH(int, messages);
    Program program;
    if (command == "reset") {
        Trigger("resetAction");
    } else if (command == "new") {
        Trigger("newGameAction");
    } else if (command == "same rule") {
        emit Window()->ruleList->activated(0);
    } else if (command == "same neighbourhood") {
        emit Window()->neighbourhoodList->activated(0);
    } else if (command == "custom closed") {
        QTimer::singleShot(0, [] { RuleDialog()->close(); });
        Window()->ruleList->setCurrentIndex(CustomIndex);
        emit Window()->ruleList->activated(CustomIndex);
        QCOMPARE(Window()->ruleList->currentIndex(), 0);
    } else if (command == "load cancelled") {
        FileDialog::nextAnswers = {std::nullopt};
        Trigger("openAction");
    } else if (command == "load fails") {
        FileDialog::nextAnswers = {"/proc/self/mem"};
        Trigger("openAction");
    } else if (command == "random on full") {
        State().current.fill(1);
        CountCells(State());
        Trigger("randomSeedAction");
    } else if (command == "step") {
        ToggleCell(State(), 1, 1);
        Trigger("stepAction");
        Run().tick();
        QCOMPARE(State().statistics.steps, 1);
    } else if (command == "start") {
        ToggleCell(State(), 1, 1);
        Trigger("startAction");
        QCOMPARE(int(State().started), 1);
    }
    QCOMPARE(int(program.messages.size()), messages);
    QCOMPARE(Model().undoStack()->count(), 0);
    QVERIFY(!Window()->undoAction->isEnabled());
}

void TestUndo::menuItemsFollowTheStack()
{
    Program program;
    QVERIFY(Program::ShowActive());
    auto state = [] {
        return QString("%1 %2, %3 %4")
            .arg(Window()->undoAction->text(), Window()->undoAction->isEnabled() ? "on" : "off", Window()->redoAction->text(),
                 Window()->redoAction->isEnabled() ? "on" : "off");
    };
    QCOMPARE(state(), QString("Undo\tCtrl+Z off, Redo\tShift+Ctrl+Z off"));
    Trigger("randomSeedAction");
    QCOMPARE(state(), QString("Undo\tCtrl+Z on, Redo\tShift+Ctrl+Z off"));
    Trigger("undoAction");
    QCOMPARE(state(), QString("Undo\tCtrl+Z off, Redo\tShift+Ctrl+Z on"));
    QCOMPARE(Window()->redoAction->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    // With nothing to undo, the key does nothing, not even stop the run.
    Key(Qt::Key_Space);
    Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Run().timer().isActive());
    QCOMPARE(state(), QString("Undo\tCtrl+Z off, Redo\tShift+Ctrl+Z on"));
}

void TestUndo::keysInBothWindows()
{
    Program program;
    QVERIFY(Program::ShowActive());
    Key(Qt::Key_R);
    const int alive = LiveCells(State().current);
    QVERIFY(alive > 300);
    StatsWindow()->show();
    StatsWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(StatsWindow()));
    QTest::keyClick(StatsWindow(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(LiveCells(State().current), 0);
    QTest::keyClick(StatsWindow(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(LiveCells(State().current), alive);
    QTest::keyClick(StatsWindow(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(StatsWindow(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(LiveCells(State().current), alive);
}

void TestUndo::keysStayInPopup_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
}

void TestUndo::keysStayInPopup()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Program program;
    QVERIFY(Program::ShowActive());
    // One step to undo and one to redo.
    Trigger("randomSeedAction");
    Trigger("newGameAction");
    Trigger("randomSeedAction");
    Trigger("undoAction");
    const QString before = Observed();
    Window()->neighbourhoodList->showPopup();
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Observed(), before);
    QCOMPARE(Model().undoStack()->index(), 2);
    Window()->neighbourhoodList->hidePopup();
}

void TestUndo::undoAndRedoStopTheRun()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QTest::mouseClick(Window()->board, Qt::LeftButton, {}, QPoint(25, 25));
    Key(Qt::Key_Return); // a single step waiting for its tick
    Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(int(Run().stepPending()), 0);
    QCOMPARE(Window()->startButton->text(), QString("Start"));
    QCOMPARE(LiveCells(State().current), 0);
    Key(Qt::Key_Space);
    QVERIFY(Run().timer().isActive());
    Key(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!Run().timer().isActive());
    QCOMPARE(Window()->startButton->text(), QString("Start"));
    QCOMPARE(RowsOf(State().current, 2, 2, 2, 2), std::string("x./.."));
}

// A change that ends in an error after changing something is still a step.
void TestUndo::stepKeptWhenChangeFails()
{
    Program program;
    QVERIFY_THROWS_EXCEPTION(FileError, Model().asOneEdit("Load", [] {
        ToggleCell(State(), 3, 4);
        throw FileError("broken");
    }));
    QCOMPARE(Model().undoStack()->count(), 1);
    Trigger("undoAction");
    QCOMPARE(LiveCells(State().current), 0);
}

// A handler that makes its own step, run as another step (a load inside a
// command that is undoable as a whole): one step.
void TestUndo::nestedStepsAreOne()
{
    Program program;
    Model().asOneEdit("Outer", [] {
        ToggleCell(State(), 1, 1);
        Model().asOneEdit("Inner", [] { ToggleCell(State(), 2, 2); });
        ToggleCell(State(), 3, 3);
    });
    QCOMPARE(Model().undoStack()->count(), 1);
    QCOMPARE(Model().undoStack()->undoText(), QString("Outer"));
    Trigger("undoAction");
    QCOMPARE(LiveCells(State().current), 0);
}

// The stack keeps the newest 1000 steps and forgets older ones, in a few
// MiB at most.
void TestUndo::limitKeepsNewestSteps()
{
    Program program;
    const std::size_t start = AllocatedBytes();
    // Step i makes cell i alive, counting along the rows.
    for (int i = 0; i < 1010; ++i)
        Window()->pressBoard(Qt::RightButton, 10 * (i % 60), 10 * (i / 60));
    const std::size_t held = AllocatedBytes() - start;
    qInfo("1000 steps hold %zu bytes, %zu a step", held, held / 1000);
    QVERIFY(held < 4 * 1024 * 1024);
    QCOMPARE(Model().undoStack()->count(), 1000);
    for (int i = 0; i < 1000; ++i)
        Trigger("undoAction");
    QVERIFY(!Window()->undoAction->isEnabled());
    QCOMPARE(LiveCells(State().current), 10);
    QCOMPARE(RowsOf(State().current, 0, 0, 11, 1), std::string("xxxxxxxxxx."));
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
