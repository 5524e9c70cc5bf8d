#include "view/boardpicture.h"

#include "engine/boardstate.h"
#include "ui/mainwindow.h"

#include <cstring>

namespace {
QImage &Picture()
{
    return Form1->Board->picture;
}
} // namespace

void PrepareBoardImage()
{
    Picture() = QImage(PictureSize, PictureSize, QImage::Format_RGB888);
    Picture().fill(Qt::white);
    Form1->Board->PictureChanged();
}

void PaintBackground()
{
    Picture().fill(BackgroundColour);
    Form1->Board->PictureChanged();
}

void PaintCells()
{
    QImage &picture = Picture();
    // Black, white and the grid are all grey levels, so each 9-pixel run of a
    // cell is 27 equal bytes.
    for (int y = 0; y < BoardSize; ++y) {
        for (int row = 10 * y + 1; row <= 10 * y + 9; ++row) {
            uchar *line = picture.scanLine(row);
            for (int x = 0; x < BoardSize; ++x) {
                const uchar level = boardState.current[CellIndex(x, y)] ? 0x00 : 0xFF;
                std::memset(line + 3 * (10 * x + 1), level, 27);
            }
        }
    }
    Form1->Board->PictureChanged();
}

QPoint CellFromPixel(int x, int y)
{
    return {x / 10, y / 10};
}
