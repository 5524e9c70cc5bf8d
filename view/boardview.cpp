#include "view/boardview.h"

#include "engine/boardstate.h"

#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Whether pixels1 / cells1 pixels a cell is a closer view than pixels2 / cells2.
bool Closer(int pixels1, int cells1, int pixels2, int cells2)
{
    return std::int64_t(pixels1) * cells2 > std::int64_t(pixels2) * cells1;
}

} // namespace

BoardView::BoardView(QWidget *container) : QObject(container)
{
    board = new ImageControl(container);
    board->setObjectName(QStringLiteral("board"));
    board->setAttribute(Qt::WA_OpaquePaintEvent); // the picture covers it
    board->installEventFilter(this);
    horizontalBar = new QScrollBar(Qt::Horizontal, container);
    horizontalBar->setObjectName(QStringLiteral("horizontalBar"));
    verticalBar = new QScrollBar(Qt::Vertical, container);
    verticalBar->setObjectName(QStringLiteral("verticalBar"));
    horizontalBar->hide();
    verticalBar->hide();
    for (QScrollBar *bar : {horizontalBar, verticalBar})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!relayingOut_)
                relayout();
        });
}

void BoardView::showBoard(const Grid &cells)
{
    cells_ = &cells;
    fitted_ = true;
    relayout();
}

void BoardView::paintChanges()
{
    if (cells_)
        PaintCells(*board, *cells_, layout_);
}

void BoardView::setArea(const QRect &area)
{
    area_ = area;
    relayout();
}

void BoardView::relayout()
{
    if (!cells_)
        return;
    const int width = cells_->Width();
    const int height = cells_->Height();
    const QSize full = area_.size();
    if (fitted_) {
        const BoardLayout fit = LayoutFor(width, height, full.width(), full.height());
        layout_.pixels = fit.pixels;
        layout_.cells = fit.cells;
    }
    layout_.width = width;
    layout_.height = height;
    const int shownWidth = ShownWidth(layout_);
    const int shownHeight = ShownHeight(layout_);

    // A scroll bar takes room from the other side's area, which may then
    // need one too.
    bool across = false;
    bool down = false;
    int areaWidth = full.width();
    int areaHeight = full.height();
    for (int round = 0; round < 2; ++round) {
        across = shownWidth > areaWidth;
        down = shownHeight > areaHeight;
        areaWidth = full.width() - (down ? verticalBar->sizeHint().width() : 0);
        areaHeight = full.height() - (across ? horizontalBar->sizeHint().height() : 0);
    }
    areaWidth = std::max(areaWidth, 1);
    areaHeight = std::max(areaHeight, 1);

    relayingOut_ = true;
    const auto place = [&](QScrollBar *bar, bool shown, int shownSize, int area) {
        bar->setVisible(shown);
        // The closing grid line is part of what there is to see.
        bar->setRange(0, shown ? shownSize + 1 - area : 0);
        bar->setPageStep(area);
        bar->setSingleStep(std::max(layout_.pixels, 20));
        return shown ? -bar->value() : (area - shownSize) / 2;
    };
    layout_.left = place(horizontalBar, across, shownWidth, areaWidth);
    layout_.top = place(verticalBar, down, shownHeight, areaHeight);
    relayingOut_ = false;
    const QPoint corner = area_.topLeft();
    horizontalBar->setGeometry(corner.x(), corner.y() + areaHeight, areaWidth, full.height() - areaHeight);
    verticalBar->setGeometry(corner.x() + areaWidth, corner.y(), full.width() - areaWidth, areaHeight);
    board->setGeometry(corner.x(), corner.y(), areaWidth, areaHeight);
    redraw();
    emit layoutChanged();
}

void BoardView::redraw()
{
    // A pixel more than the area each way: the start-up board's closing
    // grid line, which the 600 x 600 control leaves just outside.
    const QSize pictureSize = board->size() + QSize(1, 1);
    if (board->picture.size() != pictureSize)
        board->picture = QImage(pictureSize, QImage::Format_RGB32);
    PaintBackground(*board);
    paintChanges();
}

void BoardView::setScale(int pixels, int cells, QPoint anchor)
{
    // The point of the board under the anchor pixel's middle, in cells.
    const double x = (anchor.x() + 0.5 - layout_.left) * layout_.cells / layout_.pixels;
    const double y = (anchor.y() + 0.5 - layout_.top) * layout_.cells / layout_.pixels;
    layout_.pixels = pixels;
    layout_.cells = cells;
    fitted_ = false;
    relayingOut_ = true;
    relayout();
    relayingOut_ = true;
    horizontalBar->setValue(int(std::floor(x * pixels / cells - anchor.x())));
    verticalBar->setValue(int(std::floor(y * pixels / cells - anchor.y())));
    relayingOut_ = false;
    relayout();
}

bool BoardView::canZoomIn() const
{
    return cells_ && (layout_.cells > 1 || layout_.pixels < MaxPixels);
}

bool BoardView::canZoomOut() const
{
    if (!cells_ || fitted_)
        return false;
    const BoardLayout fit = LayoutFor(cells_->Width(), cells_->Height(), area_.width(), area_.height());
    return Closer(layout_.pixels, layout_.cells, fit.pixels, fit.cells);
}

void BoardView::zoomIn(QPoint anchor)
{
    if (!canZoomIn())
        return;
    if (layout_.cells > 1)
        setScale(1, layout_.cells / 2, anchor);
    else
        setScale(std::min(layout_.pixels * 2, MaxPixels), 1, anchor);
}

void BoardView::zoomOut(QPoint anchor)
{
    if (!canZoomOut())
        return;
    const BoardLayout fit = LayoutFor(cells_->Width(), cells_->Height(), area_.width(), area_.height());
    const int pixels = layout_.pixels > 1 ? layout_.pixels / 2 : 1;
    const int cells = layout_.pixels > 1 ? 1 : layout_.cells * 2;
    if (Closer(pixels, cells, fit.pixels, fit.cells))
        setScale(pixels, cells, anchor);
    else
        fitBoard();
}

void BoardView::zoomIn()
{
    zoomIn(board->rect().center());
}

void BoardView::zoomOut()
{
    zoomOut(board->rect().center());
}

void BoardView::fitBoard()
{
    fitted_ = true;
    relayout();
}

void BoardView::scrollBy(int dx, int dy)
{
    horizontalBar->setValue(horizontalBar->value() + dx);
    verticalBar->setValue(verticalBar->value() + dy);
}

void BoardView::panTo(QPoint at)
{
    const QPoint moved = at - panFrom_;
    panFrom_ = at;
    scrollBy(-moved.x(), -moved.y());
}

bool BoardView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == board && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint delta = wheel->angleDelta();
        if (wheel->modifiers() & Qt::ControlModifier) {
            const QPoint at = wheel->position().toPoint();
            if (delta.y() > 0)
                zoomIn(at);
            else if (delta.y() < 0)
                zoomOut(at);
        } else {
            // A notch scrolls three steps; Shift turns the wheel sideways.
            const bool sideways = (wheel->modifiers() & Qt::ShiftModifier) || delta.x() != 0;
            const int notches = sideways && delta.x() != 0 ? delta.x() : delta.y();
            QScrollBar *bar = sideways ? horizontalBar : verticalBar;
            bar->setValue(bar->value() - notches * 3 * bar->singleStep() / 120);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}
