#include "view/boardpicture.h"

#include "view/imagecontrol.h"

#include <algorithm>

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

void PaintCells(ImageControl &board, const Grid &cells)
{
    QImage &picture = board.picture;
    // Each cell's square is one colour, so its top-left pixel tells whether
    // it shows the cell already; only the squares that do not are painted,
    // and only the span of each row of cells that changed is shown again.
    // The pixels are reached directly: QImage::scanLine checks for sharing
    // on every call.
    uchar *const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    const auto pixels = [&](int x, int y) { return reinterpret_cast<QRgb *>(bits + y * stride) + x; };
    for (int y = 0; y < BoardSize; ++y) {
        const int top = 10 * y + 1;
        int first = BoardSize;
        int last = -1;
        for (int x = 0; x < BoardSize; ++x) {
            const QRgb colour = cells[CellIndex(x, y)] ? LiveColour : DeadColour;
            const int left = 10 * x + 1;
            if (*pixels(left, top) == colour)
                continue;
            for (int row = top; row < top + 9; ++row)
                std::fill_n(pixels(left, row), 9, colour);
            first = std::min(first, x);
            last = x;
        }
        if (last >= 0)
            board.PictureChanged(QRect(10 * first + 1, top, 10 * (last - first) + 9, 9));
    }
}

QPoint CellFromPixel(int x, int y)
{
    return {x / 10, y / 10};
}

QPoint PointerCell(int x, int y)
{
    const auto down = [](int pixel) { return pixel >= 0 ? pixel / 10 : -((9 - pixel) / 10); };
    return {down(x), down(y)};
}
