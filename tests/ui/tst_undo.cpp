#include "engine/presets.h"
#include "patterns/fileerror.h"
#include "support/boardtext.h"
#include "support/files.h"
#include "support/program.h"
#include "ui/customselect.h"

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
    const Statistics &s = boardState.statistics;
    Grid shown{};
    for (int x = 0; x < BoardSize; ++x)
        for (int y = 0; y < BoardSize; ++y)
            shown[CellIndex(x, y)] = (Form1->Board->picture.pixel(10 * x + 5, 10 * y + 5) & 0xFFFFFF) == 0;
    return QStringList{
        "board " + QString::fromStdString(RowsOf(boardState.current, 0, 0, 60, 60)),
        "saved " + QString::fromStdString(RowsOf(boardState.saved, 0, 0, 60, 60)),
        "birth " + TableText(boardState.birth),
        "survive " + TableText(boardState.survive),
        QString("neighbourhood %1, started %2").arg(boardState.neighbourhood).arg(boardState.started),
        QString("entries %1 %2").arg(Form1->ComboBox1->currentIndex()).arg(Form1->ComboBox2->currentIndex()),
        "caption " + Form1->windowTitle(),
        QString("alive %1 dead %2 steps %3 births %4 deaths %5")
            .arg(s.alive).arg(s.dead).arg(s.steps).arg(s.births).arg(s.deaths),
        Form1->PanelText(2),
        shown == boardState.current ? "picture shows the board" : "picture differs",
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
        for (int n = 0; n < 18; ++n)
            Custom_Select->findChild<QCheckBox *>(QString("CheckBox%1").arg(n + 1))->setChecked(boxes[n] == '1');
        Custom_Select->Button1->click();
    });
    Form1->ComboBox1->setCurrentIndex(CustomIndex);
    emit Form1->ComboBox1->activated(CustomIndex);
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(Form1->ComboBox1, key, modifiers);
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
        {"click", {}, [] { QTest::mouseClick(Form1->Board, Qt::LeftButton, {}, QPoint(15, 15)); }},
        {"stroke", {}, [] {
             QTest::mousePress(Form1->Board, Qt::LeftButton, {}, QPoint(305, 305));
             QTest::mouseMove(Form1->Board, QPoint(355, 305));
             QTest::mouseRelease(Form1->Board, Qt::LeftButton, {}, QPoint(355, 305));
         }},
        {"Random seed", {}, [] { Key(Qt::Key_R); }},
        {"rule", {}, [] { Key(Qt::Key_Down); }},
        {"custom rule", {}, [] {
             ChooseCustomRule("000100100001100000");
             // The dialog has gone: the keys reach the main window again.
             QVERIFY(Program::ShowActive());
         }},
        {"neighbourhood", {}, [] { QTest::keyClick(Form1->ComboBox2, Qt::Key_Down); }},
        {"Reset", [] {
             Key(Qt::Key_Space);
             for (int i = 0; i < 3; ++i)
                 Form1->TimerTimer();
             Key(Qt::Key_Space);
             QVERIFY(boardState.started && !Form1->Timer->isActive());
         }, [] { Key(Qt::Key_Backspace); }},
        {"Load", [&] { FileDialog::nextAnswers = {glider}; }, [] { Key(Qt::Key_O, Qt::ControlModifier); }},
        {"another click", {}, [] { QTest::mouseClick(Form1->Board, Qt::RightButton, {}, QPoint(25, 5)); }},
        {"New game", [] {
             Key(Qt::Key_Return);
             Form1->TimerTimer();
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
        QCOMPARE(Form1->UndoStack->count(), int(before.size()));
    }
    QCOMPARE(Form1->windowTitle(), QString("Tessaly - [glider.life]"));
    QVERIFY(program.messages.empty());

    for (qsizetype k = before.size() - 1; k >= 0; --k) {
        QVERIFY(Form1->Undo1->isEnabled());
        Key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(Observed() == before[k], steps[k].name);
    }
    QVERIFY(!Form1->Undo1->isEnabled());
    for (qsizetype k = 0; k < after.size(); ++k) {
        QVERIFY(Form1->Redo1->isEnabled());
        if (k % 2)
            Key(Qt::Key_Y, Qt::ControlModifier);
        else
            Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(Observed() == after[k], steps[k].name);
    }
    QVERIFY(!Form1->Redo1->isEnabled());
    // Back to the middle and a new step: the steps that were undone are gone.
    for (int k = 0; k < 4; ++k)
        Form1->Undo1->trigger();
    QCOMPARE(Observed(), before[6]);
    QTest::mouseClick(Form1->Board, Qt::LeftButton, {}, QPoint(595, 595));
    QCOMPARE(Form1->UndoStack->count(), 7);
    QVERIFY(!Form1->Redo1->isEnabled());
    Form1->Undo1->trigger();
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
        Form1->Reset1->trigger();
    } else if (command == "new") {
        Form1->Newgame1->trigger();
    } else if (command == "same rule") {
        emit Form1->ComboBox1->activated(0);
    } else if (command == "same neighbourhood") {
        emit Form1->ComboBox2->activated(0);
    } else if (command == "custom closed") {
        QTimer::singleShot(0, [] { Custom_Select->close(); });
        Form1->ComboBox1->setCurrentIndex(CustomIndex);
        emit Form1->ComboBox1->activated(CustomIndex);
        QCOMPARE(Form1->ComboBox1->currentIndex(), 0);
    } else if (command == "load cancelled") {
        FileDialog::nextAnswers = {std::nullopt};
        Form1->Opengamefile1->trigger();
    } else if (command == "load fails") {
        FileDialog::nextAnswers = {"/proc/self/mem"};
        Form1->Opengamefile1->trigger();
    } else if (command == "random on full") {
        boardState.current.fill(1);
        CountCells(boardState);
        Form1->Randomseed1->trigger();
    } else if (command == "step") {
        ToggleCell(boardState, 1, 1);
        Form1->Onestepforward1->trigger();
        Form1->TimerTimer();
        QCOMPARE(boardState.statistics.steps, 1);
    } else if (command == "start") {
        ToggleCell(boardState, 1, 1);
        Form1->Start1->trigger();
        QCOMPARE(int(boardState.started), 1);
    }
    QCOMPARE(int(program.messages.size()), messages);
    QCOMPARE(Form1->UndoStack->count(), 0);
    QVERIFY(!Form1->Undo1->isEnabled());
}

void TestUndo::menuItemsFollowTheStack()
{
    Program program;
    QVERIFY(Program::ShowActive());
    auto state = [] {
        return QString("%1 %2, %3 %4")
            .arg(Form1->Undo1->text(), Form1->Undo1->isEnabled() ? "on" : "off", Form1->Redo1->text(),
                 Form1->Redo1->isEnabled() ? "on" : "off");
    };
    QCOMPARE(state(), QString("Undo\tCtrl+Z off, Redo\tShift+Ctrl+Z off"));
    Form1->Randomseed1->trigger();
    QCOMPARE(state(), QString("Undo\tCtrl+Z on, Redo\tShift+Ctrl+Z off"));
    Form1->Undo1->trigger();
    QCOMPARE(state(), QString("Undo\tCtrl+Z off, Redo\tShift+Ctrl+Z on"));
    QCOMPARE(Form1->Redo1->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    // With nothing to undo, the key does nothing, not even stop the run.
    Key(Qt::Key_Space);
    Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Form1->Timer->isActive());
    QCOMPARE(state(), QString("Undo\tCtrl+Z off, Redo\tShift+Ctrl+Z on"));
}

void TestUndo::keysInBothWindows()
{
    Program program;
    QVERIFY(Program::ShowActive());
    Key(Qt::Key_R);
    const int alive = LiveCells(boardState.current);
    QVERIFY(alive > 300);
    Info_Form->show();
    Info_Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Info_Form));
    QTest::keyClick(Info_Form, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(LiveCells(boardState.current), 0);
    QTest::keyClick(Info_Form, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(LiveCells(boardState.current), alive);
    QTest::keyClick(Info_Form, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Info_Form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(LiveCells(boardState.current), alive);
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
    Form1->Randomseed1->trigger();
    Form1->Newgame1->trigger();
    Form1->Randomseed1->trigger();
    Form1->Undo1->trigger();
    const QString before = Observed();
    Form1->ComboBox2->showPopup();
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Observed(), before);
    QCOMPARE(Form1->UndoStack->index(), 2);
    Form1->ComboBox2->hidePopup();
}

void TestUndo::undoAndRedoStopTheRun()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QTest::mouseClick(Form1->Board, Qt::LeftButton, {}, QPoint(25, 25));
    Key(Qt::Key_Return); // a single step waiting for its tick
    Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!Form1->Timer->isActive());
    QCOMPARE(int(boardState.stepPending), 0);
    QCOMPARE(Form1->Start_Button->text(), QString("Start"));
    QCOMPARE(LiveCells(boardState.current), 0);
    Key(Qt::Key_Space);
    QVERIFY(Form1->Timer->isActive());
    Key(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!Form1->Timer->isActive());
    QCOMPARE(Form1->Start_Button->text(), QString("Start"));
    QCOMPARE(RowsOf(boardState.current, 2, 2, 2, 2), std::string("x./.."));
}

// A change that ends in an error after changing something is still a step.
void TestUndo::stepKeptWhenChangeFails()
{
    Program program;
    QVERIFY_THROWS_EXCEPTION(FileError, Form1->Undoable("Load", [] {
        ToggleCell(boardState, 3, 4);
        throw FileError("broken");
    }));
    QCOMPARE(Form1->UndoStack->count(), 1);
    Form1->Undo1->trigger();
    QCOMPARE(LiveCells(boardState.current), 0);
}

// A handler that makes its own step, run as another step (a load inside a
// command that is undoable as a whole): one step.
void TestUndo::nestedStepsAreOne()
{
    Program program;
    Form1->Undoable("Outer", [] {
        ToggleCell(boardState, 1, 1);
        Form1->Undoable("Inner", [] { ToggleCell(boardState, 2, 2); });
        ToggleCell(boardState, 3, 3);
    });
    QCOMPARE(Form1->UndoStack->count(), 1);
    QCOMPARE(Form1->UndoStack->undoText(), QString("Outer"));
    Form1->Undo1->trigger();
    QCOMPARE(LiveCells(boardState.current), 0);
}

// The stack keeps the newest 1000 steps and forgets older ones, in a few
// MiB at most.
void TestUndo::limitKeepsNewestSteps()
{
    Program program;
    const std::size_t start = AllocatedBytes();
    // Step i makes cell i alive, counting along the rows.
    for (int i = 0; i < 1010; ++i)
        Form1->BoardMouseDown(Qt::RightButton, {}, 10 * (i % 60), 10 * (i / 60));
    const std::size_t held = AllocatedBytes() - start;
    qInfo("1000 steps hold %zu bytes, %zu a step", held, held / 1000);
    QVERIFY(held < 4 * 1024 * 1024);
    QCOMPARE(Form1->UndoStack->count(), 1000);
    for (int i = 0; i < 1000; ++i)
        Form1->Undo1->trigger();
    QVERIFY(!Form1->Undo1->isEnabled());
    QCOMPARE(LiveCells(boardState.current), 10);
    QCOMPARE(RowsOf(boardState.current, 0, 0, 11, 1), std::string("xxxxxxxxxx."));
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
