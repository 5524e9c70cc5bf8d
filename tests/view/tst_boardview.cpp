// The board area on its own: the scale that fits, zooming around a point,
// scrolling and what is painted where.
#include "support/boardtext.h"
#include "view/boardview.h"

#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

constexpr QRgb Live = 0x000000;
constexpr QRgb Dead = 0xFFFFFF;
constexpr QRgb Background = 0xE6E6E6;

QRgb PixelAt(const BoardView &view, QPoint at)
{
    return view.board->picture.pixel(at) & 0xFFFFFF;
}

// The centre of cell (x, y)'s square in the picture.
QPoint CentreOf(const BoardLayout &layout, int x, int y)
{
    return {layout.left + (x / layout.cells) * layout.pixels + layout.pixels / 2,
            layout.top + (y / layout.cells) * layout.pixels + layout.pixels / 2};
}

void Wheel(BoardView &view, QPoint at, int notches, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(at), QPointF(view.board->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.board, &event);
}

} // namespace

class TestBoardView : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> frame;
    std::unique_ptr<BoardView> view;
    Grid cells;

    // A view of `width` x `height` cells in an area of `area` pixels.
    void Show(int width, int height, QSize area = {600, 600})
    {
        frame = std::make_unique<QWidget>();
        frame->resize(area + QSize(2, 2));
        view = std::make_unique<BoardView>(frame.get());
        cells = Grid(width, height);
        view->setArea(QRect(QPoint(1, 1), area));
        view->showBoard(cells);
    }

private slots:
    void cleanup()
    {
        view.reset();
        frame.reset();
    }
    void fitsTheArea_data();
    void fitsTheArea();
    void zoomKeepsTheCellUnderThePoint_data();
    void zoomKeepsTheCellUnderThePoint();
    void zoomNearTheEdgeKeepsTheEdge();
    void zoomLimits();
    void scrollingShowsOtherCells();
    void wheel();
    void paintsOnlyThePartInView();
};

void TestBoardView::fitsTheArea_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QPoint>("corner"); // of cell (0, 0)'s square
    QTest::newRow("start-up board") << 60 << 60 << QSize(600, 600) << 10 << 1 << QPoint(0, 0);
    QTest::newRow("126 x 97: 4 pixels") << 126 << 97 << QSize(600, 600) << 4 << 1 << QPoint(48, 106);
    QTest::newRow("1024 x 1024: 2 cells a pixel") << 1024 << 1024 << QSize(600, 600) << 1 << 2 << QPoint(44, 44);
    QTest::newRow("4096 x 4096: 7 cells a pixel") << 4096 << 4096 << QSize(600, 600) << 1 << 7 << QPoint(7, 7);
    QTest::newRow("a wider area: the height decides") << 100 << 50 << QSize(1000, 300) << 6 << 1
                                                      << QPoint(200, 0);
    QTest::newRow("10 x 10 in a small area") << 10 << 10 << QSize(95, 95) << 9 << 1 << QPoint(2, 2);
}

// At the scale that fits, the whole board shows, centred, with no scroll bar.
void TestBoardView::fitsTheArea()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSize, area);
    QFETCH(int, pixels);
    QFETCH(int, cells);
    QFETCH(QPoint, corner);
    Show(width, height, area);
    QCOMPARE(view->layout().pixels, pixels);
    QCOMPARE(view->layout().cells, cells);
    QCOMPARE(QPoint(view->layout().left, view->layout().top), corner);
    QVERIFY(view->showsWhole());
    QVERIFY(view->fitted());
    QVERIFY(!view->canZoomOut());
    QCOMPARE(view->board->geometry(), QRect(QPoint(1, 1), area));
    QCOMPARE(view->board->picture.size(), area + QSize(1, 1));
}

void TestBoardView::zoomKeepsTheCellUnderThePoint_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("anchor");
    QTest::newRow("1024, middle") << 1024 << QPoint(300, 300);
    QTest::newRow("1024, off-centre") << 1024 << QPoint(150, 450);
    QTest::newRow("4096, off-centre") << 4096 << QPoint(123, 456);
    QTest::newRow("60, middle") << 60 << QPoint(305, 295);
}

// Each step in doubles the pixels a cell (or halves the cells a pixel) and
// leaves the cell under the anchor where it was, until the closest zoom;
// zooming out comes back to the scale that fits.
void TestBoardView::zoomKeepsTheCellUnderThePoint()
{
    QFETCH(int, side);
    QFETCH(QPoint, anchor);
    Show(side, side);
    int steps = 0;
    while (view->canZoomIn()) {
        const BoardLayout before = view->layout();
        const QPoint group = PointerCell(before, anchor.x(), anchor.y());
        view->zoomIn(anchor);
        const BoardLayout &after = view->layout();
        QVERIFY(after.pixels * before.cells >= 2 * before.pixels * after.cells || after.pixels == BoardView::MaxPixels);
        // Under the anchor: a cell of the group that was under it.
        const QPoint now = PointerCell(after, anchor.x(), anchor.y());
        QVERIFY2(now.x() >= group.x() && now.x() < group.x() + before.cells && now.y() >= group.y()
                     && now.y() < group.y() + before.cells,
                 qPrintable(QString("step %1: (%2,%3) after (%4,%5)")
                                .arg(steps)
                                .arg(now.x())
                                .arg(now.y())
                                .arg(group.x())
                                .arg(group.y())));
        QVERIFY(++steps < 20);
    }
    QCOMPARE(view->layout().pixels, BoardView::MaxPixels);
    QVERIFY(!view->showsWhole());
    QVERIFY(view->canZoomOut());
    while (view->canZoomOut())
        view->zoomOut(anchor);
    QVERIFY(view->fitted());
    QVERIFY(view->showsWhole());
}

// Zoomed in near the board's corner, the board's edge stays at the area's
// edge rather than leaving background in view.
void TestBoardView::zoomNearTheEdgeKeepsTheEdge()
{
    Show(1024, 1024);
    view->zoomIn(QPoint(50, 560));
    QCOMPARE(view->layout().left, 0);
    QCOMPARE(view->layout().top, view->board->height() - 1025);
}

void TestBoardView::zoomLimits()
{
    Show(4096, 4096);
    view->zoomOut();
    QCOMPARE(view->layout().cells, 7); // never further than the fit
    for (int i = 0; i < 3; ++i)
        view->zoomIn();
    QCOMPARE(view->layout().pixels, 2); // 7 -> 3 -> 1 cells a pixel, then 2 pixels a cell
    QVERIFY(!view->fitted());
    view->fitBoard();
    QCOMPARE(view->layout().cells, 7);
    QVERIFY(view->showsWhole());
}

// Scrolling and panning move the board under a fixed picture.
void TestBoardView::scrollingShowsOtherCells()
{
    Show(200, 200);
    cells[cells.Index(199, 199)] = 1;
    view->paintChanges();
    for (int i = 0; i < 3; ++i)
        view->zoomIn(QPoint(0, 0)); // 3 -> 6 -> 12 -> 24 pixels a cell
    QCOMPARE(view->layout().pixels, 24);
    QCOMPARE(PointerCell(view->layout(), 0, 0), QPoint(0, 0));
    view->scrollBy(1000000, 1000000); // to the end
    const BoardLayout &end = view->layout();
    QCOMPARE(end.left, 600 - view->verticalBar->width() - (200 * 24 + 1));
    const QPoint last = CentreOf(end, 199, 199);
    QVERIFY(view->board->rect().contains(last));
    QCOMPARE(PixelAt(*view, last), Live);
    QCOMPARE(PointerCell(end, last.x(), last.y()), QPoint(199, 199));
    // Dragged 48 pixels right and down: two cells back.
    view->beginPan(QPoint(100, 100));
    view->panTo(QPoint(148, 148));
    view->endPan();
    QCOMPARE(PointerCell(view->layout(), last.x() + 48, last.y() + 48), QPoint(199, 199));
}

void TestBoardView::wheel()
{
    Show(1024, 1024);
    Wheel(*view, QPoint(100, 100), 1, Qt::ControlModifier);
    QCOMPARE(view->layout().cells, 1);
    QCOMPARE(view->layout().pixels, 1);
    Wheel(*view, QPoint(100, 100), 1, Qt::ControlModifier);
    QCOMPARE(view->layout().pixels, 2);
    const int top = view->layout().top;
    Wheel(*view, QPoint(100, 100), -1, Qt::NoModifier); // down: the board moves up
    QVERIFY(view->layout().top < top);
    const int left = view->layout().left;
    Wheel(*view, QPoint(100, 100), -1, Qt::ShiftModifier);
    QVERIFY(view->layout().left < left);
    QCOMPARE(view->layout().top, top - 3 * view->verticalBar->singleStep());
    Wheel(*view, QPoint(100, 100), -1, Qt::ControlModifier);
    Wheel(*view, QPoint(100, 100), -1, Qt::ControlModifier);
    QVERIFY(view->fitted());
}

// Zoomed in, only the squares in view are painted; cells scrolled out of
// view leave the picture alone.
void TestBoardView::paintsOnlyThePartInView()
{
    Show(100, 100);
    view->zoomIn(QPoint(0, 0));
    view->zoomIn(QPoint(0, 0)); // 6 -> 12 -> 24 pixels a cell
    const BoardLayout layout = view->layout();
    QCOMPARE(layout.pixels, 24);
    const QImage before = view->board->picture;
    cells[cells.Index(90, 90)] = 1; // far outside the view
    view->paintChanges();
    QCOMPARE(view->board->picture, before);
    cells[cells.Index(2, 3)] = 1;
    view->paintChanges();
    QCOMPARE(PixelAt(*view, CentreOf(layout, 2, 3)), Live);
    QCOMPARE(PixelAt(*view, CentreOf(layout, 3, 3)), Dead);
    // The grid line left of the cell's square.
    QCOMPARE(PixelAt(*view, QPoint(layout.left + 2 * 24, layout.top + 3 * 24 + 5)), Background);
    QCOMPARE(LiveCells(cells), 2);
}

QTEST_MAIN(TestBoardView)
#include "tst_boardview.moc"
