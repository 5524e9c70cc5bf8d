#include "ui/artwork.h"

#include <QtTest>

namespace {
bool IsBlack(QColor colour) { return colour.alpha() == 255 && qGray(colour.rgb()) < 60; }
bool IsWhite(QColor colour) { return colour.alpha() == 255 && qGray(colour.rgb()) > 230; }
} // namespace

class TestArtwork : public QObject {
    Q_OBJECT

private slots:
    void iconShowsGlider_data();
    void iconShowsGlider();
    void iconHoldsAllSizes();
    void menuPictures_data();
    void menuPictures();
    void pieChart();
    void aboutPicture();
};

void TestArtwork::iconShowsGlider_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16;
    QTest::newRow("32") << 32;
    QTest::newRow("48") << 48;
}

// The squares lie one in each third of the icon, so the middle of each third
// falls inside its square: there the glider squares show their black disc and
// the others plain white.
void TestArtwork::iconShowsGlider()
{
    QFETCH(int, size);
    const QImage image = ApplicationIconImage(size);
    QCOMPARE(image.size(), QSize(size, size));
    const QString glider = QStringLiteral(".X."
                                          "..X"
                                          "XXX");
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int x = (2 * column + 1) * size / 6;
            const int y = (2 * row + 1) * size / 6;
            const QColor colour = image.pixelColor(x, y);
            const bool live = glider[row * 3 + column] == 'X';
            QVERIFY2(live ? IsBlack(colour) : IsWhite(colour),
                     qPrintable(QStringLiteral("square %1,%2 at pixel %3,%4 is %5")
                                    .arg(column).arg(row).arg(x).arg(y)
                                    .arg(colour.name(QColor::HexArgb))));
        }
    }
}

void TestArtwork::iconHoldsAllSizes()
{
    const QList<QSize> sizes = ApplicationIcon().availableSizes();
    for (int size : {16, 32, 48})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
}

void TestArtwork::menuPictures_data()
{
    QTest::addColumn<MenuPicture>("picture");
    QTest::newRow("new page") << MenuPicture::NewPage;
    QTest::newRow("folder") << MenuPicture::Folder;
    QTest::newRow("floppy") << MenuPicture::Floppy;
    QTest::newRow("landscape") << MenuPicture::Landscape;
    QTest::newRow("start disc") << MenuPicture::StartDisc;
}

// The bottom-left pixel is background and turns transparent; the subject in
// the middle stays opaque.
void TestArtwork::menuPictures()
{
    QFETCH(MenuPicture, picture);
    const QImage image = MenuPixmap(picture).toImage();
    QCOMPARE(image.size(), QSize(16, 16));
    QCOMPARE(image.pixelColor(0, 15).alpha(), 0);
    QCOMPARE(image.pixelColor(7, 7).alpha(), 255);
}

void TestArtwork::pieChart()
{
    const QImage image = PieChartPixmap().toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(image.pixelColor(9, 15).alpha(), 255);
}

void TestArtwork::aboutPicture()
{
    const QImage image = AboutPicture();
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(500, 375));
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
