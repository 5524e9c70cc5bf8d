/*
 * Checks that EncodeBitmap turns a picture into the exact bytes of an uncompressed 24-bit BMP, and
 * that WriteBitmapFile puts those bytes where the path leads or reports why it could not. The
 * encoding tests read the encoded array back by byte offset, taking their cases from the matching
 * _data slots. The file tests use EncodeBitmap as the reference for what must end up in the file.
 * The tests working in dir_ share it and some compare its whole listing, so a test removes what it
 * created there before the next one runs.
 */
#include "support/files.h"
#include "view/bitmapfile.h"

#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Side = 601;
constexpr int RowBytes = 1804; // 601 pixels of 3 bytes and one zero byte

// 230 is 0xE6, the byte pixels_data expects three times over. Grey reads the same in either byte
// order, so only the marked corners can reveal swapped channels.
const QColor Background(230, 230, 230);

// The board picture with a live cell at (0, 0), a dead cell's pixel at
// (15, 25) and marked corners, so that rows, columns and byte order show.
QImage KnownPicture()
{
    QImage picture(Side, Side, QImage::Format_RGB888);
    picture.fill(Background);
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            picture.setPixelColor(x, y, Qt::black);
    picture.setPixelColor(15, 25, Qt::white);
    // The corners have unequal channels, so swapping red and blue changes the bytes found: (1, 2,
    // 3) must come out as 03 02 01. Their different colours also tell a flipped row or column
    // order apart.
    picture.setPixelColor(600, 0, QColor(1, 2, 3));
    picture.setPixelColor(0, 600, QColor(4, 5, 6));
    picture.setPixelColor(600, 600, QColor(7, 8, 9));
    return picture;
}

// Goes through qFromLittleEndian because header fields can sit at unaligned offsets, such as the
// 4-byte file size at 2, and the result must not depend on the host's byte order. A size of 2
// reads 16 bits, anything else 32; the caller keeps the offset plus that width within the array.
quint32 Field(const QByteArray &bytes, int offset, int size)
{
    const auto *at = reinterpret_cast<const uchar *>(bytes.constData()) + offset;
    return size == 2 ? qFromLittleEndian<quint16>(at) : qFromLittleEndian<quint32>(at);
}

} // namespace

class TestBitmapFile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a test slot once for each row added by the slot of the same name ending in
    // _data, and takes the tests in the order declared here.
    void header_data();
    void header();
    void pixels_data();
    void pixels();
    void anyFormatSameBytes();
    void rowPadding_data();
    void rowPadding();
    void writesFile();
    void followsSymbolicLink();
    void errors_data();
    void errors();
    void relativeNameShownAbsolute();
    void fullDeviceWrittenInPlace();
    void failedWriteLeavesOldFile();
    void permissions_data();
    void permissions();
    void pipeWithoutReader();
    void pipeWithReader();

private:
    // Lives as long as the test object, so it already exists when errors_data builds paths from
    // it.
    QTemporaryDir dir_;
    QString Path(const char *name) const { return dir_.filePath(name); }
    QStringList Entries() const { return ::Entries(dir_.path()); }
};

void TestBitmapFile::header_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    QTest::addColumn<quint32>("expected");

    // The shift binds tighter than the or: 0x42 | 0x4D00 = 0x4D42, which is stored low byte first
    // as 'B', 'M'.
    QTest::newRow("type") << 0 << 2 << quint32('B' | 'M' << 8);
    // 54 header bytes plus 601 rows of 1804 bytes: 54 + 1084204 = 1084258.
    QTest::newRow("file size") << 2 << 4 << 1084258u;
    QTest::newRow("reserved 1") << 6 << 2 << 0u;
    QTest::newRow("reserved 2") << 8 << 2 << 0u;
    QTest::newRow("pixel offset") << 10 << 4 << 54u;
    QTest::newRow("info header size") << 14 << 4 << 40u;
    QTest::newRow("width") << 18 << 4 << 601u;
    // In a BMP a positive height means that rows are stored from the bottom up, which the offset
    // computed in pixels() relies on.
    QTest::newRow("height, bottom row first") << 22 << 4 << 601u;
    QTest::newRow("planes") << 26 << 2 << 1u;
    QTest::newRow("bits per pixel") << 28 << 2 << 24u;
    QTest::newRow("compression") << 30 << 4 << 0u;
    QTest::newRow("image size") << 34 << 4 << 1084204u;
    QTest::newRow("horizontal resolution") << 38 << 4 << 0u;
    QTest::newRow("vertical resolution") << 42 << 4 << 0u;
    QTest::newRow("colours used") << 46 << 4 << 0u;
    QTest::newRow("important colours") << 50 << 4 << 0u;
}

void TestBitmapFile::header()
{
    QFETCH(int, offset);
    QFETCH(int, size);
    QFETCH(quint32, expected);
    const QByteArray bytes = EncodeBitmap(KnownPicture());
    QCOMPARE(bytes.size(), 1084258);
    QCOMPARE(Field(bytes, offset, size), expected);
}

void TestBitmapFile::pixels_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QByteArray>("bgr");

    const QByteArray grey("\xE6\xE6\xE6");
    // Built from a count, since a literal made of zero bytes would end at its first one and give
    // an empty array.
    const QByteArray black(3, '\0');
    QTest::newRow("grid corner") << 0 << 0 << grey;
    QTest::newRow("live cell top left") << 1 << 1 << black;
    QTest::newRow("live cell bottom right") << 9 << 9 << black;
    QTest::newRow("grid line after the cell") << 10 << 5 << grey;
    QTest::newRow("grid line below the cell") << 5 << 10 << grey;
    QTest::newRow("dead cell pixel") << 15 << 25 << QByteArray("\xFF\xFF\xFF");
    QTest::newRow("last column, top row") << 600 << 0 << QByteArray("\x03\x02\x01");
    QTest::newRow("first column, last row") << 0 << 600 << QByteArray("\x06\x05\x04");
    QTest::newRow("last column, last row") << 600 << 600 << QByteArray("\x09\x08\x07");
    // These three bytes end right where the corner's begin, so a corner written a byte too early
    // shows up here.
    QTest::newRow("next to the last corner") << 599 << 600 << grey;
}

void TestBitmapFile::pixels()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QByteArray, bgr);
    const QByteArray bytes = EncodeBitmap(KnownPicture());
    // The bottom row is stored first, so y counts back from Side - 1. For (600, 0) this gives 54 +
    // 600 * 1804 + 1800 = 1084254; the pixel ends at 1084256 and the pad byte at 1084257 closes
    // the file.
    const int offset = 54 + (Side - 1 - y) * RowBytes + 3 * x;
    QCOMPARE(bytes.mid(offset, 3), bgr);
    // The pad byte closing the pixel's row.
    QCOMPARE(bytes.at(54 + (Side - y) * RowBytes - 1), '\0');
}

void TestBitmapFile::anyFormatSameBytes()
{
    const QImage picture = KnownPicture();
    const QByteArray expected = EncodeBitmap(picture);
    // Formats that hold the picture's colours exactly.
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                  QImage::Format_BGR888, QImage::Format_RGBX8888}) {
        // These formats differ in channel order and in bytes per pixel, so copying raw rows
        // instead of converting them would fail here.
        const QImage converted = picture.convertToFormat(format);
        QVERIFY2(EncodeBitmap(converted) == expected, QByteArray::number(int(format)).constData());
    }
}

// A row takes 3 bytes a pixel, rounded up to a multiple of 4: 5 pixels need 15 bytes and take 16,
// while 4 pixels need exactly 12.
void TestBitmapFile::rowPadding_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rowSize");

    QTest::newRow("1 pixel: 3 pad bytes") << 1 << 4;
    QTest::newRow("2 pixels: 2 pad bytes") << 2 << 8;
    QTest::newRow("3 pixels: 3 pad bytes") << 3 << 12;
    QTest::newRow("4 pixels: no pad bytes") << 4 << 12;
    QTest::newRow("5 pixels: 1 pad byte") << 5 << 16;
}

// White pixels are FF and padding is 00, so the place where one ends and the other begins can be
// checked in each row. At width 5, three rows of 16 bytes make an image size of 48 and a file of
// 102.
void TestBitmapFile::rowPadding()
{
    QFETCH(int, width);
    QFETCH(int, rowSize);
    const int height = 3;
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(Qt::white);
    const QByteArray bytes = EncodeBitmap(picture);
    QCOMPARE(bytes.size(), 54 + rowSize * height);
    QCOMPARE(Field(bytes, 2, 4), quint32(bytes.size()));
    QCOMPARE(Field(bytes, 34, 4), quint32(rowSize * height));
    for (int row = 0; row < height; ++row) {
        const QByteArray line = bytes.mid(54 + row * rowSize, rowSize);
        QCOMPARE(line.left(3 * width), QByteArray(3 * width, '\xFF'));
        QCOMPARE(line.mid(3 * width), QByteArray(rowSize - 3 * width, '\0'));
    }
}

void TestBitmapFile::writesFile()
{
    const QString path = Path("board.bmp");
    QVERIFY(PutFile(path, QByteArray(2000000, 'o'))); // an older, longer file is replaced
    const QImage picture = KnownPicture();
    WriteBitmapFile(path, picture);
    // The old file's 2000000 bytes exceed the new 1084258, so overwriting without cutting the
    // length would leave a tail that this comparison catches.
    QVERIFY(Contents(path) == EncodeBitmap(picture));
    // The listing also shows that no helper file stays behind next to the board.
    QCOMPARE(Entries(), QStringList{"board.bmp"});
    QVERIFY(QFile::remove(path));
}

void TestBitmapFile::followsSymbolicLink()
{
    const QString target = Path("target.bmp");
    const QString link = Path("link.bmp");
    QVERIFY(PutFile(target, "old"));
    QVERIFY(QFile::link(target, link));
    WriteBitmapFile(link, KnownPicture());
    // Replacing the name itself would have turned the link into a regular file; the link must
    // survive and the new bytes must land in its target.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(target).size(), 1084258);
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::remove(target));
}

void TestBitmapFile::errors_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QString missing = Path("no such folder/a.bmp");
    QTest::newRow("missing folder") << missing
                                    << "Cannot create file \"" + missing + "\". No such file or directory";
    QTest::newRow("a folder") << dir_.path() << "Cannot create file \"" + dir_.path() + "\". Is a directory";
    const QString belowFile = Path("plain.txt/a.bmp");
    QTest::newRow("below a file") << belowFile << "Cannot create file \"" + belowFile + "\". Not a directory";
}

void TestBitmapFile::errors()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // Gives the "below a file" row a regular file where its path needs a folder. It is made and
    // removed for every row, so one listing check serves all of them: a failed save leaves nothing
    // new.
    QVERIFY(PutFile(Path("plain.txt"), "plain"));
    QCOMPARE(ErrorOf([&] { WriteBitmapFile(path, KnownPicture()); }), expected);
    QCOMPARE(Entries(), QStringList{"plain.txt"});
    QVERIFY(QFile::remove(Path("plain.txt")));
}

void TestBitmapFile::relativeNameShownAbsolute()
{
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    const QString text = ErrorOf([] { WriteBitmapFile("missing/./../missing/b.bmp", KnownPicture()); });
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the later tests running in this folder.
    QVERIFY(QDir::setCurrent(before));
    // The canonical path is needed because the system reports the current directory with symbolic
    // links resolved, and the temporary path may contain some.
    QCOMPARE(text, "Cannot create file \"" + QDir(dir_.path()).canonicalPath() + "/missing/b.bmp\". No such file or directory");
}

void TestBitmapFile::fullDeviceWrittenInPlace()
{
    struct stat st;
    if (::stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode))
        QSKIP("no /dev/full");
    // On Linux /dev/full can be opened but refuses writes for lack of space, so the error is the
    // one for writing, not the one for creating.
    QCOMPARE(ErrorOf([] { WriteBitmapFile("/dev/full", KnownPicture()); }), QString("Stream write error"));
    struct stat after;
    QCOMPARE(::stat("/dev/full", &after), 0);
    QVERIFY(S_ISCHR(after.st_mode));
    // An unchanged device number and inode show that the device node itself was written to, not
    // replaced by a new file under its name.
    QCOMPARE(after.st_rdev, st.st_rdev);
    QCOMPARE(after.st_ino, st.st_ino);
}

void TestBitmapFile::failedWriteLeavesOldFile()
{
    const QString path = Path("keep.bmp");
    const QByteArray old = QByteArray("an older picture").repeated(100);
    QVERIFY(PutFile(path, old));

    // A file size limit makes the write fail part-way.
    QString text;
    {
        // 100000 bytes is well below the 1084258 needed, so writing starts and then fails. The
        // inner block ends the limit's lifetime before the checks and the later tests.
        FileSizeLimit limit(100000);
        text = ErrorOf([&] { WriteBitmapFile(path, KnownPicture()); });
    }

    QCOMPARE(text, QString("Stream write error"));
    QCOMPARE(Contents(path), old);
    QCOMPARE(Entries(), QStringList{"keep.bmp"});
    QVERIFY(QFile::remove(path));
}

void TestBitmapFile::permissions_data()
{
    QTest::addColumn<bool>("asRoot");
    QTest::addColumn<QString>("expected"); // "%1" stands for the file's absolute path
    QTest::newRow("user saves over a 0444 file") << false << "Cannot create file \"%1\". Permission denied";
    // Root keeps the system's rules, as in a shell.
    QTest::newRow("root saves over a 0444 file") << true << "no error";
}

void TestBitmapFile::permissions()
{
    QFETCH(bool, asRoot);
    QFETCH(QString, expected);
    if (asRoot && !RunsAsRoot())
        QSKIP("needs root");

    QTemporaryDir folder;
    // QTemporaryDir creates a folder that only its owner may enter. Without this the other user
    // would be stopped at the folder, and the file's own mode would not be what is tested.
    QVERIFY(OpenToAll(folder.path()));
    const QString path = folder.filePath("old.bmp");
    const QByteArray old("an older picture");
    QVERIFY(PutFile(path, old));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);

    const auto operation = [&] { return ErrorOf([&] { WriteBitmapFile(path, KnownPicture()); }); };
    QCOMPARE(asRoot ? operation() : AsUnprivilegedUser(operation), expected.replace("%1", path));

    QCOMPARE(::Entries(folder.path()), QStringList{"old.bmp"});
    // The mode must stay 0444 in both rows, also after root's save has replaced the contents.
    QCOMPARE(ModeOf(path), 0444);
    QVERIFY(Contents(path) == (asRoot ? EncodeBitmap(KnownPicture()) : old));
}

void TestBitmapFile::pipeWithoutReader()
{
    const QString path = Path("nobody reads.bmp");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // A writer waiting for a reader would wait for ever: the child running
    // it is stopped after 10 s.
    const QString text = InChildProcess([&] { return ErrorOf([&] { WriteBitmapFile(path, KnownPicture()); }); }, 10);
    // This is the system's text for ENXIO, which opening a pipe for writing without waiting gives
    // when nobody has it open for reading.
    QCOMPARE(text, "Cannot create file \"" + path + "\". No such device or address");
    struct stat st;
    // lstat looks at the name itself: it must still be a pipe, not a regular file put in its
    // place.
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    QVERIFY(QFile::remove(path));
}

void TestBitmapFile::pipeWithReader()
{
    // Far more than a pipe holds: the writer waits for the reader to catch up.
    const QString path = Path("read.fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // The reader has to be there before the save starts; with none, the same call ends in the
    // error that pipeWithoutReader expects.
    PipeReader reader(path);
    QVERIFY(reader.IsOpen());
    QCOMPARE(ErrorOf([&] { WriteBitmapFile(path, KnownPicture()); }), QString("no error"));
    const QByteArray bytes = reader.Bytes();
    QCOMPARE(bytes.size(), 1084258);
    QVERIFY(bytes == EncodeBitmap(KnownPicture()));
    QVERIFY(QFile::remove(path));
}

// Runs without an application object, which QImage and plain file access do not need.
QTEST_APPLESS_MAIN(TestBitmapFile)
#include "tst_bitmapfile.moc"
