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
    constexpr int Area = PictureSize - 1;
    BoardLayout layout{width, height, 1, 1, 0, 0};
    const int longest = std::max(width, height);
    if (longest <= Area)
        layout.pixels = Area / longest;
    else
        layout.cells = (longest + Area - 1) / Area;
    const int shownWidth = (width + layout.cells - 1) / layout.cells * layout.pixels;
    const int shownHeight = (height + layout.cells - 1) / layout.cells * layout.pixels;
    layout.left = (Area - shownWidth) / 2;
    layout.top = (Area - shownHeight) / 2;
    return layout;
}

void PaintCells(ImageControl &board, const Grid &cells)
{
    const BoardLayout layout = LayoutFor(cells.Width(), cells.Height());
    QImage &picture = board.picture;
    // Each cell's square is one colour, so its top-left pixel tells whether
    // it shows the cell already; only the squares that do not are painted,
    // and only the span of each row of squares that changed is shown again.
    // The pixels are reached directly: QImage::scanLine checks for sharing
    // on every call.
    uchar *const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    const auto pixels = [&](int x, int y) { return reinterpret_cast<QRgb *>(bits + y * stride) + x; };
    const int side = layout.GridLines() ? layout.pixels - 1 : layout.pixels;
    const int inset = layout.GridLines() ? 1 : 0;
    // A square of the picture per group of cells.sides x cells.sides cells.
    const int columns = (cells.Width() + layout.cells - 1) / layout.cells;
    const int rows = (cells.Height() + layout.cells - 1) / layout.cells;
    std::vector<std::uint8_t> shared;
    if (layout.cells > 1) {
        shared.assign(std::size_t(columns) * std::size_t(rows), 0);
        for (int x = 0; x < cells.Width(); ++x) {
            const std::uint8_t *column = &cells[cells.Index(x, 0)];
            std::uint8_t *out = &shared[std::size_t(x / layout.cells) * std::size_t(rows)];
            for (int y = 0; y < cells.Height(); ++y)
                out[y / layout.cells] |= column[y];
        }
    }
    for (int y = 0; y < rows; ++y) {
        const int top = layout.top + layout.pixels * y + inset;
        int first = columns;
        int last = -1;
        for (int x = 0; x < columns; ++x) {
            const bool alive = layout.cells > 1 ? shared[std::size_t(x) * std::size_t(rows) + std::size_t(y)] != 0
                                                : cells[cells.Index(x, y)] != 0;
            const QRgb colour = alive ? LiveColour : DeadColour;
            const int left = layout.left + layout.pixels * x + inset;
            if (*pixels(left, top) == colour)
                continue;
            for (int row = top; row < top + side; ++row)
                std::fill_n(pixels(left, row), side, colour);
            first = std::min(first, x);
            last = x;
        }
        if (last >= 0)
            board.PictureChanged(QRect(layout.left + layout.pixels * first + inset, top,
                                       layout.pixels * (last - first) + side, side));
    }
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
