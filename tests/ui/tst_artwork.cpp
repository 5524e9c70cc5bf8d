#include "support/screens.h"
#include "ui/artwork.h"

#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {
bool IsBlack(QColor colour) { return colour.alpha() == 255 && qGray(colour.rgb()) < 60; }
bool IsWhite(QColor colour) { return colour.alpha() == 255 && qGray(colour.rgb()) > 230; }

QImage Argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The picture as seen on a light grey background.
QImage OnGrey(const QImage &image)
{
    QImage seen(image.size(), QImage::Format_RGB32);
    seen.fill(QColor(0xe0, 0xe0, 0xe0));
    QImage pixels = Argb(image);
    pixels.setDevicePixelRatio(1); // drawn pixel for pixel
    QPainter painter(&seen);
    painter.drawImage(0, 0, pixels);
    painter.end();
    return seen;
}

// How far apart two pixels are: the largest difference of one channel,
// alpha included.
int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// The mean distance between each pixel of `small` and the average of the
// 2 x 2 block of `large` over it, both seen on light grey.
double MeanBlockDistance(const QImage &small, const QImage &large)
{
    const QImage one = OnGrey(small);
    const QImage two = OnGrey(large);
    double sum = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            int channels[4] = {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb p = two.pixel(2 * x + dx, 2 * y + dy);
                    channels[0] += qRed(p);
                    channels[1] += qGreen(p);
                    channels[2] += qBlue(p);
                    channels[3] += qAlpha(p);
                }
            sum += Distance(one.pixel(x, y), qRgba((channels[0] + 2) / 4, (channels[1] + 2) / 4,
                                                   (channels[2] + 2) / 4, (channels[3] + 2) / 4));
        }
    }
    return sum / (one.width() * one.height());
}

// The 2 x 2 blocks whose four pixels are not all the same: a picture scaled
// up to twice its size by repeating pixels has none.
int MixedBlocks(const QImage &image)
{
    const QImage argb = Argb(image);
    int mixed = 0;
    for (int y = 0; y + 1 < argb.height(); y += 2)
        for (int x = 0; x + 1 < argb.width(); x += 2) {
            const QRgb p = argb.pixel(x, y);
            if (argb.pixel(x + 1, y) != p || argb.pixel(x, y + 1) != p
                || argb.pixel(x + 1, y + 1) != p)
                ++mixed;
        }
    return mixed;
}

// The pixels at which the two pictures are more than `distance` apart.
int PixelsApart(const QImage &a, const QImage &b, int distance)
{
    const QImage first = Argb(a);
    const QImage second = Argb(b);
    int count = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (Distance(first.pixel(x, y), second.pixel(x, y)) > distance)
                ++count;
    return count;
}
} // namespace

class TestArtwork : public QObject {
    Q_OBJECT

public:
    // The icon and the pictures without a ratio of their own follow the
    // screens: one of them has ratio 2.
    static void initMain() { UseScreensOfRatiosOneAndTwo(); }

private slots:
    void iconShowsGlider_data();
    void iconShowsGlider();
    void iconHoldsAllSizes();
    void menuPictures_data();
    void menuPictures();
    void pieChart();
    void aboutPicture();
    void devicePixels_data();
    void devicePixels();
    void drawnAtRatioTwo_data();
    void drawnAtRatioTwo();
    void screenRatioByDefault();
};

void TestArtwork::iconShowsGlider_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("pixels");
    QTest::newRow("16") << 16 << 1.0 << 16;
    QTest::newRow("32") << 32 << 1.0 << 32;
    QTest::newRow("48") << 48 << 1.0 << 48;
    QTest::newRow("16 at ratio 1.5") << 16 << 1.5 << 24;
    QTest::newRow("16 at ratio 2") << 16 << 2.0 << 32;
    QTest::newRow("48 at ratio 2") << 48 << 2.0 << 96;
    QTest::newRow("64") << 64 << 1.0 << 64;
}

// The squares lie one in each third of the icon, so the middle of each third
// falls inside its square: there the glider squares show their black disc and
// the others plain white.
void TestArtwork::iconShowsGlider()
{
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    QFETCH(int, pixels);
    const QImage image = ApplicationIconImage(size, ratio);
    QCOMPARE(image.size(), QSize(pixels, pixels));
    QCOMPARE(image.devicePixelRatio(), ratio);
    const QString glider = QStringLiteral(".X."
                                          "..X"
                                          "XXX");
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int x = (2 * column + 1) * pixels / 6;
            const int y = (2 * row + 1) * pixels / 6;
            const QColor colour = image.pixelColor(x, y);
            const bool live = glider[row * 3 + column] == 'X';
            QVERIFY2(live ? IsBlack(colour) : IsWhite(colour),
                     qPrintable(QStringLiteral("square %1,%2 at pixel %3,%4 is %5")
                                    .arg(column).arg(row).arg(x).arg(y)
                                    .arg(colour.name(QColor::HexArgb))));
        }
    }
}

// Every size at ratio 1, and the drawings for the ratio-2 screen themselves
// rather than a smaller size scaled up.
void TestArtwork::iconHoldsAllSizes()
{
    const QIcon icon = ApplicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 32, 48}) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        const QImage atTwo = icon.pixmap(QSize(size, size), 2.0).toImage();
        QCOMPARE(atTwo.size(), QSize(2 * size, 2 * size));
        QVERIFY2(Argb(atTwo) == Argb(ApplicationIconImage(size, 2)),
                 qPrintable(QString::number(size)));
    }
}

void TestArtwork::menuPictures_data()
{
    QTest::addColumn<MenuPicture>("picture");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("new page") << MenuPicture::NewPage << 1.0;
    QTest::newRow("folder") << MenuPicture::Folder << 1.0;
    QTest::newRow("floppy") << MenuPicture::Floppy << 1.0;
    QTest::newRow("landscape") << MenuPicture::Landscape << 1.0;
    QTest::newRow("start disc") << MenuPicture::StartDisc << 1.0;
    QTest::newRow("floppy at ratio 2") << MenuPicture::Floppy << 2.0;
    QTest::newRow("landscape at ratio 2") << MenuPicture::Landscape << 2.0;
}

// The bottom-left pixel is background and turns transparent; the subject in
// the middle stays opaque.
void TestArtwork::menuPictures()
{
    QFETCH(MenuPicture, picture);
    QFETCH(qreal, ratio);
    const QImage image = MenuPixmap(picture, ratio).toImage();
    QCOMPARE(image.deviceIndependentSize(), QSizeF(16, 16));
    QCOMPARE(image.pixelColor(0, image.height() - 1).alpha(), 0);
    QCOMPARE(image.pixelColor(7 * ratio, 7 * ratio).alpha(), 255);
}

void TestArtwork::pieChart()
{
    const QImage image = PieChartPixmap(1).toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(image.pixelColor(9, 15).alpha(), 255);
}

void TestArtwork::aboutPicture()
{
    const QImage image = AboutPicture();
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(500, 375));
}

void TestArtwork::devicePixels_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSizeF>("logical");
    QTest::newRow("menu, 1.5") << MenuPixmap(MenuPicture::Folder, 1.5).toImage() << 1.5
                               << QSize(24, 24) << QSizeF(16, 16);
    QTest::newRow("menu, 2") << MenuPixmap(MenuPicture::Folder, 2).toImage() << 2.0 << QSize(32, 32)
                             << QSizeF(16, 16);
    QTest::newRow("pie chart, 1.5") << PieChartPixmap(1.5).toImage() << 1.5 << QSize(48, 48)
                                    << QSizeF(32, 32);
    QTest::newRow("pie chart, 2") << PieChartPixmap(2).toImage() << 2.0 << QSize(64, 64)
                                  << QSizeF(32, 32);
    QTest::newRow("about, 2") << AboutPicture(2) << 2.0 << QSize(1000, 750) << QSizeF(500, 375);
    // 562.5 pixels high: the last row is covered whole.
    QTest::newRow("about, 1.5") << AboutPicture(1.5) << 1.5 << QSize(750, 563)
                                << QSizeF(500, 563 / 1.5);
}

void TestArtwork::devicePixels()
{
    QFETCH(QImage, picture);
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    QFETCH(QSizeF, logical);
    QCOMPARE(picture.size(), pixels);
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.deviceIndependentSize(), logical);
}

void TestArtwork::drawnAtRatioTwo_data()
{
    QTest::addColumn<QImage>("single");
    QTest::addColumn<QImage>("twice");
    // (The icon's 16 pixels at ratio 2 are its 32-pixel drawing, with round
    // discs where the 16-pixel one has square dots.)
    QTest::newRow("icon 32") << ApplicationIconImage(32) << ApplicationIconImage(32, 2);
    QTest::newRow("icon 48") << ApplicationIconImage(48) << ApplicationIconImage(48, 2);
    const std::pair<const char *, MenuPicture> menus[] = {
        {"new page", MenuPicture::NewPage},   {"folder", MenuPicture::Folder},
        {"floppy", MenuPicture::Floppy},      {"landscape", MenuPicture::Landscape},
        {"start disc", MenuPicture::StartDisc}};
    for (const auto &[name, picture] : menus)
        QTest::newRow(name) << MenuPixmap(picture, 1).toImage() << MenuPixmap(picture, 2).toImage();
    QTest::newRow("pie chart") << PieChartPixmap(1).toImage() << PieChartPixmap(2).toImage();
    QTest::newRow("about") << AboutPicture(1) << AboutPicture(2);
}

// At ratio 2 a picture shows what it shows at ratio 1, in the same places,
// but drawn at that resolution: its edges and text are neither blocks of
// four equal pixels nor the blur of a smooth enlargement.
void TestArtwork::drawnAtRatioTwo()
{
    QFETCH(QImage, single);
    QFETCH(QImage, twice);
    QCOMPARE(twice.size(), 2 * single.size());
    QCOMPARE(twice.deviceIndependentSize(), QSizeF(single.size()));

    const double blockDistance = MeanBlockDistance(single, twice);
    QVERIFY2(blockDistance < 8, qPrintable(QString::number(blockDistance)));
    QVERIFY(MixedBlocks(twice) > 0);
    const QImage enlarged =
        single.scaled(twice.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY(PixelsApart(twice, enlarged, 64) > 0);
}

// Without a ratio of their own, the menu pictures and the pie chart are drawn
// for the screen of the highest ratio.
void TestArtwork::screenRatioByDefault()
{
    QVERIFY(ScreenOfRatio(1));
    QVERIFY(ScreenOfRatio(2));
    QCOMPARE(MenuPixmap(MenuPicture::Floppy).devicePixelRatio(), 2.0);
    QCOMPARE(MenuPixmap(MenuPicture::Floppy).toImage(),
             MenuPixmap(MenuPicture::Floppy, 2).toImage());
    QCOMPARE(PieChartPixmap().devicePixelRatio(), 2.0);
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
