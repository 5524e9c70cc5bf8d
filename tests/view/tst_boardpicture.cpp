#include "support/boardtext.h"
#include "support/program.h"
#include "view/boardpicture.h"

#include <QtTest>

class TestBoardPicture : public QObject {
    Q_OBJECT

private slots:
    void emptyBoard_data();
    void emptyBoard();
    void liveCell();
    void lastRowAndColumnKeepBackground();
    void cellFromPixel_data();
    void cellFromPixel();
    void screenShowsPictureUnscaled();
};

namespace {
QRgb PixelAt(int x, int y)
{
    return Form1->Board->picture.pixel(x, y) & 0xFFFFFF;
}
} // namespace

void TestBoardPicture::emptyBoard_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("corner") << QPoint(0, 0) << (BackgroundColour & 0xFFFFFF);
    QTest::newRow("grid line") << QPoint(10, 37) << (BackgroundColour & 0xFFFFFF);
    QTest::newRow("first cell") << QPoint(1, 1) << (DeadColour & 0xFFFFFF);
    QTest::newRow("first cell's end") << QPoint(9, 9) << (DeadColour & 0xFFFFFF);
    QTest::newRow("last cell") << QPoint(599, 599) << (DeadColour & 0xFFFFFF);
    QTest::newRow("last row") << QPoint(300, 600) << (BackgroundColour & 0xFFFFFF);
}

void TestBoardPicture::emptyBoard()
{
    QFETCH(QPoint, pixel);
    QFETCH(QRgb, colour);
    Program program;
    const QImage &picture = Form1->Board->picture;
    QCOMPARE(picture.size(), QSize(601, 601));
    QCOMPARE(picture.format(), QImage::Format_RGB888);
    QCOMPARE(PixelAt(pixel.x(), pixel.y()), colour);
}

void TestBoardPicture::liveCell()
{
    Program program;
    ToggleCell(0, 0);
    ToggleCell(59, 59);
    PaintCells();
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            QCOMPARE(PixelAt(x, y), LiveColour & 0xFFFFFF);
    QCOMPARE(PixelAt(10, 5), BackgroundColour & 0xFFFFFF);
    QCOMPARE(PixelAt(11, 5), DeadColour & 0xFFFFFF);
    QCOMPARE(PixelAt(591, 599), LiveColour & 0xFFFFFF);
    QCOMPARE(PixelAt(590, 599), BackgroundColour & 0xFFFFFF);
}

void TestBoardPicture::lastRowAndColumnKeepBackground()
{
    Program program;
    boardState.current.fill(1);
    PaintCells();
    for (int i = 0; i <= 600; ++i) {
        QCOMPARE(PixelAt(600, i), BackgroundColour & 0xFFFFFF);
        QCOMPARE(PixelAt(i, 600), BackgroundColour & 0xFFFFFF);
        QCOMPARE(PixelAt(i, 300), BackgroundColour & 0xFFFFFF);
    }
}

void TestBoardPicture::cellFromPixel_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("grid crossing") << QPoint(10, 10) << QPoint(1, 1);
    QTest::newRow("first cell") << QPoint(9, 9) << QPoint(0, 0);
    QTest::newRow("last cell") << QPoint(599, 599) << QPoint(59, 59);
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

void TestBoardPicture::screenShowsPictureUnscaled()
{
    Program program;
    boardState.current = GridFromRows({"x"}, 0, 0);
    PaintCells();
    QCOMPARE(Form1->Board->size(), QSize(600, 600));
    const QImage shown = Form1->Board->grab().toImage();
    QCOMPARE(shown.size(), QSize(600, 600));
    QCOMPARE(shown.pixel(5, 5) & 0xFFFFFF, LiveColour & 0xFFFFFF);
    QCOMPARE(shown.pixel(15, 5) & 0xFFFFFF, DeadColour & 0xFFFFFF);
    QCOMPARE(shown.pixel(10, 5) & 0xFFFFFF, BackgroundColour & 0xFFFFFF);
}

QTEST_MAIN(TestBoardPicture)
#include "tst_boardpicture.moc"
