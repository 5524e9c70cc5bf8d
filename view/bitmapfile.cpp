#include "view/bitmapfile.h"

#include "patterns/fileerror.h"
#include "patterns/safefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QtEndian>

#include <cstring>

namespace {

// The header is written by hand: Qt's own BMP writer fills in resolutions
// and other fields differently from what this program's files hold.
constexpr qsizetype FileHeaderSize = 14;
constexpr qsizetype InfoHeaderSize = 40;
constexpr qsizetype HeaderSize = FileHeaderSize + InfoHeaderSize;

void Put16(char *at, quint16 value) { qToLittleEndian(value, at); }
void Put32(char *at, quint32 value) { qToLittleEndian(value, at); }

qsizetype RowSize(int width) { return (qsizetype(width) * 3 + 3) / 4 * 4; }

void PutHeader(char *at, int width, int height, qsizetype fileSize)
{
    std::memset(at, 0, HeaderSize);
    at[0] = 'B';
    at[1] = 'M';
    Put32(at + 2, quint32(fileSize));
    Put32(at + 10, quint32(HeaderSize));
    Put32(at + 14, quint32(InfoHeaderSize));
    Put32(at + 18, quint32(width));
    Put32(at + 22, quint32(height)); // positive: bottom row first
    Put16(at + 26, 1);               // planes
    Put16(at + 28, 24);              // bits per pixel
    Put32(at + 34, quint32(fileSize - HeaderSize));
    // Compression, resolutions and colour counts stay 0.
}

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void FailCreate(const QString &absolutePath, QString reason)
{
    while (!reason.isEmpty() && (reason.back() == u'.' || reason.back().isSpace()))
        reason.chop(1);
    const QString text = QStringLiteral("Cannot create file \"") + absolutePath + QStringLiteral("\". ") + reason;
    throw FileError(text.toStdString());
}

[[noreturn]] void FailWrite() { throw FileError("Stream write error"); }

} // namespace

QByteArray EncodeBitmap(const QImage &picture)
{
    const QImage rgb = picture.format() == QImage::Format_RGB888
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    const qsizetype rowSize = RowSize(width);
    const qsizetype fileSize = HeaderSize + rowSize * height;

    QByteArray bytes(fileSize, Qt::Uninitialized);
    char *out = bytes.data();
    PutHeader(out, width, height, fileSize);
    out += HeaderSize;

    for (int row = height - 1; row >= 0; --row) {
        const uchar *in = rgb.constScanLine(row); // red, green, blue
        char *pixel = out;
        for (int x = 0; x < width; ++x, in += 3, pixel += 3) {
            pixel[0] = char(in[2]);
            pixel[1] = char(in[1]);
            pixel[2] = char(in[0]);
        }
        std::memset(pixel, 0, size_t(out + rowSize - pixel));
        out += rowSize;
    }
    return bytes;
}

namespace {

void WritePictureBytes(const QString &path, std::string_view bytes)
{
    const WriteOutcome outcome = WriteWholeFile(QFile::encodeName(path).toStdString(), bytes);
    if (!outcome.error)
        return;
    if (outcome.created)
        FailWrite();
    FailCreate(QDir::cleanPath(QFileInfo(path).absoluteFilePath()), SystemText(outcome.error));
}

std::string_view BytesOf(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

} // namespace

void WriteBitmapFile(const QString &path, const QImage &picture)
{
    WritePictureBytes(path, BytesOf(EncodeBitmap(picture)));
}

QByteArray EncodePng(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        throw FileError(writer.errorString().toStdString());
    return bytes;
}

void WritePngFile(const QString &path, const QImage &picture)
{
    WritePictureBytes(path, BytesOf(EncodePng(picture)));
}

void WriteAnimationFile(const QString &path, std::string_view bytes)
{
    WritePictureBytes(path, bytes);
}
