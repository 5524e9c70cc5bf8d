// The board picture: 601 x 601 pixels in the screen's 32-bit format, held by
// an image control. Cell (x, y) is the 9 x 9 square at pixels 10x+1..10x+9,
// 10y+1..10y+9; pixel rows and columns 0, 10, ..., 600 keep the background
// colour and form the grid.
#pragma once

#include "engine/boardstate.h"

#include <QPoint>
#include <QRgb>

class ImageControl;

constexpr int PictureSize = 601;
constexpr QRgb BackgroundColour = qRgb(230, 230, 230);
constexpr QRgb LiveColour = qRgb(0, 0, 0);
constexpr QRgb DeadColour = qRgb(255, 255, 255);

// Gives the control an empty 601 x 601 picture, all white.
void PrepareBoardImage(ImageControl &board);
// Fills the whole picture with the background colour.
void PaintBackground(ImageControl &board);
// Shows all 3600 cells from `cells`: the squares that show another colour
// are painted and repainted on screen, the others left alone.
void PaintCells(ImageControl &board, const Grid &cells);
// The cell under a pointer position in the Board control's pixels; positions
// outside the control give positions off the board.
QPoint CellFromPixel(int x, int y);
// The same rounded down also left of and above the board, where
// CellFromPixel gives the first column or row to the nine pixels nearest to
// it: what a stroke of the pointer paints.
QPoint PointerCell(int x, int y);
