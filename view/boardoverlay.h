// What the pattern editor draws over the board picture: the selection, a
// translucent rectangle with a clear outline, and a pattern that floats over
// the board (a paste not yet placed, or the selection's cells being moved),
// its live cells in a colour of their own inside its outline. A transparent
// child of the picture that the pointer passes through; hidden while there
// is nothing to draw, so that it costs the picture's paints nothing.
#pragma once

#include "engine/edits.h"
#include "view/boardpicture.h"

#include <QImage>
#include <QWidget>

#include <optional>

class BoardOverlay : public QWidget {
public:
    explicit BoardOverlay(QWidget *picture);

    // Where the cells lie in the picture, and whether positions run across
    // the board's edges.
    void setLayout(const BoardLayout &layout, bool wrap);
    void setSelection(const std::optional<CellRect> &selection);
    // A pattern floating with its top-left cell at `corner` (which may lie
    // off the board), or none; `covers` when it will replace the cells of
    // its rectangle, which are then shown faded out beneath it.
    void setFloating(const Grid *pattern, bool covers = false);
    void moveFloating(QPoint corner);

    static constexpr QRgb SelectionColour = qRgb(30, 100, 220);
    static constexpr QRgb FloatingColour = qRgb(220, 40, 30);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture's pixels of the cells of `area` on a board that does not
    // wrap: from the grid line before its first square to the one after its
    // last, both included.
    QRect pixelsOf(const CellRect &area) const;
    // Calls `draw` with the area's pixels at each place it shows: once on a
    // bounded board, and on a torus also across the edges it runs over.
    template <typename Draw>
    void eachPlace(const CellRect &area, Draw &&draw) const;
    void drawFloating(QPainter &painter, QRect place) const;
    // The floating pattern a pixel a group of cells, drawn anew when the
    // scale changes.
    void renderFloating();
    void refresh();

    BoardLayout layout_;
    bool wrap_ = false;
    std::optional<CellRect> selection_;
    const Grid *floating_ = nullptr;
    bool covers_ = false;
    QPoint corner_;
    QImage floatingImage_;
    int imageCells_ = 0; // the cells a pixel of floatingImage_ stands for
};
