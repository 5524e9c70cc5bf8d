#include "engine/boardstate.h"
#include "engine/stroke.h"
#include "support/boardtext.h"

#include <QtTest>

#include <cmath>

namespace {

QString Text(const std::vector<CellPosition> &cells)
{
    QStringList parts;
    for (const CellPosition &cell : cells)
        parts << QString("%1,%2").arg(cell.x).arg(cell.y);
    return parts.join(' ');
}

} // namespace

class TestStroke : public QObject {
    Q_OBJECT

private slots:
    void lineCells_data();
    void lineCells();
    void linesTouchAndFollowTheIdealLine();
    void strokes_data();
    void strokes();
};

void TestStroke::lineCells_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("cells");
    QTest::newRow("one cell") << QPoint(4, 4) << QPoint(4, 4) << "4,4";
    QTest::newRow("neighbour") << QPoint(4, 4) << QPoint(5, 5) << "4,4 5,5";
    QTest::newRow("across") << QPoint(0, 3) << QPoint(4, 3) << "0,3 1,3 2,3 3,3 4,3";
    QTest::newRow("up") << QPoint(2, 3) << QPoint(2, 0) << "2,3 2,2 2,1 2,0";
    QTest::newRow("diagonal back") << QPoint(3, 0) << QPoint(0, 3) << "3,0 2,1 1,2 0,3";
    QTest::newRow("shallow") << QPoint(0, 0) << QPoint(5, 2) << "0,0 1,0 2,1 3,1 4,2 5,2";
    QTest::newRow("steep") << QPoint(0, 0) << QPoint(2, 5) << "0,0 0,1 1,2 1,3 2,4 2,5";
    QTest::newRow("off the board") << QPoint(-2, 1) << QPoint(1, -1) << "-2,1 -1,0 0,0 1,-1";
    // Ties (the ideal line passes exactly between two cells) go the same
    // way each time: the steep or diagonal step first going right and down,
    // the straight step first coming back.
    QTest::newRow("tie, right and down") << QPoint(0, 0) << QPoint(2, 1) << "0,0 1,1 2,1";
    QTest::newRow("tie, back") << QPoint(2, 1) << QPoint(0, 0) << "2,1 1,0 0,0";
    QTest::newRow("tie, steep") << QPoint(0, 0) << QPoint(1, 2) << "0,0 1,1 1,2";
    QTest::newRow("tie, steep back") << QPoint(1, 2) << QPoint(0, 0) << "1,2 0,1 0,0";
}

void TestStroke::lineCells()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, cells);
    QCOMPARE(Text(LineCells(from.x(), from.y(), to.x(), to.y())), cells);
}

// Every line between two points of a small square: it starts and ends at
// its ends, moves one cell (or one diagonal cell) at a time, has one cell per
// column or row along its longer extent, and no cell lies more than half a
// cell off the exact line.
void TestStroke::linesTouchAndFollowTheIdealLine()
{
    for (int x0 = -3; x0 <= 3; ++x0)
        for (int y0 = -3; y0 <= 3; ++y0)
            for (int x1 = -3; x1 <= 3; ++x1)
                for (int y1 = -3; y1 <= 3; ++y1) {
                    const auto cells = LineCells(x0, y0, x1, y1);
                    const QString line = QString("%1,%2 to %3,%4").arg(x0).arg(y0).arg(x1).arg(y1);
                    QVERIFY2(cells.front() == (CellPosition{x0, y0}), qPrintable(line));
                    QVERIFY2(cells.back() == (CellPosition{x1, y1}), qPrintable(line));
                    const int dx = x1 - x0;
                    const int dy = y1 - y0;
                    QCOMPARE(int(cells.size()), std::max(std::abs(dx), std::abs(dy)) + 1);
                    for (std::size_t i = 1; i < cells.size(); ++i)
                        QVERIFY2(std::abs(cells[i].x - cells[i - 1].x) <= 1
                                     && std::abs(cells[i].y - cells[i - 1].y) <= 1,
                                 qPrintable(line));
                    for (const CellPosition &cell : cells) {
                        // Distance along the shorter axis from the exact line.
                        const double off = std::abs(dx) >= std::abs(dy)
                                               ? std::abs(y0 + double(dy) * (cell.x - x0) / dx - cell.y)
                                               : std::abs(x0 + double(dx) * (cell.y - y0) / dy - cell.x);
                        QVERIFY2(dx == 0 && dy == 0 ? true : off <= 0.5, qPrintable(line));
                    }
                }
}

void TestStroke::strokes_data()
{
    QTest::addColumn<QString>("board");   // drawn from (0, 0)
    QTest::addColumn<QList<QPoint>>("path"); // the press, then the moves
    QTest::addColumn<QString>("result");  // the whole board's live cells, from (0, 0)
    QTest::addColumn<bool>("changed");     // by the moves

    QTest::newRow("a press flips") << "" << QList<QPoint>{{2, 1}} << ".../..x" << false;
    QTest::newRow("a press on a live cell clears it") << "x" << QList<QPoint>{{0, 0}} << "" << false;
    QTest::newRow("cell by cell") << "" << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {2, 1}} << "xxx/..x" << true;
    QTest::newRow("a fast move fills the gap")
        << "" << QList<QPoint>{{0, 0}, {5, 2}} << "xx..../..xx../....xx" << true;
    QTest::newRow("drawing keeps live cells live")
        << "..x/.x" << QList<QPoint>{{0, 0}, {3, 0}, {0, 1}} << "xxxx/xx" << true;
    QTest::newRow("erasing keeps dead cells dead")
        << "xx.x/xxxx" << QList<QPoint>{{0, 0}, {3, 0}, {3, 1}} << "/xxx" << true;
    QTest::newRow("back over the first cell keeps it")
        << "" << QList<QPoint>{{1, 1}, {3, 1}, {1, 1}} << "/.xxx" << true;
    QTest::newRow("staying on the first cell") << "" << QList<QPoint>{{1, 1}, {1, 1}} << "/.x" << false;
    QTest::newRow("a start off the board paints nothing")
        << "" << QList<QPoint>{{-1, 0}, {0, 0}, {3, 0}} << "" << false;
    // Only a cell between the ends changes: still a change.
    QTest::newRow("only the middle cell changes, drawing")
        << "..x" << QList<QPoint>{{0, 0}, {2, 0}} << "xxx" << true;
    QTest::newRow("only the middle cell changes, erasing")
        << "xx" << QList<QPoint>{{0, 0}, {2, 0}} << "" << true;
    QTest::newRow("off the left edge and back")
        << "" << QList<QPoint>{{1, 0}, {-4, 0}, {-4, 2}, {2, 2}} << "xx/.../xxx" << true;
}

void TestStroke::strokes()
{
    QFETCH(QString, board);
    QFETCH(QList<QPoint>, path);
    QFETCH(QString, result);
    QFETCH(bool, changed);
    BoardState state{};
    state.current = GridFromText(board);
    Stroke stroke;
    stroke.Start(state, path[0].x(), path[0].y());
    bool anyChange = false;
    for (qsizetype i = 1; i < path.size(); ++i)
        anyChange = stroke.MoveTo(state, path[i].x(), path[i].y()) || anyChange;
    stroke.Finish();
    QCOMPARE(anyChange, changed);
    QCOMPARE(RowsOf(state.current, 0, 0, 60, 60), RowsOf(GridFromText(result), 0, 0, 60, 60));
    // A move once the stroke has finished paints nothing.
    QVERIFY(!stroke.MoveTo(state, 30, 30));
    QCOMPARE(int(CellAt(state, 30, 30)), 0);
}

QTEST_APPLESS_MAIN(TestStroke)
#include "tst_stroke.moc"
