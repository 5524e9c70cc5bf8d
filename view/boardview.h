// The board area: the board picture's image control and two scroll bars. It
// shows the cells it is given at the scale that fits (as the start-up board
// is shown) or at a zoom the user chose, and scrolls when the board is
// larger than the area. The window forwards the pointer's gestures on the
// picture; what they mean for the cells is the window's business.
#pragma once

#include "view/boardpicture.h"
#include "view/imagecontrol.h"

#include <QObject>
#include <QRect>
#include <QScrollBar>

class Grid;

class BoardView : public QObject {
    Q_OBJECT

public:
    // The picture and the scroll bars are children of `container`, placed
    // in the area given.
    explicit BoardView(QWidget *container);

    // The part of the container the board area takes.
    void setArea(const QRect &area);
    const QRect &area() const { return area_; }

    ImageControl *board; // the picture, named "board"
    QScrollBar *horizontalBar;
    QScrollBar *verticalBar;

    // The cells shown from now on (they must outlive the view or be replaced
    // first), drawn afresh at the scale that fits them.
    void showBoard(const Grid &cells);
    // Shows the cells that changed since they were last shown.
    void paintChanges();

    // Where the cells lie in the picture now.
    const BoardLayout &layout() const { return layout_; }
    // The whole board is in view: nothing to scroll.
    bool showsWhole() const { return horizontalBar->isHidden() && verticalBar->isHidden(); }
    // At the scale that fits, which follows the area's size.
    bool fitted() const { return fitted_; }

    // A step closer (twice the pixels a cell, or half the cells a pixel) or
    // further away (never further than the scale that fits), keeping the
    // point `anchor` of the picture over the same cell; and back to the
    // scale that fits.
    void zoomIn(QPoint anchor);
    void zoomOut(QPoint anchor);
    void zoomIn();  // around the middle of the picture
    void zoomOut();
    void fitBoard();
    bool canZoomIn() const;
    bool canZoomOut() const;

    // Scrolls the board by so many pixels of the picture.
    void scrollBy(int dx, int dy);
    // Dragging with the middle button: the board follows the pointer.
    void beginPan(QPoint at) { panFrom_ = at; panning_ = true; }
    void panTo(QPoint at);
    void endPan() { panning_ = false; }
    bool panning() const { return panning_; }

    static constexpr int MaxPixels = 64; // the closest zoom: pixels a cell

signals:
    // The scale or the part in view changed.
    void layoutChanged();

protected:
    // The wheel over the picture: scrolls, or with Ctrl zooms around the
    // pointer.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Places the picture and the scroll bars for the area's size and the
    // scale, keeping the scroll position; repaints everything.
    void relayout();
    void redraw();
    void setScale(int pixels, int cells, QPoint anchor);

    QRect area_;
    const Grid *cells_ = nullptr;
    BoardLayout layout_;
    bool fitted_ = true;
    bool panning_ = false;
    QPoint panFrom_;
    bool relayingOut_ = false;
};
