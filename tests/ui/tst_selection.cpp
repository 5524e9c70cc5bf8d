// The pattern editor in the window: selections made with the pointer at
// several scales, the cursor modes, the floating paste and where a click
// puts it, the clipboard, Esc, and what the board shows over the cells.
#include "support/boardtext.h"
#include "support/pointer.h"
#include "support/program.h"

#include "model/simulation.h"
#include "ui/editingcommands.h"
#include "ui/mainwindow.h"
#include "ui/settings.h"
#include "view/boardoverlay.h"

#include <QClipboard>
#include <QInputDialog>
#include <QSpinBox>
#include <QtTest>

namespace {

// "x,y w×h", or "none".
QString SelectionText()
{
    const std::optional<CellRect> &selection = Model().selection();
    if (!selection)
        return QStringLiteral("none");
    return QStringLiteral("%1,%2 %3x%4").arg(selection->x).arg(selection->y).arg(selection->width).arg(selection->height);
}

// The middle of cell (x, y) on the start-up board.
QPoint CellPixel(int x, int y)
{
    return {10 * x + 5, 10 * y + 5};
}

// A glider drawn at (10, 10) with the pointer's clicks, as a user draws it.
void DrawGlider()
{
    for (const auto &[x, y] : {std::pair(11, 10), {12, 11}, {10, 12}, {11, 12}, {12, 12}})
        DragOverBoard({CellPixel(x, y)});
}

void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    DragOverBoard({at}, button);
}

void SetClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

class TestSelection : public QObject {
    Q_OBJECT

private slots:
    void selectingWithThePointer_data();
    void selectingWithThePointer();
    void movingTheSelection();
    void floatingPaste_data();
    void floatingPaste();
    void pasteThatTakesTheBoard_data();
    void pasteThatTakesTheBoard();
    void escapeMeanings();
    void copyAndCutTheSelection();
    void commandsFollowTheSelection();
    void rotationThatDoesNotFit();
    void randomFillDensityIsKept();
    void selectionDrawnOverTheBoard();
};

void TestSelection::selectingWithThePointer_data()
{
    QTest::addColumn<QSize>("board"); // a negative height: the edges wrap
    QTest::addColumn<QString>("how"); // "shift", "select mode" or "draw mode"
    QTest::addColumn<QList<QPoint>>("path"); // pixels from the board's top-left corner
    QTest::addColumn<QString>("selected");

    const QSize startUp(60, 60);
    QTest::newRow("Shift+drag in Draw mode") << startUp << "shift" << QList{CellPixel(8, 9), CellPixel(12, 13)}
                                             << "8,9 5x5";
    QTest::newRow("Select mode, dragged up and left") << startUp << "select mode"
                                                      << QList{CellPixel(12, 13), CellPixel(9, 9), CellPixel(8, 9)}
                                                      << "8,9 5x5";
    QTest::newRow("dragged past the board's corner") << startUp << "select mode"
                                                     << QList{CellPixel(55, 56), QPoint(700, 640)} << "55,56 5x4";
    // On a torus too: a drag does not run across the edge.
    QTest::newRow("dragged past the corner of a torus") << QSize(60, -60) << "select mode"
                                                        << QList{CellPixel(55, 56), QPoint(700, 640)} << "55,56 5x4";
    QTest::newRow("dragged in one column") << startUp << "shift" << QList{CellPixel(3, 2), CellPixel(3, 40)}
                                           << "3,2 1x39";
    QTest::newRow("a drag in Draw mode draws") << startUp << "draw mode" << QList{CellPixel(8, 9), CellPixel(12, 9)}
                                               << "none";
    // 3 pixels a cell, the board filling the picture.
    QTest::newRow("200 x 200") << QSize(200, 200) << "shift" << QList{QPoint(61, 91), QPoint(121, 106)}
                               << "20,30 21x6";
    // 2 cells a pixel: a pixel holds a pair of cells, both taken.
    // An odd side: the last pixel's pair of cells is one cell, the board's
    // last, also on a torus.
    QTest::newRow("999 x 999 torus, to its last pixel") << QSize(999, -999) << "shift"
                                                        << QList{QPoint(490, 490), QPoint(510, 510)} << "980,980 19x19";
    QTest::newRow("1000 x 1000") << QSize(1000, 1000) << "shift" << QList{QPoint(10, 20), QPoint(20, 30)}
                                 << "20,40 22x22";
}

void TestSelection::selectingWithThePointer()
{
    QFETCH(QSize, board);
    QFETCH(QString, how);
    QFETCH(QList<QPoint>, path);
    QFETCH(QString, selected);
    Program program;
    QVERIFY(Program::ShowActive());
    Model().setTopology({board.width(), std::abs(board.height()), board.height() < 0});
    if (how == "select mode")
        Trigger("selectModeAction");
    const QPoint corner(Window()->boardView->layout().left, Window()->boardView->layout().top);
    for (QPoint &point : path)
        point += corner;
    DragOverBoard(path, Qt::LeftButton, how == "shift" ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(SelectionText(), selected);
    const int undoable = Model().undoStack()->count();
    // A click selects nothing, and neither is an edit.
    DragOverBoard({path.first()}, Qt::LeftButton, how == "shift" ? Qt::ShiftModifier : Qt::NoModifier);
    if (how != "draw mode") {
        QCOMPARE(SelectionText(), QString("none"));
        QCOMPARE(Model().undoStack()->count(), undoable);
    }
}

// Move mode: a drag inside the selection moves its cells, as one edit that
// undo takes back whole; a drag outside it pans the board.
void TestSelection::movingTheSelection()
{
    Program program;
    QVERIFY(Program::ShowActive());
    DrawGlider();
    Model().select({10, 10, 3, 3});
    QTest::keyClick(Window(), Qt::Key_F5);
    QCOMPARE(Window()->boardView->cursorMode(), CursorMode::Move);
    const int edits = Model().undoStack()->count();
    DragOverBoard({CellPixel(11, 11), CellPixel(15, 13), CellPixel(21, 16)});
    QCOMPARE(SelectionText(), QString("20,15 3x3"));
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 10, 10, 3, 3)), QString(".../.../..."));
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 20, 15, 3, 3)), QString(".x./..x/xxx"));
    QCOMPARE(Model().undoStack()->count(), edits + 1);
    Trigger("undoAction");
    QCOMPARE(SelectionText(), QString("10,10 3x3"));
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 10, 10, 3, 3)), QString(".x./..x/xxx"));

    // Zoomed in, a drag outside the selection pans and changes no cell.
    Window()->boardView->zoomIn();
    const Grid before = State().current;
    const int scrolled = Window()->boardView->horizontalBar->value();
    DragOverBoard({QPoint(500, 500), QPoint(400, 500)});
    QCOMPARE(Window()->boardView->horizontalBar->value(), scrolled + 100);
    QVERIFY(State().current == before);
    QCOMPARE(SelectionText(), QString("10,10 3x3"));
}

void TestSelection::floatingPaste_data()
{
    QTest::addColumn<QString>("location"); // the Paste location item's object name
    QTest::addColumn<QString>("mode");     // the Paste mode item's
    QTest::addColumn<QPoint>("corner");    // the paste's top-left cell, the pointer on (30, 30)
    QTest::addColumn<QString>("rows");     // the 5 x 4 cells from (28, 28) afterwards
    QTest::addColumn<int>("alive");

    // The clipboard's 3 x 2 pattern "xxx/x..", and two live cells of the
    // board at (30, 30) and (31, 31) beneath it or beside it.
    QTest::newRow("top left") << "topLeftAction" << "orModeAction" << QPoint(30, 30)
                              << "...../...../..xxx/..xx." << 5;
    QTest::newRow("top right") << "topRightAction" << "orModeAction" << QPoint(28, 30)
                               << "...../...../xxx../x..x." << 5;
    QTest::newRow("bottom left") << "bottomLeftAction" << "orModeAction" << QPoint(30, 29)
                                 << "...../..xxx/..x../...x." << 5;
    QTest::newRow("bottom right") << "bottomRightAction" << "orModeAction" << QPoint(28, 29)
                                  << "...../xxx../x.x../...x." << 6;
    QTest::newRow("middle") << "middleAction" << "orModeAction" << QPoint(29, 30) << "...../...../.xxx./.x.x."
                            << 5;
    QTest::newRow("copy mode clears beneath") << "topLeftAction" << "copyModeAction" << QPoint(30, 30)
                                              << "...../...../..xxx/..x.." << 4;
    QTest::newRow("xor mode flips beneath") << "topLeftAction" << "xorModeAction" << QPoint(30, 30)
                                            << "...../...../...xx/..xx." << 4;
}

// Onto live cells the clipboard's pattern floats under the pointer, held at
// the chosen location, until a click places it in the chosen mode: one edit,
// the pasted cells selected.
void TestSelection::floatingPaste()
{
    QFETCH(QString, location);
    QFETCH(QString, mode);
    QFETCH(QPoint, corner);
    QFETCH(QString, rows);
    QFETCH(int, alive);
    Program program;
    QVERIFY(Program::ShowActive());
    Click(CellPixel(30, 30));
    Click(CellPixel(31, 31));
    Trigger(qPrintable(location));
    Trigger(qPrintable(mode));
    SetClipboard("x = 3, y = 2, rule = B3/S23\n3o$o!");
    const int edits = Model().undoStack()->count();
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(program.messages.empty());
    QVERIFY(Window()->boardView->floating());
    QCOMPARE(LiveCells(State().current), 2); // nothing placed yet
    SendToBoard(QEvent::MouseMove, CellPixel(20, 20), Qt::NoButton, Qt::NoButton);
    QCOMPARE(Window()->boardView->floatingCorner(), corner - QPoint(10, 10));
    SendToBoard(QEvent::MouseMove, CellPixel(30, 30), Qt::NoButton, Qt::NoButton);
    QCOMPARE(Window()->boardView->floatingCorner(), corner);
    Click(CellPixel(30, 30));
    QVERIFY(!Window()->boardView->floating());
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 28, 28, 5, 4)), rows);
    QCOMPARE(LiveCells(State().current), alive);
    QCOMPARE(SelectionText(), QString("%1,%2 3x2").arg(corner.x()).arg(corner.y()));
    QCOMPARE(Model().undoStack()->count(), edits + 1);
    Trigger("undoAction");
    QCOMPARE(LiveCells(State().current), 2);
    QCOMPARE(SelectionText(), QString("none"));
}

void TestSelection::pasteThatTakesTheBoard_data()
{
    QTest::addColumn<bool>("liveCells");    // the board has some before the paste
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("outcome"); // "loaded", "asks", or the error or status text

    const QString glider = "x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!";
    QTest::newRow("onto an empty board: loaded with its rule") << false << glider << "loaded";
    QTest::newRow("the board's size: loaded") << true << "x = 60, y = 60, rule = B36/S23\nbo$2bo$3o!" << "loaded";
    QTest::newRow("larger than the board: asks to enlarge") << true << "x = 70, y = 3\n69bo!" << "asks";
    QTest::newRow("another rule: floats, and the status bar says so")
        << true << glider
        << "status: The pattern copied names the rule B36/S23; it is pasted under the rule in force, B3/S23.";
    QTest::newRow("larger than any board: refused")
        << true << "x = 5000, y = 3\no!" << QString::fromUtf8("error: The pattern is 5000 \xC3\x97 3 cells; the board "
                                                               "holds at most 4096 \xC3\x97 4096.");
    QTest::newRow("no pattern: refused") << true << "  \n" << "error: The clipboard holds no pattern.";
}

// Paste takes the pattern's own board and rule where it cannot float, and
// refuses what is no pattern, changing nothing.
void TestSelection::pasteThatTakesTheBoard()
{
    QFETCH(bool, liveCells);
    QFETCH(QString, clipboard);
    QFETCH(QString, outcome);
    Program program;
    QVERIFY(Program::ShowActive());
    if (liveCells)
        Click(CellPixel(50, 50));
    const Grid before = State().current;
    SetClipboard(clipboard);
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    if (outcome == "loaded") {
        QVERIFY(!Window()->boardView->floating());
        QCOMPARE(LiveCells(State().current), 5);
        QCOMPARE(Window()->ruleList->toolTip(), QString("B36/S23, eight neighbours"));
    } else if (outcome == "asks") {
        QCOMPARE(program.questions.size(), std::size_t(1));
        QVERIFY(State().current == before);
    } else if (outcome.startsWith("status: ")) {
        QVERIFY(Window()->boardView->floating());
        QCOMPARE(Window()->statusArea->currentMessage(), outcome.mid(8));
        QCOMPARE(Window()->ruleList->toolTip(), QString("B3/S23, eight neighbours"));
    } else {
        QCOMPARE(program.messages.size(), std::size_t(1));
        QCOMPARE(program.messages[0].text, outcome.mid(7));
        QVERIFY(!Window()->boardView->floating());
        QVERIFY(State().current == before);
    }
}

// Esc drops a floating paste, then removes the selection, and only then
// quits; the Quit item quits whatever there is.
void TestSelection::escapeMeanings()
{
    Program program;
    QVERIFY(Program::ShowActive());
    DrawGlider();
    Model().select({10, 10, 3, 3});
    SetClipboard("x = 1, y = 1\no!");
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(Window()->boardView->floating());
    const Grid drawn = State().current;

    QTest::keyClick(Window(), Qt::Key_Escape);
    QVERIFY(!Window()->boardView->floating());
    QVERIFY(Window()->isVisible());
    QVERIFY(State().current == drawn);
    QCOMPARE(SelectionText(), QString("10,10 3x3"));
    QTest::keyClick(Window(), Qt::Key_Escape);
    QCOMPARE(SelectionText(), QString("none"));
    QVERIFY(Window()->isVisible());
    QTest::keyClick(Window(), Qt::Key_Escape);
    QVERIFY(!Window()->isVisible());

    program.Restart();
    QVERIFY(Program::ShowActive());
    Model().select({1, 1, 2, 2});
    Trigger("quitAction");
    QVERIFY(!Window()->isVisible());
}

// With a selection the clipboard gets its cells at its size; without one,
// the whole board. Cut clears what it copied, as one edit.
void TestSelection::copyAndCutTheSelection()
{
    Program program;
    QVERIFY(Program::ShowActive());
    DrawGlider();
    Model().select({10, 9, 4, 4});
    QTest::keyClick(Window(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("#C Written by Tessaly.\nx = 4, y = 4, rule = B3/S23\n$bo$2bo$3o!\n"));
    QCOMPARE(LiveCells(State().current), 5);

    Click(CellPixel(40, 40));
    QTest::keyClick(Window(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("#C Written by Tessaly.\nx = 4, y = 4, rule = B3/S23\n$bo$2bo$3o!\n"));
    QCOMPARE(LiveCells(State().current), 1);
    Trigger("undoAction");
    QCOMPARE(LiveCells(State().current), 6);

    Trigger("removeSelectionAction");
    QTest::keyClick(Window(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("#C Written by Tessaly.\nx = 60, y = 60, rule = B3/S23\n"));
    QCOMPARE(LiveCells(State().current), 0);
    Trigger("undoAction");
    QCOMPARE(LiveCells(State().current), 6);
}

// The commands on the selection are greyed without one; the flips and turns
// act on a floating paste instead while there is one.
void TestSelection::commandsFollowTheSelection()
{
    Program program;
    QVERIFY(Program::ShowActive());
    const QStringList onSelection = {"removeSelectionAction", "shrinkSelectionAction", "clearAction",
                                     "clearOutsideAction", "randomFillAction"};
    const QStringList turns = {"flipLeftRightAction", "flipTopBottomAction", "rotateClockwiseAction",
                               "rotateAnticlockwiseAction"};
    auto enabled = [](const QString &name) { return Window()->findChild<QAction *>(name)->isEnabled(); };
    for (const QString &name : onSelection + turns)
        QVERIFY2(!enabled(name), qPrintable(name));
    DrawGlider();
    QTest::keyClick(Window(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(SelectionText(), QString("10,10 3x3"));
    QCOMPARE(Window()->panelText(MainWindow::SelectionPanel), QString::fromUtf8("Selection: 3 \xC3\x97 3"));
    for (const QString &name : onSelection + turns)
        QVERIFY2(enabled(name), qPrintable(name));

    // A turn of the floating paste changes the paste, not the board.
    Trigger("removeSelectionAction");
    QVERIFY(Window()->panelText(MainWindow::SelectionPanel).isEmpty()
            || Window()->statusPanels[MainWindow::SelectionPanel]->isHidden());
    SetClipboard("x = 3, y = 1\n3o!");
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    for (const QString &name : turns)
        QVERIFY2(enabled(name), qPrintable(name));
    const Grid drawn = State().current;
    Trigger("rotateClockwiseAction");
    QCOMPARE(Window()->boardView->floating()->Width(), 1);
    QCOMPARE(Window()->boardView->floating()->Height(), 3);
    QVERIFY(State().current == drawn);

    // The keys of the cursor modes.
    for (const auto &[key, mode] : {std::pair(Qt::Key_F4, CursorMode::Select), {Qt::Key_F5, CursorMode::Move},
                                    {Qt::Key_F2, CursorMode::Draw}}) {
        QTest::keyClick(Window(), key);
        QCOMPARE(Window()->boardView->cursorMode(), mode);
    }
}

// A turn that would leave a bounded board changes nothing and says why.
void TestSelection::rotationThatDoesNotFit()
{
    Program program;
    QVERIFY(Program::ShowActive());
    Click(CellPixel(0, 0));
    Click(CellPixel(9, 1));
    Model().select({0, 0, 10, 2});
    const Grid before = State().current;
    const int edits = Model().undoStack()->count();
    Trigger("rotateClockwiseAction");
    QVERIFY(State().current == before);
    QCOMPARE(Model().undoStack()->count(), edits);
    QCOMPARE(SelectionText(), QString("0,0 10x2"));
    QCOMPARE(Window()->statusArea->currentMessage(),
             QString("The selection turned would not fit on the board; nothing was turned."));
    // Moved off the edge it fits.
    Model().select({0, 4, 10, 2});
    Trigger("rotateClockwiseAction");
    QCOMPARE(SelectionText(), QString("4,0 2x10"));
}

// The density asked for is kept in the settings for the next run.
void TestSelection::randomFillDensityIsKept()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QCOMPARE(RandomFillDensity(), 50);
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QSpinBox *>()->setValue(100);
        dialog->accept();
    });
    Trigger("densityAction");
    program.Restart();
    QVERIFY(Program::ShowActive());
    Model().select({5, 5, 4, 3});
    QTest::keyClick(Window(), Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(LiveCells(State().current), 12);
    QCOMPARE(QString::fromStdString(RowsOf(State().current, 4, 4, 6, 5)),
             QString("....../.xxxx./.xxxx./.xxxx./......"));
}

// The selection shows over the cells as a clear outline on the grid lines
// around it, with the cells inside tinted; at every scale.
void TestSelection::selectionDrawnOverTheBoard()
{
    Program program;
    QVERIFY(Program::ShowActive());
    Click(CellPixel(9, 9));
    Model().select({8, 9, 5, 5});
    const QRgb outline = BoardOverlay::SelectionColour;
    auto pixel = [](QPoint at) { return Window()->board->grab().toImage().pixel(at) & 0xFFFFFF; };
    QCOMPARE(pixel({80, 95}), outline & 0xFFFFFF);  // the grid line left of column 8
    QCOMPARE(pixel({130, 95}), outline & 0xFFFFFF); // right of column 12
    QCOMPARE(pixel({100, 140}), outline & 0xFFFFFF); // below row 13
    const QRgb deadInside = pixel(CellPixel(10, 10));
    QVERIFY(deadInside != (DeadColour & 0xFFFFFF) && qBlue(deadInside) > qRed(deadInside));
    QVERIFY(qGray(pixel(CellPixel(9, 9))) < 60); // a live cell stays dark
    QCOMPARE(pixel(CellPixel(20, 20)), DeadColour & 0xFFFFFF);
    Model().removeSelection();
    QCOMPARE(pixel({80, 95}), BackgroundColour & 0xFFFFFF);
    QCOMPARE(pixel(CellPixel(10, 10)), DeadColour & 0xFFFFFF);

    // A floating paste of dead cells over the live one: in Or mode it leaves
    // it, in Copy mode it will replace it, which shows it faded out.
    SetClipboard("x = 2, y = 2\n!");
    QTest::keyClick(Window(), Qt::Key_V, Qt::ControlModifier);
    SendToBoard(QEvent::MouseMove, CellPixel(9, 9), Qt::NoButton, Qt::NoButton);
    QVERIFY(qGray(pixel(CellPixel(9, 9))) < 60);
    Trigger("copyModeAction");
    QVERIFY(qGray(pixel(CellPixel(9, 9))) > 150);
    QTest::keyClick(Window(), Qt::Key_Escape);
    QVERIFY(qGray(pixel(CellPixel(9, 9))) < 60);

    // 1000 x 1000: a single cell's selection still shows, at its pixel.
    Model().setTopology({1000, 1000, false});
    Model().select({100, 100, 1, 1});
    QCOMPARE(Window()->boardView->layout().cells, 2);
    const QPoint corner(Window()->boardView->layout().left, Window()->boardView->layout().top);
    QCOMPARE(pixel(corner + QPoint(50, 50)), outline & 0xFFFFFF);
    QCOMPARE(pixel(corner + QPoint(52, 52)), DeadColour & 0xFFFFFF);
}

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
