// Export of the board picture as a 24-bit Windows bitmap file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The file's bytes for a picture: a 54-byte header, no colour table, rows
// bottom first, each padded to a multiple of four bytes.
QByteArray EncodeBitmap(const QImage &picture);

// Writes the picture to `path`, replacing any file there only once the whole
// file is written. Throws FileError.
void WriteBitmapFile(const QString &path, const QImage &picture);
