// Export of the board picture as a 24-bit Windows bitmap file, or as PNG.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string_view>

// The file's bytes for a picture of any format: a 54-byte header, no colour
// table, rows bottom first, each pixel as blue, green, red and each row
// padded with zero bytes to a multiple of four bytes. 601 x 601 pixels give
// 1,084,258 bytes.
QByteArray EncodeBitmap(const QImage &picture);

// Writes the picture to `path` as WriteWholeFile does (patterns/safefile.h):
// a failure leaves any old file as it was and no partial file behind.
// Throws FileError:
// 'Cannot create file "<absolute path>". <system's reason>' when the file
// cannot be created, "Stream write error" when writing fails part-way.
void WriteBitmapFile(const QString &path, const QImage &picture);

// The picture as PNG, written by Qt's image writer: the same pixels.
QByteArray EncodePng(const QImage &picture);
// As WriteBitmapFile, with the PNG's bytes.
void WritePngFile(const QString &path, const QImage &picture);
// As WriteBitmapFile, with an animation's bytes (patterns/animation.h).
void WriteAnimationFile(const QString &path, std::string_view bytes);
