/*
 * Checks how a board is painted into an ImageControl's picture, how that picture reaches the
 * screen, and how pixels map back to cells. The board tests call Paint and then examine the
 * picture or a grab of the control. At the start-up size a cell spans 10 pixels, the first being
 * grid line; for other sizes LayoutFor gives the scale and offset. init and cleanup give every
 * test row its own control, so no picture carries over.
 */
#include "support/boardtext.h"
#include "view/boardpicture.h"
#include "view/imagecontrol.h"

#include <QScreen>
#include <QtTest>

#include <random>

namespace {
// The colours as red, green, blue bytes.
constexpr QRgb GridLine = 0xE6E6E6;
constexpr QRgb Live = 0x000000;
constexpr QRgb Dead = 0xFFFFFF;
} // namespace

class TestBoardPicture : public QObject {
    Q_OBJECT

    ImageControl *board = nullptr;

    // pixel() returns the alpha in the top byte, for example 0xFFE6E6E6, while the colour
    // constants leave it zero; the mask makes them comparable.
    QRgb PixelAt(int x, int y) const { return board->picture.pixel(x, y) & 0xFFFFFF; }
    // A board painted as the window paints it at start-up, then with `cells`.
    void Paint(const Grid &cells)
    {
        PrepareBoardImage(*board);
        PaintBackground(*board);
        PaintCells(*board, cells);
    }

private slots:
    // Qt Test calls init before and cleanup after every data row, even a failed one, so the
    // control is freed when a check returns early.
    void init() { board = new ImageControl; }
    void cleanup() { delete board; }
    void emptyBoard_data();
    void emptyBoard();
    void liveCell();
    void lastRowAndColumnKeepBackground();
    void cellFromPixel_data();
    void cellFromPixel();
    void pointerCell_data();
    void pointerCell();
    void screenShowsPictureUnscaled();
    void finePictureShownWhole();
    void changedCellsShowAsAWholeRepaint();
    void otherSizes_data();
    void otherSizes();
};

void TestBoardPicture::emptyBoard_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("corner") << QPoint(0, 0) << GridLine;
    // With 10 pixels a cell, a pixel whose x or y is a multiple of 10 is grid line, and cell n
    // covers 10n + 1 to 10n + 9. So 599 still belongs to cell 59, and 600 is the closing line.
    QTest::newRow("grid line") << QPoint(10, 37) << GridLine;
    QTest::newRow("first cell") << QPoint(1, 1) << Dead;
    QTest::newRow("first cell's end") << QPoint(9, 9) << Dead;
    QTest::newRow("last cell") << QPoint(599, 599) << Dead;
    QTest::newRow("last row") << QPoint(300, 600) << GridLine;
}

void TestBoardPicture::emptyBoard()
{
    QFETCH(QPoint, pixel);
    QFETCH(QRgb, colour);
    Paint(Grid{});
    QCOMPARE(board->picture.size(), QSize(601, 601));
    QCOMPARE(PixelAt(pixel.x(), pixel.y()), colour);
}

void TestBoardPicture::liveCell()
{
    Grid cells{};
    cells[CellIndex(0, 0)] = 1;
    cells[CellIndex(59, 59)] = 1;
    Paint(cells);
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            QCOMPARE(PixelAt(x, y), Live);
    QCOMPARE(PixelAt(10, 5), GridLine);
    QCOMPARE(PixelAt(11, 5), Dead);
    // Cell 59 starts after the line at 590, so its square runs from 591 to 599.
    QCOMPARE(PixelAt(591, 599), Live);
    QCOMPARE(PixelAt(590, 599), GridLine);
}

void TestBoardPicture::lastRowAndColumnKeepBackground()
{
    Grid cells;
    cells.fill(1);
    Paint(cells);
    for (int i = 0; i <= 600; ++i) {
        QCOMPARE(PixelAt(600, i), GridLine);
        QCOMPARE(PixelAt(i, 600), GridLine);
        // Row 300 is the grid line above cell row 30; it must stay visible even between live
        // cells.
        QCOMPARE(PixelAt(i, 300), GridLine);
    }
}

void TestBoardPicture::cellFromPixel_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("grid crossing") << QPoint(10, 10) << QPoint(1, 1);
    QTest::newRow("first cell") << QPoint(9, 9) << QPoint(0, 0);
    QTest::newRow("last cell") << QPoint(599, 599) << QPoint(59, 59);
    // The expected values follow division that rounds towards zero: -5 / 10 gives 0 and -15 / 10
    // gives -1. Nothing is clamped either, as 605 gives 60, so a result may lie outside the board.
    QTest::newRow("just left") << QPoint(-5, 0) << QPoint(0, 0);
    QTest::newRow("further left") << QPoint(-15, 0) << QPoint(-1, 0);
    QTest::newRow("past the right") << QPoint(605, 0) << QPoint(60, 0);
}

void TestBoardPicture::cellFromPixel()
{
    QFETCH(QPoint, pixel);
    QFETCH(QPoint, cell);
    QCOMPARE(CellFromPixel(pixel.x(), pixel.y()), cell);
}

void TestBoardPicture::pointerCell_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("first cell") << QPoint(0, 9) << QPoint(0, 0);
    QTest::newRow("last cell") << QPoint(599, 590) << QPoint(59, 59);
    // Unlike CellFromPixel, this rounds down: -1 to -10 give cell -1 and -11 gives -2, so a
    // pointer just off the board is not taken for cell 0.
    QTest::newRow("just left") << QPoint(-1, 5) << QPoint(-1, 0);
    QTest::newRow("ten left") << QPoint(-10, 5) << QPoint(-1, 0);
    QTest::newRow("eleven left") << QPoint(-11, 5) << QPoint(-2, 0);
    QTest::newRow("just above") << QPoint(25, -3) << QPoint(2, -1);
    QTest::newRow("far above") << QPoint(25, -1000) << QPoint(2, -100);
    QTest::newRow("past the right") << QPoint(600, 0) << QPoint(60, 0);
}

void TestBoardPicture::pointerCell()
{
    QFETCH(QPoint, pixel);
    QFETCH(QPoint, cell);
    QCOMPARE(PointerCell(pixel.x(), pixel.y()), cell);
}

void TestBoardPicture::screenShowsPictureUnscaled()
{
    // One pixel less each way than the 601 x 601 picture, so squeezing the picture to fit would
    // show as a wrong size or blurred grid line.
    board->setGeometry(0, 0, 600, 600);
    Paint(GridFromRows({"x"}));
    const QImage shown = board->grab().toImage();
    QCOMPARE(shown.size(), QSize(600, 600));
    QCOMPARE(shown.pixel(5, 5) & 0xFFFFFF, Live);
    QCOMPARE(shown.pixel(15, 5) & 0xFFFFFF, Dead);
    QCOMPARE(shown.pixel(10, 5) & 0xFFFFFF, GridLine);
}

// A picture drawn at twice the screen's pixels (the pie chart at a scale
// factor of 2) fills the control, every part of it in its place.
void TestBoardPicture::finePictureShownWhole()
{
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 20; x < 40; ++x)
        for (int y = 20; y < 40; ++y)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    // At a ratio of 2 the 40 pixels cover 20 units, so the red quarter starts at 10 in the
    // control. Drawn pixel for pixel, only the white top left quarter would fit and (15, 15) would
    // come out white.
    picture.setDevicePixelRatio(2);
    board->picture = picture;
    board->setGeometry(0, 0, 20, 20);
    const QImage shown = board->grab().toImage();
    QCOMPARE(shown.size(), QSize(20, 20));
    QCOMPARE(shown.pixel(5, 5) & 0xFFFFFF, Dead);
    QCOMPARE(shown.pixel(15, 5) & 0xFFFFFF, Dead);
    QCOMPARE(shown.pixel(15, 15) & 0xFFFFFF, QRgb(0xFF0000));
    QCOMPARE(shown.pixel(19, 19) & 0xFFFFFF, QRgb(0xFF0000));
}

// Only the cells that changed are painted and shown again: after each of a
// run of boards, the picture and the screen are those of a board painted
// afresh.
void TestBoardPicture::changedCellsShowAsAWholeRepaint()
{
    board->setGeometry(0, 0, 600, 600);
    // Tells Qt that the control paints all its pixels itself, so nothing is erased beforehand and
    // a part left unpainted keeps its old content.
    board->setAttribute(Qt::WA_OpaquePaintEvent);
    // The fixed seed gives the same boards on every run, so a failure can be repeated.
    std::mt19937 random(7);
    Grid cells{};
    Paint(cells);
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board));
    // Sparse changes first (a few cells, some rows untouched), then boards
    // that share nothing with the one before.
    for (int round = 0; round < 12; ++round) {
        // Rounds 0 to 7 make 1, 4, 7 and so on up to 22 flips, where a cell drawn twice flips
        // back. Rounds 8 to 11 give each of the 3600 cells a new random value.
        const int flips = round < 8 ? 1 + round * 3 : 3600;
        for (int i = 0; i < flips; ++i) {
            const int cell = round < 8 ? int(random() % 3600) : i;
            cells[cell] = round < 8 ? !cells[cell] : random() % 2;
        }
        PaintCells(*board, cells);
        // Delivers the pending repaint; without it the grab below could still show the previous
        // board.
        QCoreApplication::processEvents();
        ImageControl fresh;
        PrepareBoardImage(fresh);
        PaintBackground(fresh);
        PaintCells(fresh, cells);
        QCOMPARE(board->picture, fresh.picture);
        // Converted because two QImages compare equal only when their formats match as well. The
        // control is 600 pixels wide and high, hence the copy without the picture's last row and
        // column.
        const QImage shown = board->screen()->grabWindow(board->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, fresh.picture.copy(0, 0, 600, 600));
    }
}

void TestBoardPicture::otherSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QRect>("square"); // where that cell shows, grid line left out
    QTest::addColumn<QPoint>("background"); // a pixel that stays background
    QTest::addColumn<bool>("gridLines");
    QTest::newRow("10 x 10: 60 pixels a cell")
        << 10 << 10 << QPoint(9, 0) << QRect(541, 1, 59, 59) << QPoint(540, 30) << true;
    // 61 cells of 9 pixels and the closing line take 550 of 601 pixels, leaving 25 on the left.
    // Cell 3 therefore starts at 25 + 27 = 52 with its grid line, and its square at 53.
    QTest::newRow("61 x 37: 9 pixels, centred")
        << 61 << 37 << QPoint(3, 2) << QRect(53, 152, 8, 8) << QPoint(10, 10) << true;
    QTest::newRow("600 x 10: one pixel, no grid")
        << 600 << 10 << QPoint(599, 9) << QRect(599, 304, 1, 1) << QPoint(0, 294) << false;
    QTest::newRow("200 x 200: 3 pixels, no grid")
        << 200 << 200 << QPoint(1, 1) << QRect(3, 3, 3, 3) << QPoint(0, 600) << false;
    // 4096 cells at 7 a pixel need 586 pixels, so the board starts at 7. Cell 4095 falls in group
    // 585, at pixel 7 + 585 = 592.
    QTest::newRow("4096 x 4096: 7 cells a pixel")
        << 4096 << 4096 << QPoint(4095, 4095) << QRect(592, 592, 1, 1) << QPoint(6, 6) << false;
    QTest::newRow("4096 x 4096: the first cell of a shared pixel")
        << 4096 << 4096 << QPoint(7, 0) << QRect(8, 7, 1, 1) << QPoint(6, 6) << false;
    QTest::newRow("4096 x 4096: a cell inside a shared pixel")
        << 4096 << 4096 << QPoint(10, 11) << QRect(8, 8, 1, 1) << QPoint(6, 6) << false;
}

// Boards of other sizes are drawn at the scale that fits, centred, and a
// pixel maps back to the cell it shows.
void TestBoardPicture::otherSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QPoint, cell);
    QFETCH(QRect, square);
    QFETCH(QPoint, background);
    QFETCH(bool, gridLines);
    Grid cells(width, height);
    cells[cells.Index(cell.x(), cell.y())] = 1;
    Paint(cells);
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            QCOMPARE(PixelAt(x, y), Live);
    // Without grid lines the pixel to the left belongs to a neighbouring cell, which is dead.
    QCOMPARE(PixelAt(square.left() - 1, square.top()), gridLines ? GridLine : Dead);
    QCOMPARE(PixelAt(background.x(), background.y()), GridLine);
    const BoardLayout layout = LayoutFor(width, height);
    const QPoint found = CellFromPixel(layout, square.center().x(), square.center().y());
    // One pixel can stand for several cells, so only the groups are compared: at 7 cells a pixel,
    // cell 10 and any other from 7 to 13 count as group 1. With one cell a group the match is
    // exact.
    QCOMPARE(found.x() / layout.cells, cell.x() / layout.cells);
    QCOMPARE(found.y() / layout.cells, cell.y() / layout.cells);
    QCOMPARE(LiveCells(cells), 1);
}

// Creates the application object that widgets such as ImageControl need.
QTEST_MAIN(TestBoardPicture)
#include "tst_boardpicture.moc"
