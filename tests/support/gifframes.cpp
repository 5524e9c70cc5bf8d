#include "support/gifframes.h"

#include "support/boardtext.h"
#include "support/referencestep.h"
#include "view/boardpicture.h"

#include <QBuffer>
#include <QImageReader>

GifFrames ReadGifFrames(const QByteArray &bytes)
{
    GifFrames read;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    read.loops = reader.loopCount();
    while (reader.canRead()) {
        QImage frame = reader.read();
        if (frame.isNull()) {
            read.error = reader.errorString();
            break;
        }
        read.frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
        read.delays.push_back(reader.nextImageDelay());
    }
    return read;
}

Grid CellsOfPicture(const QImage &picture, int width, int height, int pixels)
{
    const int inset = pixels >= 4 ? 1 : 0;
    Grid cells(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            cells[cells.Index(x, y)] = picture.pixel(x * pixels + inset, y * pixels + inset) == qRgb(0, 0, 0);
    return cells;
}

QString FramesDifferFromRun(const GifFrames &read, BoardState start, int generations, int every, int pixels)
{
    if (!read.error.isEmpty())
        return "not read: " + read.error;
    const std::size_t expected = std::size_t(generations / every + 1);
    if (read.frames.size() != expected)
        return QString("%1 frames, not %2").arg(read.frames.size()).arg(expected);
    const int width = start.current.Width();
    const int height = start.current.Height();
    for (std::size_t i = 0; i < expected; ++i) {
        const QImage &frame = read.frames[i];
        const Grid shown = CellsOfPicture(frame, width, height, pixels);
        if (shown != start.current)
            return QString("frame %1 (generation %2) shows\n%3\nnot\n%4")
                .arg(i)
                .arg(i * std::size_t(every))
                .arg(QString::fromStdString(RowsOf(shown, 0, 0, width, height)))
                .arg(QString::fromStdString(RowsOf(start.current, 0, 0, width, height)));
        if (frame != WholeBoardPicture(start.current, pixels))
            return QString("frame %1 (generation %2) has its cells but not the pixels of the still export")
                .arg(i)
                .arg(i * std::size_t(every));
        for (int step = 0; step < every; ++step)
            ReferenceStep(start);
    }
    return {};
}
