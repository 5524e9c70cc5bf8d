#include "view/boardoverlay.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((b - 1 - a) / b);
}

int Modulo(int a, int b)
{
    const int r = a % b;
    return r < 0 ? r + b : r;
}

} // namespace

BoardOverlay::BoardOverlay(QWidget *picture) : QWidget(picture)
{
    setObjectName(QStringLiteral("boardOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void BoardOverlay::setLayout(const BoardLayout &layout, bool wrap)
{
    const bool rescaled = layout.pixels != layout_.pixels || layout.cells != layout_.cells;
    layout_ = layout;
    wrap_ = wrap;
    if (rescaled && floating_)
        renderFloating();
    refresh();
}

void BoardOverlay::setSelection(const std::optional<CellRect> &selection)
{
    if (selection == selection_)
        return;
    selection_ = selection;
    refresh();
}

void BoardOverlay::setFloating(const Grid *pattern, bool covers)
{
    floating_ = pattern;
    covers_ = covers;
    if (floating_)
        renderFloating();
    else
        floatingImage_ = QImage();
    refresh();
}

void BoardOverlay::moveFloating(QPoint corner)
{
    if (corner == corner_)
        return;
    corner_ = corner;
    if (floating_)
        update();
}

void BoardOverlay::refresh()
{
    setVisible(selection_ || floating_);
    update();
}

void BoardOverlay::renderFloating()
{
    // A pixel a group of cells, alive when any of them is: drawn enlarged,
    // square by square, whatever the scale.
    const int cells = layout_.cells;
    const int columns = (floating_->Width() + cells - 1) / cells;
    const int rows = (floating_->Height() + cells - 1) / cells;
    floatingImage_ = QImage(columns, rows, QImage::Format_ARGB32_Premultiplied);
    floatingImage_.fill(Qt::transparent);
    const QRgb alive = qPremultiply(qRgba(qRed(FloatingColour), qGreen(FloatingColour), qBlue(FloatingColour), 190));
    for (int x = 0; x < floating_->Width(); ++x) {
        const std::uint8_t *column = &(*floating_)[floating_->Index(x, 0)];
        for (int y = 0; y < floating_->Height(); ++y)
            if (column[y])
                reinterpret_cast<QRgb *>(floatingImage_.scanLine(y / cells))[x / cells] = alive;
    }
    imageCells_ = cells;
}

QRect BoardOverlay::pixelsOf(const CellRect &area) const
{
    const int firstColumn = FloorDiv(area.x, layout_.cells);
    const int endColumn = FloorDiv(area.x + area.width - 1, layout_.cells) + 1;
    const int firstRow = FloorDiv(area.y, layout_.cells);
    const int endRow = FloorDiv(area.y + area.height - 1, layout_.cells) + 1;
    const int left = layout_.left + firstColumn * layout_.pixels;
    const int top = layout_.top + firstRow * layout_.pixels;
    return QRect(left, top, (endColumn - firstColumn) * layout_.pixels + 1, (endRow - firstRow) * layout_.pixels + 1);
}

template <typename Draw>
void BoardOverlay::eachPlace(const CellRect &area, Draw &&draw) const
{
    if (!wrap_) {
        draw(pixelsOf(area));
        return;
    }
    // Across the edges: the area from its place on the board, and again a
    // board's width to the left and a board's height up where it runs over.
    const int x = Modulo(area.x, layout_.width);
    const int y = Modulo(area.y, layout_.height);
    for (const int dx : {0, -layout_.width})
        for (const int dy : {0, -layout_.height})
            if (x + dx + area.width > 0 && y + dy + area.height > 0)
                draw(pixelsOf(CellRect{x + dx, y + dy, area.width, area.height}));
}

void BoardOverlay::drawFloating(QPainter &painter, QRect place) const
{
    // Only the part of the enlarged pattern that lies in the picture: at the
    // closest zoom a large pattern would be far larger than any picture.
    const int pixels = layout_.pixels;
    if (covers_)
        painter.fillRect(place.adjusted(1, 1, -1, -1), QColor(255, 255, 255, 210));
    const QRect shown = QRect(place.topLeft(), floatingImage_.size() * pixels) & rect();
    if (!shown.isEmpty()) {
        const int first = (shown.left() - place.left()) / pixels;
        const int firstRow = (shown.top() - place.top()) / pixels;
        const int end = (shown.right() - place.left()) / pixels + 1;
        const int endRow = (shown.bottom() - place.top()) / pixels + 1;
        const QRect source(first, firstRow, end - first, endRow - firstRow);
        const QRect target(place.left() + first * pixels, place.top() + firstRow * pixels, source.width() * pixels,
                           source.height() * pixels);
        painter.drawImage(target, floatingImage_, source);
    }
    painter.setPen(QPen(QColor(FloatingColour), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(place.adjusted(0, 0, -1, -1));
}

void BoardOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The board's squares and its closing grid line, nothing beside them.
    painter.setClipRect(QRect(layout_.left, layout_.top, ShownWidth(layout_) + 1, ShownHeight(layout_) + 1));
    if (selection_) {
        const QColor outline(SelectionColour);
        QColor fill(SelectionColour);
        fill.setAlpha(60);
        eachPlace(*selection_, [&](const QRect &place) {
            painter.fillRect(place.adjusted(1, 1, -1, -1), fill);
            painter.setPen(QPen(outline, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(place.adjusted(0, 0, -1, -1));
        });
    }
    if (floating_ && imageCells_ == layout_.cells) {
        const CellRect area{corner_.x(), corner_.y(), floating_->Width(), floating_->Height()};
        eachPlace(area, [&](const QRect &place) { drawFloating(painter, place); });
    }
}
