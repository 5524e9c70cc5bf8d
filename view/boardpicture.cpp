#include "view/boardpicture.h"

#include "view/imagecontrol.h"

#include <algorithm>
#include <cstdint>
#include <vector>

void PrepareBoardImage(ImageControl &board)
{
    // The screen's own format: shown without a conversion on every paint.
    // The bitmap export converts it to 24 bits.
    board.picture = QImage(PictureSize, PictureSize, QImage::Format_RGB32);
    board.picture.fill(Qt::white);
    board.PictureChanged();
}

void PaintBackground(ImageControl &board)
{
    board.picture.fill(BackgroundColour);
    board.PictureChanged();
}

BoardLayout LayoutFor(int width, int height)
{
    return LayoutFor(width, height, PictureSize - 1, PictureSize - 1);
}

BoardLayout LayoutFor(int width, int height, int areaWidth, int areaHeight)
{
    BoardLayout layout{width, height, 1, 1, 0, 0};
    // The scale of the side that needs the most.
    const auto fits = [&](int pixels, int cells) {
        return (width + cells - 1) / cells * pixels <= areaWidth && (height + cells - 1) / cells * pixels <= areaHeight;
    };
    const int byWidth = std::max(1, areaWidth / width);
    const int byHeight = std::max(1, areaHeight / height);
    layout.pixels = std::min(byWidth, byHeight);
    if (!fits(layout.pixels, 1)) {
        layout.pixels = 1;
        layout.cells = std::max((width + areaWidth - 1) / std::max(areaWidth, 1),
                                (height + areaHeight - 1) / std::max(areaHeight, 1));
    }
    layout.left = (areaWidth - ShownWidth(layout)) / 2;
    layout.top = (areaHeight - ShownHeight(layout)) / 2;
    return layout;
}

int ShownWidth(const BoardLayout &layout)
{
    return (layout.width + layout.cells - 1) / layout.cells * layout.pixels;
}

int ShownHeight(const BoardLayout &layout)
{
    return (layout.height + layout.cells - 1) / layout.cells * layout.pixels;
}

void PaintCells(ImageControl &board, const Grid &cells)
{
    PaintCells(board, cells, LayoutFor(cells.Width(), cells.Height()));
}

namespace {

// Paints the squares of `cells` that lie in `picture` and are not yet shown
// in their colour; `changed` is told each row of squares' span that was.
template <typename Changed>
void PaintSquares(QImage &picture, const Grid &cells, const BoardLayout &layout, Changed &&changed)
{
    // Each cell's square is one colour, so one of its pixels tells whether
    // it shows the cell already; only the squares that do not are painted,
    // and only the span of each row of squares that changed is shown again.
    // The pixels are reached directly: QImage::scanLine checks for sharing
    // on every call.
    uchar *const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    const int pictureWidth = picture.width();
    const int pictureHeight = picture.height();
    const auto pixels = [&](int x, int y) { return reinterpret_cast<QRgb *>(bits + y * stride) + x; };
    const int side = layout.GridLines() ? layout.pixels - 1 : layout.pixels;
    const int inset = layout.GridLines() ? 1 : 0;
    // A square of the picture per group of cells x cells cells; only the
    // groups whose squares reach into the picture.
    const int columns = (cells.Width() + layout.cells - 1) / layout.cells;
    const int rows = (cells.Height() + layout.cells - 1) / layout.cells;
    const auto firstIn = [&](int corner) { return corner >= 0 ? 0 : (-corner) / layout.pixels; };
    const auto lastIn = [&](int corner, int size, int count) {
        return std::min(count - 1, (size - 1 - corner) / layout.pixels);
    };
    const int firstColumn = firstIn(layout.left);
    const int lastColumn = lastIn(layout.left, pictureWidth, columns);
    const int firstRow = firstIn(layout.top);
    const int lastRow = lastIn(layout.top, pictureHeight, rows);
    if (firstColumn > lastColumn || firstRow > lastRow || layout.left >= pictureWidth || layout.top >= pictureHeight)
        return;
    const int shownRows = lastRow - firstRow + 1;
    std::vector<std::uint8_t> shared;
    if (layout.cells > 1) {
        shared.assign(std::size_t(lastColumn - firstColumn + 1) * std::size_t(shownRows), 0);
        const int lastX = std::min(cells.Width(), (lastColumn + 1) * layout.cells);
        const int firstY = firstRow * layout.cells;
        const int lastY = std::min(cells.Height(), (lastRow + 1) * layout.cells);
        for (int x = firstColumn * layout.cells; x < lastX; ++x) {
            const std::uint8_t *column = &cells[cells.Index(x, 0)];
            std::uint8_t *out = &shared[std::size_t(x / layout.cells - firstColumn) * std::size_t(shownRows)];
            // A group of cells a pixel high at a time.
            for (int y = firstY; y < lastY; y += layout.cells, ++out) {
                const int end = std::min(lastY, y + layout.cells);
                std::uint8_t any = 0;
                for (int i = y; i < end; ++i)
                    any |= column[i];
                *out |= any;
            }
        }
    }
    for (int y = firstRow; y <= lastRow; ++y) {
        const int top = std::max(0, layout.top + layout.pixels * y + inset);
        const int bottom = std::min(pictureHeight, layout.top + layout.pixels * y + inset + side);
        int first = -1;
        int last = -1;
        for (int x = firstColumn; x <= lastColumn; ++x) {
            const bool alive = layout.cells > 1
                ? shared[std::size_t(x - firstColumn) * std::size_t(shownRows) + std::size_t(y - firstRow)] != 0
                : cells[cells.Index(x, y)] != 0;
            const QRgb colour = alive ? LiveColour : DeadColour;
            const int left = std::max(0, layout.left + layout.pixels * x + inset);
            const int right = std::min(pictureWidth, layout.left + layout.pixels * x + inset + side);
            if (left >= right || top >= bottom || *pixels(left, top) == colour)
                continue;
            for (int row = top; row < bottom; ++row)
                std::fill_n(pixels(left, row), right - left, colour);
            if (first < 0)
                first = left;
            last = right;
        }
        if (first >= 0)
            changed(QRect(first, top, last - first, bottom - top));
    }
}

} // namespace

void PaintCells(ImageControl &board, const Grid &cells, const BoardLayout &layout)
{
    PaintSquares(board.picture, cells, layout, [&](const QRect &area) { board.PictureChanged(area); });
}

QImage WholeBoardPicture(const Grid &cells, int pixels)
{
    BoardLayout layout{cells.Width(), cells.Height(), pixels, 1, 0, 0};
    QImage picture(ShownWidth(layout) + 1, ShownHeight(layout) + 1, QImage::Format_RGB32);
    picture.fill(BackgroundColour);
    PaintSquares(picture, cells, layout, [](const QRect &) {});
    return picture;
}

QPoint CellFromPixel(int x, int y)
{
    return CellFromPixel(LayoutFor(BoardSize, BoardSize), x, y);
}

QPoint CellFromPixel(const BoardLayout &layout, int x, int y)
{
    // Truncated towards zero, as positions just left of or above the board
    // are read as the first column or row.
    return {(x - layout.left) / layout.pixels * layout.cells, (y - layout.top) / layout.pixels * layout.cells};
}

QPoint PointerCell(int x, int y)
{
    return PointerCell(LayoutFor(BoardSize, BoardSize), x, y);
}

QPoint PointerCell(const BoardLayout &layout, int x, int y)
{
    const auto down = [](int pixel, int size) { return pixel >= 0 ? pixel / size : -((size - 1 - pixel) / size); };
    return {down(x - layout.left, layout.pixels) * layout.cells, down(y - layout.top, layout.pixels) * layout.cells};
}
