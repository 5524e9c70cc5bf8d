#include "ui/artwork.h"

#include <QBitmap>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QScreen>
#include <QtMath>

#include <array>
#include <cmath>
#include <utility>

namespace {

// Device pixels for `logical` pixels at `ratio`, enough to cover them.
int DevicePixels(int logical, qreal ratio)
{
    return qCeil(logical * ratio - 1e-6);
}

// An uninitialised image of `width` x `height` logical pixels at `ratio`; a
// painter on it draws in logical coordinates.
QImage LogicalImage(int width, int height, qreal ratio, QImage::Format format)
{
    QImage image(DevicePixels(width, ratio), DevicePixels(height, ratio), format);
    image.setDevicePixelRatio(ratio);
    return image;
}

// With antialiasing off, a 1-pixel pen at integer coordinates covers the
// pixels right of and below the points named at ratio 1, but at any other
// ratio Qt centres the pen on them. While this lives, strokes move half a
// logical pixel there, so that they cover the same logical pixels at every
// ratio. Fills of whole pixels need no such shift: draw them outside it.
class PixelStrokes {
public:
    explicit PixelStrokes(QPainter &painter) : painter_(painter)
    {
        painter_.save();
        if (painter_.device()->devicePixelRatio() != 1)
            painter_.translate(0.5, 0.5);
    }
    ~PixelStrokes() { painter_.restore(); }
    PixelStrokes(const PixelStrokes &) = delete;
    PixelStrokes &operator=(const PixelStrokes &) = delete;

private:
    QPainter &painter_;
};

// ---------------------------------------------------------------------------
// Application icon

// The glider as it sits in the 3 x 3 grid: (column, row) of the five live
// squares. It heads down and to the right.
constexpr std::array<std::pair<int, int>, 5> GliderCells{
    {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}};

bool IsGliderCell(int column, int row)
{
    for (const auto &[x, y] : GliderCells)
        if (x == column && y == row)
            return true;
    return false;
}

// The pixel geometry of one hand-tuned icon size. The grid lines are `edge`
// pixels wide along the border and `inner` pixels wide between the squares,
// so size == 2 * edge + 2 * inner + 3 * square.
struct IconGeometry {
    int size;
    int edge;
    int inner;
    int square;
    qreal disc;       // disc diameter
    bool squareDiscs; // too small for a round disc: a filled block instead
};

constexpr std::array<IconGeometry, 3> IconSizes{{
    {16, 1, 1, 4, 2.0, true},
    {32, 2, 2, 8, 6.0, false},
    {48, 1, 2, 14, 10.0, false},
}};

const QColor IconLine(0x58, 0x5e, 0x68);

// The drawing of `g`, `factor` times larger each way.
QImage DrawIcon(const IconGeometry &g, int factor = 1)
{
    QImage image(g.size * factor, g.size * factor, QImage::Format_ARGB32_Premultiplied);
    image.fill(IconLine);
    QPainter painter(&image);
    if (factor != 1)
        painter.scale(factor, factor);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int left = g.edge + column * (g.square + g.inner);
            const int top = g.edge + row * (g.square + g.inner);
            const QRect square(left, top, g.square, g.square);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillRect(square, Qt::white);
            if (!IsGliderCell(column, row))
                continue;
            const QPointF centre = QRectF(square).center();
            const QRectF disc(centre.x() - g.disc / 2, centre.y() - g.disc / 2, g.disc, g.disc);
            if (g.squareDiscs) {
                painter.fillRect(disc.toRect(), Qt::black);
            } else {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(Qt::NoPen);
                painter.setBrush(Qt::black);
                painter.drawEllipse(disc);
            }
        }
    }
    painter.end();
    return image;
}

// The icon `pixels` device pixels square: the drawing of that size, or of the
// largest size that divides it drawn that many times larger; any other size
// is the largest drawing, made at least as large and scaled down smoothly.
QImage IconOfPixels(int pixels)
{
    for (auto geometry = IconSizes.rbegin(); geometry != IconSizes.rend(); ++geometry)
        if (pixels % geometry->size == 0)
            return DrawIcon(*geometry, pixels / geometry->size);
    const IconGeometry &largest = IconSizes.back();
    return DrawIcon(largest, (pixels + largest.size - 1) / largest.size)
        .scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// ---------------------------------------------------------------------------
// Menu pictures

// Drawn on this opaque colour, which no picture uses for anything else; the
// colour of the bottom-left pixel then becomes transparent.
const QColor MenuKey(0xd4, 0xd0, 0xc9);

QPixmap KeyedPixmap(const QImage &image)
{
    const QColor key = image.pixelColor(0, image.height() - 1);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
    return pixmap;
}

// With antialiasing off, a 1-pixel pen at integer coordinates covers exactly
// the pixels named.
void Line(QPainter &p, const QColor &colour, int x1, int y1, int x2, int y2)
{
    p.setPen(colour);
    p.drawLine(x1, y1, x2, y2);
}

void DrawNewPage(QPainter &p)
{
    const PixelStrokes strokes(p);
    const QColor outline(0x50, 0x58, 0x64);
    const QPolygon page{QPoint(3, 1), QPoint(9, 1), QPoint(12, 4), QPoint(12, 14), QPoint(3, 14)};
    p.setPen(outline);
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    // The folded corner.
    const QPolygon fold{QPoint(9, 1), QPoint(9, 4), QPoint(12, 4)};
    p.setBrush(QColor(0xdc, 0xe2, 0xea));
    p.drawPolygon(fold);
    // A faint shade along the right and bottom edges inside the page.
    Line(p, QColor(0xe8, 0xec, 0xf0), 11, 5, 11, 13);
    Line(p, QColor(0xe8, 0xec, 0xf0), 4, 13, 11, 13);
}

void DrawFolder(QPainter &p)
{
    const PixelStrokes strokes(p);
    const QColor outline(0x9a, 0x6c, 0x00);
    const QColor back(0xf0, 0xb8, 0x28);
    const QColor front(0xff, 0xd8, 0x50);
    const QColor light(0xff, 0xee, 0xa8);
    // Back with its tab.
    p.setPen(outline);
    p.setBrush(back);
    p.drawPolygon(QPolygon{QPoint(1, 3), QPoint(6, 3), QPoint(7, 4), QPoint(14, 4), QPoint(14, 13),
                           QPoint(1, 13)});
    // Front flap.
    p.setBrush(front);
    p.drawPolygon(QPolygon{QPoint(1, 6), QPoint(14, 6), QPoint(14, 13), QPoint(1, 13)});
    Line(p, light, 2, 7, 13, 7);
}

void DrawFloppy(QPainter &p)
{
    const QColor outline(0x10, 0x20, 0x48);
    const QColor body(0x2c, 0x56, 0xb0);
    const QColor metal(0xc8, 0xcc, 0xd4);
    const QColor slot(0x48, 0x50, 0x60);
    const QColor label(0xfa, 0xfa, 0xf6);
    const QColor ink(0x9c, 0xa8, 0xbc);
    {
        const PixelStrokes strokes(p);
        p.setPen(outline);
        p.setBrush(body);
        p.drawPolygon(
            QPolygon{QPoint(1, 1), QPoint(13, 1), QPoint(14, 2), QPoint(14, 14), QPoint(1, 14)});
    }
    // Shutter with its slot.
    p.fillRect(QRect(4, 2, 8, 4), metal);
    p.fillRect(QRect(9, 3, 2, 2), slot);
    // Label with two written lines.
    p.fillRect(QRect(3, 8, 10, 6), label);
    const PixelStrokes strokes(p);
    Line(p, ink, 4, 10, 11, 10);
    Line(p, ink, 4, 12, 9, 12);
}

void DrawLandscape(QPainter &p)
{
    const QRect frame(0, 1, 15, 13); // pixels 0..15 x 1..14
    QLinearGradient sky(0, 2, 0, 13);
    sky.setColorAt(0, QColor(0x4a, 0x90, 0xe0));
    sky.setColorAt(1, QColor(0xb4, 0xda, 0xff));
    p.fillRect(frame.adjusted(1, 1, 0, 0), sky);
    p.setClipRect(frame.adjusted(1, 1, 0, 0));
    // Cloud.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2.5, 3.5, 5, 3.5));
    p.drawEllipse(QRectF(5, 2.5, 5, 4.5));
    p.drawEllipse(QRectF(8, 4, 4, 3));
    // Hills: a far pale one and a near green one.
    p.setBrush(QColor(0x7c, 0xc0, 0x5c));
    p.drawEllipse(QRectF(7, 9.5, 16, 10));
    QLinearGradient grass(0, 9, 0, 15);
    grass.setColorAt(0, QColor(0x3c, 0xa8, 0x30));
    grass.setColorAt(1, QColor(0x1e, 0x70, 0x1c));
    p.setBrush(grass);
    p.drawEllipse(QRectF(-6, 10, 18, 12));
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Frame.
    const PixelStrokes strokes(p);
    p.setPen(QColor(0x40, 0x48, 0x58));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
}

void DrawStartDisc(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF disc(0.5, 0.5, 14, 14);
    QRadialGradient fill(QPointF(5.5, 4.5), 11);
    fill.setColorAt(0, QColor(0x6c, 0xe0, 0x5a));
    fill.setColorAt(1, QColor(0x1a, 0x8c, 0x22));
    p.setPen(QPen(QColor(0x10, 0x5c, 0x16), 1));
    p.setBrush(fill);
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{QPointF(5.5, 3.8), QPointF(11.8, 7.5), QPointF(5.5, 11.2)});
}

// ---------------------------------------------------------------------------
// About picture

const QColor AboutInk(0x1d, 0x2b, 0x45);

QFont SansFont(int pixelSize, int weight)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// One cell of the decoration, `opacity` from faint trail to full colour.
void AboutCell(QPainter &p, const QRectF &cell, const QColor &colour, qreal opacity)
{
    p.setOpacity(opacity);
    const QRectF body = cell.adjusted(3, 3, -3, -3);
    QLinearGradient shade(body.topLeft(), body.bottomRight());
    shade.setColorAt(0, colour.lighter(135));
    shade.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(shade);
    p.drawRoundedRect(body, 4, 4);
    p.setOpacity(1);
}

// A glider whose cells lie in the 3 x 3 box at (column, row) of the picture's
// grid, mirrored so that it heads the way (dx, dy) says (each +1 or -1), with
// two fading copies behind it along its path.
void AboutGlider(QPainter &p, int cellSize, int column, int row, int dx, int dy,
                 const QColor &colour)
{
    const qreal trail[] = {0.12, 0.28, 1.0};
    for (int step = 0; step < 3; ++step) {
        const int back = 2 - step;
        for (const auto &[x, y] : GliderCells) {
            const int cx = column - dx * back + (dx > 0 ? x : 2 - x);
            const int cy = row - dy * back + (dy > 0 ? y : 2 - y);
            AboutCell(p, QRectF(cx * cellSize, cy * cellSize, cellSize, cellSize), colour,
                      trail[step]);
        }
    }
}

} // namespace

QImage ApplicationIconImage(int size, qreal ratio)
{
    if (size <= 0 || !(ratio > 0))
        return {};
    QImage image = IconOfPixels(DevicePixels(size, ratio));
    image.setDevicePixelRatio(ratio);
    return image;
}

QIcon ApplicationIcon()
{
    QList<qreal> ratios{1};
    for (const QScreen *screen : QGuiApplication::screens())
        if (!ratios.contains(screen->devicePixelRatio()))
            ratios << screen->devicePixelRatio();
    QIcon icon;
    for (qreal ratio : ratios)
        for (const IconGeometry &geometry : IconSizes)
            icon.addPixmap(QPixmap::fromImage(ApplicationIconImage(geometry.size, ratio)));
    return icon;
}

QPixmap MenuPixmap(MenuPicture picture)
{
    return MenuPixmap(picture, qGuiApp->devicePixelRatio());
}

QPixmap MenuPixmap(MenuPicture picture, qreal ratio)
{
    QImage image = LogicalImage(16, 16, ratio, QImage::Format_RGB32);
    image.fill(MenuKey);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    switch (picture) {
    case MenuPicture::NewPage:
        DrawNewPage(painter);
        break;
    case MenuPicture::Folder:
        DrawFolder(painter);
        break;
    case MenuPicture::Floppy:
        DrawFloppy(painter);
        break;
    case MenuPicture::Landscape:
        DrawLandscape(painter);
        break;
    case MenuPicture::StartDisc:
        DrawStartDisc(painter);
        break;
    }
    painter.end();
    return KeyedPixmap(image);
}

QPixmap PieChartPixmap()
{
    return PieChartPixmap(qGuiApp->devicePixelRatio());
}

QPixmap PieChartPixmap(qreal ratio)
{
    QImage image = LogicalImage(32, 32, ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    const QRectF pie(3.5, 3.5, 24, 24);
    // Soft shadow below and to the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(pie.translated(1.5, 1.5));

    struct Slice {
        int span; // in 1/16 degree
        QColor colour;
    };
    const Slice slices[] = {
        {150 * 16, QColor(0x2f, 0x6f, 0xd0)},
        {95 * 16, QColor(0xe0, 0x40, 0x38)},
        {70 * 16, QColor(0xf4, 0xc0, 0x20)},
        {45 * 16, QColor(0x3c, 0xa8, 0x40)},
    };
    const QPen outline(QColor(0x20, 0x24, 0x30), 1);
    int start = 90 * 16;
    bool first = true;
    for (const Slice &slice : slices) {
        QRectF box = pie;
        if (first) {
            // The first slice stands out a little from the rest.
            const qreal middle = (start + slice.span / 2) / 16.0 * 3.14159265358979 / 180.0;
            box.translate(1.6 * std::cos(middle), -1.6 * std::sin(middle));
            first = false;
        }
        QRadialGradient shade(box.center() - QPointF(4, 4), 18);
        shade.setColorAt(0, slice.colour.lighter(130));
        shade.setColorAt(1, slice.colour);
        p.setPen(outline);
        p.setBrush(shade);
        p.drawPie(box, start, slice.span);
        start += slice.span;
    }
    p.end();
    return QPixmap::fromImage(image);
}

QImage AboutPicture(qreal ratio)
{
    constexpr int Width = 500;
    constexpr int Height = 375;
    constexpr int CellSize = 25; // a 20 x 15 grid of cells

    QImage image = LogicalImage(Width, Height, ratio, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    QLinearGradient background(0, 0, Width * 0.4, Height);
    background.setColorAt(0, QColor(0xf7, 0xfa, 0xfe));
    background.setColorAt(1, QColor(0xdc, 0xe6, 0xf4));
    // The whole image: at some ratios its pixels reach a little past the picture.
    p.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), background);

    // The light board grid.
    p.setPen(QPen(QColor(0xc8, 0xd4, 0xe6), 1));
    for (int x = 0; x <= Width; x += CellSize)
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, Height));
    for (int y = 0; y <= Height; y += CellSize)
        p.drawLine(QPointF(0, y + 0.5), QPointF(Width, y + 0.5));

    // Gliders crossing the board, clear of the title, the credits and the
    // corner where the close button sits, with a block and a blinker.
    AboutGlider(p, CellSize, 2, 1, +1, +1, QColor(0x2f, 0x6f, 0xd0));
    AboutGlider(p, CellSize, 15, 1, -1, +1, QColor(0x1f, 0x9a, 0x6a));
    AboutGlider(p, CellSize, 7, 10, +1, -1, QColor(0xd0, 0x5a, 0x2c));
    const QColor still(0x8a, 0x4c, 0xc8);
    for (const auto &[x, y] : {std::pair{2, 11}, {3, 11}, {2, 12}, {3, 12}, {16, 10}, {17, 10},
                               {18, 10}})
        AboutCell(p, QRectF(x * CellSize, y * CellSize, CellSize, CellSize), still, 1.0);

    // A soft pale band behind the title and subtitle.
    const QRectF band(40, 112, Width - 80, 132);
    QLinearGradient bandFill(band.topLeft(), band.bottomLeft());
    bandFill.setColorAt(0, QColor(255, 255, 255, 215));
    bandFill.setColorAt(1, QColor(255, 255, 255, 185));
    p.setPen(QPen(QColor(0xb4, 0xc4, 0xdc), 1));
    p.setBrush(bandFill);
    p.drawRoundedRect(band, 14, 14);

    // Title with a soft shadow.
    const QRectF titleBox(band.left(), band.top() + 6, band.width(), 86);
    p.setFont(SansFont(72, QFont::Bold));
    p.setPen(QColor(0x1d, 0x2b, 0x45, 60));
    p.drawText(titleBox.translated(3, 3), Qt::AlignCenter, QStringLiteral("Tessaly"));
    QLinearGradient titleInk(0, titleBox.top() + 12, 0, titleBox.bottom() - 10);
    titleInk.setColorAt(0, QColor(0x2f, 0x6f, 0xd0));
    titleInk.setColorAt(1, AboutInk);
    p.setPen(QPen(QBrush(titleInk), 1));
    p.drawText(titleBox, Qt::AlignCenter, QStringLiteral("Tessaly"));

    p.setFont(SansFont(19, QFont::Normal));
    p.setPen(QColor(0x3a, 0x4a, 0x66));
    p.drawText(QRectF(band.left(), titleBox.bottom() - 2, band.width(), 30), Qt::AlignCenter,
               QStringLiteral("Life-like cellular automata"));

    // Credits, bottom right, away from the close button.
    const QRectF credits(200, 318, Width - 200 - 14, 46);
    p.setPen(AboutInk);
    p.setFont(SansFont(13, QFont::DemiBold));
    p.drawText(credits, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Version 1.0"));
    p.setFont(SansFont(13, QFont::Normal));
    p.drawText(credits, Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("\u00a9 2026 Tessaly developers"));
    p.end();

    return image.convertToFormat(QImage::Format_RGB888);
}
