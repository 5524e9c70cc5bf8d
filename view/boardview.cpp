#include "view/boardview.h"

#include "engine/boardstate.h"

#include <QCursor>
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
    overlay_ = new BoardOverlay(board);
    connect(board, &ImageControl::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
                pointerPressed(button, modifiers, {x, y});
            });
    connect(board, &ImageControl::MouseMove, this,
            [this](Qt::KeyboardModifiers, int x, int y) { pointerMoved({x, y}); });
    connect(board, &ImageControl::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) { pointerReleased(button); });
    for (QScrollBar *bar : {horizontalBar, verticalBar})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!relayingOut_)
                relayout();
        });
}

void BoardView::showBoard(const Grid &cells, bool wrap)
{
    cells_ = &cells;
    wrap_ = wrap;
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
    overlay_->setGeometry(board->rect());
    overlay_->setLayout(layout_, wrap_);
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

QPoint BoardView::cellAt(QPoint at) const
{
    return PointerCell(layout_, at.x(), at.y());
}

QPoint BoardView::boardCellAt(QPoint at) const
{
    const QPoint cell = cellAt(at);
    return {std::clamp(cell.x(), 0, layout_.width - 1), std::clamp(cell.y(), 0, layout_.height - 1)};
}

bool BoardView::onBoard(QPoint cell) const
{
    return cell.x() >= 0 && cell.y() >= 0 && cell.x() < layout_.width && cell.y() < layout_.height;
}

bool BoardView::inSelection(QPoint cell) const
{
    if (!selection_ || !onBoard(cell))
        return false;
    // On a torus the selection may run across an edge.
    const auto within = [&](int c, int first, int size, int side) {
        const int offset = wrap_ ? ((c - first) % side + side) % side : c - first;
        return offset >= 0 && offset < size;
    };
    return within(cell.x(), selection_->x, selection_->width, layout_.width)
        && within(cell.y(), selection_->y, selection_->height, layout_.height);
}

CellRect BoardView::dragArea(QPoint cell) const
{
    // Zoomed out, a pixel stands for a group of cells: the group is taken
    // whole.
    const int extra = layout_.cells - 1;
    const int left = std::min(dragFrom_.x(), cell.x());
    const int top = std::min(dragFrom_.y(), cell.y());
    const int right = std::min(std::max(dragFrom_.x(), cell.x()) + extra, layout_.width - 1);
    const int bottom = std::min(std::max(dragFrom_.y(), cell.y()) + extra, layout_.height - 1);
    return CellRect{left, top, right - left + 1, bottom - top + 1};
}

// Any button's press in Draw mode flips the cell under the pointer. The left
// button's starts a stroke, which paints until its release; the middle
// button pans a board larger than the area.
void BoardView::pointerPressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at)
{
    if (button == Qt::MiddleButton && !showsWhole()) {
        beginPan(at);
        return;
    }
    const QPoint cell = cellAt(at);
    if (floating_) {
        if (button == Qt::LeftButton && board->rect().contains(at) && onBoard(cell)) {
            placeFloating(at);
            const Grid pattern = std::move(*floating_);
            floating_.reset();
            overlay_->setFloating(nullptr);
            showPointerShape();
            emit pastePlaced(pattern, corner_);
        } else if (button != Qt::MiddleButton) {
            dropFloating();
            emit pasteDropped();
        }
        return;
    }
    if (button == Qt::LeftButton && drag_ == Drag::None) {
        dragFrom_ = dragTo_ = boardCellAt(at);
        dragMoved_ = false;
        if ((modifiers & Qt::ShiftModifier) || mode_ == CursorMode::Select) {
            drag_ = Drag::Select;
            return;
        }
        if (mode_ == CursorMode::Move) {
            if (inSelection(cell)) {
                drag_ = Drag::Move;
                dragFrom_ = dragTo_ = cell;
                moving_ = CopyCells(*cells_, *selection_, wrap_);
                moveStart_ = corner_ = QPoint(selection_->x, selection_->y);
                overlay_->moveFloating(corner_);
                overlay_->setFloating(&*moving_, true);
            } else if (!showsWhole()) {
                drag_ = Drag::Pan;
                beginPan(at);
            }
            return;
        }
    }
    if (drag_ == Drag::Select || drag_ == Drag::Move || drag_ == Drag::Pan)
        return; // another button during a drag of the left one
    const QPoint clicked = CellFromPixel(layout_, at.x(), at.y());
    if (button == Qt::LeftButton) {
        drag_ = Drag::Stroke;
        emit strokeBegun(clicked);
    } else {
        emit cellClicked(clicked);
    }
}

void BoardView::pointerMoved(QPoint at)
{
    if (panning_) {
        panTo(at);
        return;
    }
    const QPoint passed = cellAt(at);
    switch (drag_) {
    case Drag::Stroke:
        emit strokePassed(passed);
        break;
    case Drag::Select:
        if (boardCellAt(at) != dragTo_) {
            dragTo_ = boardCellAt(at);
            dragMoved_ = true;
            emit areaSelected(dragArea(dragTo_));
        }
        break;
    case Drag::Move:
        if (passed != dragTo_) {
            dragTo_ = passed;
            corner_ = moveStart_ + dragTo_ - dragFrom_;
            overlay_->moveFloating(corner_);
        }
        break;
    default:
        break;
    }
    if (floating_)
        placeFloating(at);
    // Over the picture beside a board smaller than the area, no cell is
    // under the pointer.
    if (board->rect().contains(at) && !onBoard(passed))
        emit pointerOffBoard();
    else
        emit pointerOverCell(CellFromPixel(layout_, at.x(), at.y()));
}

void BoardView::pointerReleased(Qt::MouseButton button)
{
    if (panning_ && (button == Qt::MiddleButton || drag_ == Drag::Pan)) {
        endPan();
        if (drag_ == Drag::Pan)
            drag_ = Drag::None;
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const Drag drag = std::exchange(drag_, Drag::None);
    if (drag == Drag::Stroke) {
        emit strokeEnded();
    } else if (drag == Drag::Select && !dragMoved_) {
        emit selectionDismissed();
    } else if (drag == Drag::Move) {
        moving_.reset();
        overlay_->setFloating(nullptr);
        if (dragTo_ != dragFrom_)
            emit selectionDragged(dragTo_.x() - dragFrom_.x(), dragTo_.y() - dragFrom_.y());
    }
}

void BoardView::setCursorMode(CursorMode mode)
{
    mode_ = mode;
    showPointerShape();
}

void BoardView::showPointerShape()
{
    if (floating_ || mode_ == CursorMode::Select)
        board->setCursor(Qt::CrossCursor);
    else if (mode_ == CursorMode::Move)
        board->setCursor(Qt::SizeAllCursor);
    else
        board->unsetCursor();
}

void BoardView::showSelection(const std::optional<CellRect> &selection)
{
    selection_ = selection;
    overlay_->setSelection(selection);
}

void BoardView::floatPattern(const Grid &pattern)
{
    floating_ = pattern;
    overlay_->setFloating(&*floating_, pasteCovers_);
    // Under the pointer when it is over the picture, else in the middle of
    // what is in view.
    const QPoint pointer = board->mapFromGlobal(QCursor::pos());
    placeFloating(board->rect().contains(pointer) ? pointer : board->rect().center());
    showPointerShape();
}

void BoardView::dropFloating()
{
    if (!floating_)
        return;
    floating_.reset();
    overlay_->setFloating(nullptr);
    showPointerShape();
}

void BoardView::setPasteLocation(PasteLocation location)
{
    location_ = location;
}

void BoardView::setPasteCovers(bool covers)
{
    pasteCovers_ = covers;
    if (floating_)
        overlay_->setFloating(&*floating_, covers);
}

void BoardView::placeFloating(QPoint at)
{
    const QPoint cell = cellAt(at);
    const int width = floating_->Width();
    const int height = floating_->Height();
    QPoint corner = cell;
    switch (location_) {
    case PasteLocation::TopLeft:
        break;
    case PasteLocation::TopRight:
        corner.rx() -= width - 1;
        break;
    case PasteLocation::BottomLeft:
        corner.ry() -= height - 1;
        break;
    case PasteLocation::BottomRight:
        corner -= QPoint(width - 1, height - 1);
        break;
    case PasteLocation::Middle:
        // The middle cell, or the one above and left of the middle.
        corner -= QPoint((width - 1) / 2, (height - 1) / 2);
        break;
    }
    corner_ = corner;
    overlay_->moveFloating(corner);
}
