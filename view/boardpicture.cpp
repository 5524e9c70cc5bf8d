#include "view/boardpicture.h"

#include "view/imagecontrol.h"

#include <cstring>

void PrepareBoardImage(ImageControl &board)
{
    board.picture = QImage(PictureSize, PictureSize, QImage::Format_RGB888);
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
    // Black, white and the grid are all grey levels, so each 9-pixel run of a
    // cell is 27 equal bytes.
    for (int y = 0; y < BoardSize; ++y) {
        for (int row = 10 * y + 1; row <= 10 * y + 9; ++row) {
            uchar *line = picture.scanLine(row);
            for (int x = 0; x < BoardSize; ++x) {
                const uchar level = cells[CellIndex(x, y)] ? 0x00 : 0xFF;
                std::memset(line + 3 * (10 * x + 1), level, 27);
            }
        }
    }
    board.PictureChanged();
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
