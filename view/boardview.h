// The board area: the board picture's image control and two scroll bars. It
// shows the cells it is given at the scale that fits (as the start-up board
// is shown) or at a zoom the user chose, and scrolls when the board is
// larger than the area. It owns the pointer over the picture: it pans
// itself, draws the selection and a floating pattern over the board, and
// tells what the pointer's gestures mean in cells; what they do to the
// board is the window's business.
#pragma once

#include "engine/edits.h"
#include "view/boardoverlay.h"
#include "view/boardpicture.h"
#include "view/imagecontrol.h"

#include <QObject>
#include <QRect>
#include <QScrollBar>

// What a drag with the left button does: draws (the buttons as ever),
// selects, or moves the selection's cells (and pans outside it). A drag
// with Shift held selects in every mode.
enum class CursorMode { Draw, Select, Move };

// The cell of a floating pattern that the pointer holds.
enum class PasteLocation { TopLeft, TopRight, BottomLeft, BottomRight, Middle };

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
    // first), drawn afresh at the scale that fits them; `wrap` when the
    // board's edges join.
    void showBoard(const Grid &cells, bool wrap = false);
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

    // The pointer over the picture, as the picture reports it (x and y in
    // its pixels), told as gestures below.
    void pointerPressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void pointerMoved(QPoint at);
    void pointerReleased(Qt::MouseButton button);

    void setCursorMode(CursorMode mode);
    CursorMode cursorMode() const { return mode_; }
    // The selection drawn over the board, or none.
    void showSelection(const std::optional<CellRect> &selection);
    const std::optional<CellRect> &selection() const { return selection_; }
    // `pattern` floats over the board, held at `location` by the pointer
    // (in the middle of the part in view while the pointer is elsewhere),
    // until a click places it (pastePlaced) or it is dropped: by a click
    // beside the board, the right button, or dropFloating().
    void floatPattern(const Grid &pattern);
    void dropFloating();
    const std::optional<Grid> &floating() const { return floating_; }
    void setPasteLocation(PasteLocation location);
    // The paste will replace every cell of its rectangle (Copy mode): the
    // cells beneath it are shown faded out, as while the selection moves.
    void setPasteCovers(bool covers);
    PasteLocation pasteLocation() const { return location_; }
    // Where the floating pattern's top-left cell is now.
    QPoint floatingCorner() const { return corner_; }

signals:
    // The scale or the part in view changed.
    void layoutChanged();
    // Drawing: the left button's stroke begins at a cell, passes over cells
    // (also off the board, rounded down) and ends; another button's press
    // flips the cell under the pointer.
    void strokeBegun(QPoint cell);
    void strokePassed(QPoint cell);
    void strokeEnded();
    void cellClicked(QPoint cell);
    // The cell under the pointer as it moves, or none beside the board.
    void pointerOverCell(QPoint cell);
    void pointerOffBoard();
    // A selection dragged out so far (cut at the board's edges), or a click
    // that selected nothing.
    void areaSelected(const CellRect &area);
    void selectionDismissed();
    // The selection's cells dragged by so many cells.
    void selectionDragged(int dx, int dy);
    // The floating pattern placed with its top-left cell at `corner`, or
    // dropped by the pointer; it floats no more once these are told.
    void pastePlaced(const Grid &pattern, QPoint corner);
    void pasteDropped();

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
    // The cell under a pixel, rounded down, and the same kept on the board.
    QPoint cellAt(QPoint at) const;
    QPoint boardCellAt(QPoint at) const;
    bool onBoard(QPoint cell) const;
    bool inSelection(QPoint cell) const;
    // The selection from the drag's first cell to `cell`, both included.
    CellRect dragArea(QPoint cell) const;
    void placeFloating(QPoint at);
    void showPointerShape();

    // What the left button's drag is doing.
    enum class Drag { None, Stroke, Select, Move, Pan };

    QRect area_;
    const Grid *cells_ = nullptr;
    bool wrap_ = false;
    BoardLayout layout_;
    bool fitted_ = true;
    bool panning_ = false;
    QPoint panFrom_;
    bool relayingOut_ = false;

    BoardOverlay *overlay_;
    CursorMode mode_ = CursorMode::Draw;
    Drag drag_ = Drag::None;
    QPoint dragFrom_;     // the cell the drag began at
    QPoint dragTo_;       // the cell it has reached
    QPoint moveStart_;    // the moving selection's top-left cell at the start
    bool dragMoved_ = false; // it has left its first cell
    std::optional<CellRect> selection_;
    std::optional<Grid> floating_; // a paste not yet placed
    std::optional<Grid> moving_;   // the selection's cells while dragged
    PasteLocation location_ = PasteLocation::TopLeft;
    bool pasteCovers_ = false;
    QPoint corner_;
};
