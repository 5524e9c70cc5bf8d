#include "view/bitmapfile.h"

#include "patterns/patternfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

// Devices and pipes cannot be replaced by renaming a temporary file over
// them (which, with enough rights, would replace the device node itself):
// they are written in place.
void WriteInPlace(const QString &path, const QString &absolutePath, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        FailCreate(absolutePath, file.errorString());
    if (file.write(bytes) != bytes.size())
        FailWrite();
    file.close();
    if (file.error() != QFileDevice::NoError)
        FailWrite();
}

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

void WriteBitmapFile(const QString &path, const QImage &picture)
{
    const QByteArray bytes = EncodeBitmap(picture);
    const QString absolutePath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray native = QFile::encodeName(path);

    // stat follows symbolic links: what matters is the file a link names.
    struct stat st;
    if (::stat(native.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            FailCreate(absolutePath, SystemText(EISDIR));
        if (!S_ISREG(st.st_mode)) {
            WriteInPlace(path, absolutePath, bytes);
            return;
        }
        // The temporary file could replace a file that we may not write.
        if (::access(native.constData(), W_OK) != 0)
            FailCreate(absolutePath, SystemText(errno));
    } else if (errno != ENOENT) {
        FailCreate(absolutePath, SystemText(errno));
    }

    // QSaveFile writes a temporary file beside the target (following a
    // symbolic link to the file it names) and renames it over the target
    // only on commit; on any failure its destructor removes the temporary.
    // Its open error text is the system's own description.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        FailCreate(absolutePath, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        FailWrite();
}
