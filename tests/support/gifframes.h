// Animated GIFs as Qt's image reader shows them, checked frame by frame
// against the plain step and the still picture export.
#pragma once

#include "engine/boardstate.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

struct GifFrames {
    std::vector<QImage> frames; // each whole, drawn over the ones before
    std::vector<int> delays;    // in milliseconds
    int loops = 0;              // Qt's loop count: -1 forever, 0 once
    QString error;              // empty when every frame was read
};

GifFrames ReadGifFrames(const QByteArray &bytes);

// The cells of a width x height board whose picture at `pixels` pixels a
// cell is `picture`: alive where the first pixel of the cell's square
// (inside the grid line from 4 pixels) is black.
Grid CellsOfPicture(const QImage &picture, int width, int height, int pixels);

// Where the frames differ from the boards of generations 0, every,
// 2 * every, ... of `start` under the plain step, each drawn as the still
// export draws it at `pixels` pixels a cell: the first frame that differs,
// and how; empty when none does and there is a frame for every board up to
// `generations`.
QString FramesDifferFromRun(const GifFrames &read, BoardState start, int generations, int every, int pixels);
