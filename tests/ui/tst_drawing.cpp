#include "support/boardtext.h"
#include "support/pointer.h"
#include "support/program.h"

#include <QtTest>

namespace {

// The board's cells as the picture shows them.
Grid ShownCells()
{
    Grid shown{};
    for (int x = 0; x < BoardSize; ++x)
        for (int y = 0; y < BoardSize; ++y)
            shown[CellIndex(x, y)] = (Window()->board->picture.pixel(10 * x + 5, 10 * y + 5) & 0xFFFFFF) == 0;
    return shown;
}

} // namespace

class TestDrawing : public QObject {
    Q_OBJECT

private slots:
    void strokes_data();
    void strokes();
    void pictureFollowsTheStroke();
    void readoutDuringStroke();
    void dragWithTheMouse();
    void otherButtonsFlipOneCell();
    void keyDuringStrokeEndsIt();
    void releaseTakenByModalWindow();
};

void TestDrawing::strokes_data()
{
    QTest::addColumn<QString>("board");       // live cells before, from (0, 0)
    QTest::addColumn<QList<QPoint>>("path");  // pixels of the board control
    QTest::addColumn<QString>("result");      // from (0, 0)

    QTest::newRow("a click") << "" << QList<QPoint>{{15, 25}} << "/../.x";
    QTest::newRow("cell by cell") << "" << QList<QPoint>{{5, 5}, {15, 6}, {25, 4}, {25, 15}} << "xxx/..x";
    QTest::newRow("within one cell") << "" << QList<QPoint>{{1, 1}, {5, 5}, {9, 9}} << "x";
    // Two pointer positions five cells apart: the cells between are painted.
    QTest::newRow("fast, shallow") << "" << QList<QPoint>{{5, 5}, {55, 25}} << "xx..../..xx../....xx";
    QTest::newRow("fast, steep") << "" << QList<QPoint>{{5, 5}, {25, 55}}
                                 << "x/x/.x/.x/..x/..x";
    QTest::newRow("erasing") << "xxxxx/xxxxx" << QList<QPoint>{{5, 5}, {45, 5}, {45, 15}} << "/xxxx";
    QTest::newRow("drawing over live cells") << ".x.x" << QList<QPoint>{{5, 5}, {45, 5}} << "xxxxx";
    QTest::newRow("on the grid lines") << "" << QList<QPoint>{{10, 10}, {30, 10}} << "/.xxx";
    // Out of the top and back in further right.
    QTest::newRow("off the top and back") << "" << QList<QPoint>{{5, 5}, {5, -40}, {45, -40}, {45, 15}}
                                          << "x...x/....x";
    // Along the left edge just outside the board: nothing there is painted.
    QTest::newRow("just left of the board")
        << "" << QList<QPoint>{{5, 25}, {-3, 25}, {-3, 5}, {-3, 45}, {15, 45}} << "/../x/../xx";
    QTest::newRow("back over the first cell") << "" << QList<QPoint>{{25, 5}, {5, 5}, {45, 5}, {25, 5}}
                                              << "xxxxx";
}

void TestDrawing::strokes()
{
    QFETCH(QString, board);
    QFETCH(QList<QPoint>, path);
    QFETCH(QString, result);
    Program program;
    State().current = GridFromText(board);
    DragOverBoard(path);
    QCOMPARE(RowsOf(State().current, 0, 0, 60, 60), RowsOf(GridFromText(result), 0, 0, 60, 60));
    QCOMPARE(ShownCells(), State().current);
    QCOMPARE(int(State().statistics.alive), LiveCells(State().current));
    QCOMPARE(int(State().started), 0);
    // The whole stroke is one step.
    QCOMPARE(Model().undoStack()->count(), 1);
    Trigger("undoAction");
    QCOMPARE(RowsOf(State().current, 0, 0, 60, 60), RowsOf(GridFromText(board), 0, 0, 60, 60));
}

void TestDrawing::pictureFollowsTheStroke()
{
    Program program;
    SendToBoard(QEvent::MouseButtonPress, {595, 595}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(RowsOf(ShownCells(), 57, 59, 3, 1), std::string("..x"));
    SendToBoard(QEvent::MouseMove, {575, 595}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(RowsOf(ShownCells(), 57, 59, 3, 1), std::string("xxx"));
    QCOMPARE(int(State().statistics.alive), 3);
    // Out of the right edge and in again two rows higher.
    SendToBoard(QEvent::MouseMove, {640, 595}, Qt::NoButton, Qt::LeftButton);
    SendToBoard(QEvent::MouseMove, {640, 575}, Qt::NoButton, Qt::LeftButton);
    SendToBoard(QEvent::MouseMove, {585, 575}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(RowsOf(ShownCells(), 57, 57, 3, 3), std::string(".xx/.../xxx"));
    SendToBoard(QEvent::MouseButtonRelease, {585, 575}, Qt::LeftButton, Qt::NoButton);
    // Moves after the release paint nothing.
    SendToBoard(QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(LiveCells(State().current), 5);
    QCOMPARE(Model().undoStack()->count(), 1);
}

void TestDrawing::readoutDuringStroke()
{
    Program program;
    State().current = GridFromRows({"", ".x"});
    SendToBoard(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    SendToBoard(QEvent::MouseMove, {25, 5}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), QString("Coordinates: [3,1]"));
    QCOMPARE(Window()->panelText(MainWindow::NeighboursPanel), QString("Neighbours: 2"));
    SendToBoard(QEvent::MouseMove, {-25, 5}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), QString("Coordinates: [-1,1]"));
    SendToBoard(QEvent::MouseButtonRelease, {-25, 5}, Qt::LeftButton, Qt::NoButton);
}

// Through the window system's path, with the window shown.
void TestDrawing::dragWithTheMouse()
{
    Program program;
    QVERIFY(Program::ShowActive());
    QTest::mousePress(Window()->board, Qt::LeftButton, {}, QPoint(105, 105));
    QTest::mouseMove(Window()->board, QPoint(135, 115));
    QTest::mouseMove(Window()->board, QPoint(135, 145));
    QTest::mouseRelease(Window()->board, Qt::LeftButton, {}, QPoint(135, 145));
    QCOMPARE(RowsOf(State().current, 10, 10, 4, 5), std::string("xx../..xx/...x/...x/...x"));
    QTest::mouseMove(Window()->board, QPoint(305, 305));
    QCOMPARE(LiveCells(State().current), 7);
}

void TestDrawing::otherButtonsFlipOneCell()
{
    Program program;
    DragOverBoard({{5, 5}, {25, 5}, {25, 25}}, Qt::RightButton);
    DragOverBoard({{5, 35}, {55, 35}}, Qt::MiddleButton);
    QCOMPARE(RowsOf(State().current, 0, 0, 6, 4), std::string("x...../....../....../x....."));
    QCOMPARE(Model().undoStack()->count(), 2);
    // A right press during a left stroke flips its cell as part of the stroke.
    SendToBoard(QEvent::MouseButtonPress, {105, 5}, Qt::LeftButton, Qt::LeftButton);
    SendToBoard(QEvent::MouseButtonPress, {125, 5}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    SendToBoard(QEvent::MouseButtonRelease, {125, 5}, Qt::RightButton, Qt::LeftButton);
    SendToBoard(QEvent::MouseMove, {105, 15}, Qt::NoButton, Qt::LeftButton);
    SendToBoard(QEvent::MouseButtonRelease, {105, 15}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(RowsOf(State().current, 10, 0, 3, 2), std::string("x.x/x.."));
    QCOMPARE(Model().undoStack()->count(), 3);
    Trigger("undoAction");
    QCOMPARE(RowsOf(State().current, 10, 0, 3, 2), std::string(".../..."));
}

// A command's key pressed while drawing ends the stroke: the rest of the
// drag paints nothing, and the stroke is a step of its own.
void TestDrawing::keyDuringStrokeEndsIt()
{
    Program program;
    QVERIFY(Program::ShowActive());
    SendToBoard(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    SendToBoard(QEvent::MouseMove, {25, 5}, Qt::NoButton, Qt::LeftButton);
    QTest::keyClick(Window()->ruleList, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(LiveCells(State().current), 0);
    SendToBoard(QEvent::MouseMove, {45, 5}, Qt::NoButton, Qt::LeftButton);
    SendToBoard(QEvent::MouseButtonRelease, {45, 5}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(LiveCells(State().current), 0);
    QCOMPARE(Model().undoStack()->count(), 1);
    QTest::keyClick(Window()->ruleList, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(RowsOf(State().current, 0, 0, 5, 1), std::string("xxx.."));
}

// A message box opened during a stroke (the run became stable) takes the
// release: moves without the button held, once it has closed, paint nothing.
void TestDrawing::releaseTakenByModalWindow()
{
    Program program;
    SendToBoard(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    SendToBoard(QEvent::MouseMove, {15, 5}, Qt::NoButton, Qt::LeftButton);
    SendToBoard(QEvent::MouseMove, {35, 5}, Qt::NoButton, Qt::NoButton);
    SendToBoard(QEvent::MouseMove, {35, 25}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(RowsOf(State().current, 0, 0, 4, 3), std::string("xx../..../...."));
    QCOMPARE(Model().undoStack()->count(), 1);
    QVERIFY(!Window()->redoAction->isEnabled());
    // Off the board, moves are no longer reported: the press has ended.
    SendToBoard(QEvent::MouseMove, {-25, 5}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(Window()->panelText(MainWindow::CoordinatesPanel), QString("Coordinates: [4,3]"));
}

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
