// The board picture: 601 x 601 pixels in the screen's 32-bit format, held by
// an image control. On the 60 x 60 board, cell (x, y) is the 9 x 9 square at
// pixels 10x+1..10x+9, 10y+1..10y+9; pixel rows and columns 0, 10, ..., 600
// keep the background colour and form the grid. Other boards are drawn at
// the largest whole number of pixels a cell that fits, centred, with grid
// lines where a cell has 4 pixels or more; a board wider or taller than 600
// cells has several cells share a pixel, dark if any of them is alive.
// Zoomed in, the picture shows the part of the board in view: the layout's
// corner lies left of or above the picture.
#pragma once

#include "engine/boardstate.h"

#include <QImage>
#include <QPoint>
#include <QRgb>

class ImageControl;

// Where the cells of a width x height board lie in the picture.
struct BoardLayout {
    int width = BoardSize;
    int height = BoardSize;
    int pixels = 10; // a cell's side in pixels, its grid line included
    int cells = 1;   // cells a pixel's side, where one pixel shows several
    int left = 0;    // the picture's column and row of cell (0, 0)'s
    int top = 0;     // square, its grid line included

    bool GridLines() const { return pixels >= 4; }
};

// The layout that fits a width x height board into the 600 x 600 pixels of
// the start-up picture, or into `area` pixels.
BoardLayout LayoutFor(int width, int height);
BoardLayout LayoutFor(int width, int height, int areaWidth, int areaHeight);

// The pixels the board takes at the layout's scale: a square per group of
// cells, the closing grid line left out.
int ShownWidth(const BoardLayout &layout);
int ShownHeight(const BoardLayout &layout);

constexpr int PictureSize = 601;
constexpr QRgb BackgroundColour = qRgb(230, 230, 230);
constexpr QRgb LiveColour = qRgb(0, 0, 0);
constexpr QRgb DeadColour = qRgb(255, 255, 255);

// Gives the control an empty 601 x 601 picture, all white.
void PrepareBoardImage(ImageControl &board);
// Fills the whole picture with the background colour.
void PaintBackground(ImageControl &board);
// Shows every cell of `cells`: the squares that show another colour are
// painted and repainted on screen, the others left alone.
void PaintCells(ImageControl &board, const Grid &cells);
// The same at `layout`, for the squares that lie in the picture.
void PaintCells(ImageControl &board, const Grid &cells, const BoardLayout &layout);
// The whole board at `pixels` pixels a cell (grid lines from 4 pixels), with
// a pixel of background around it, as the bitmap export writes it.
QImage WholeBoardPicture(const Grid &cells, int pixels);
// The cell under a pointer position in the Board control's pixels; positions
// outside the control give positions off the board.
QPoint CellFromPixel(int x, int y);
QPoint CellFromPixel(const BoardLayout &layout, int x, int y);
// The same rounded down also left of and above the board, where
// CellFromPixel gives the first column or row to the nine pixels nearest to
// it: what a stroke of the pointer paints.
QPoint PointerCell(int x, int y);
QPoint PointerCell(const BoardLayout &layout, int x, int y);
