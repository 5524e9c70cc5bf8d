#include "engine/boardstate.h"
#include "patterns/patternfile.h"
#include "support/boardtext.h"
#include "support/files.h"

#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray ToBytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The file the writer would produce for the given rows (missing rows and
// the rest of each row dead).
QByteArray Canonical(const QList<QByteArray> &rows)
{
    QByteArray bytes;
    for (int y = 0; y < 60; ++y) {
        QByteArray row = y < rows.size() ? rows[y] : QByteArray();
        for (char &c : row)
            c = c == ' ' ? ' ' : 'x';
        bytes += row.leftJustified(60, ' ', true) + "\r\n";
    }
    return bytes;
}

QByteArray Parsed(const QByteArray &input, bool byteByByte)
{
    PatternParser parser;
    const auto *data = reinterpret_cast<const std::uint8_t *>(input.constData());
    if (byteByByte) {
        for (qsizetype i = 0; i < input.size(); ++i)
            parser.Feed(data + i, 1);
    } else {
        parser.Feed(data, std::size_t(input.size()));
    }
    return ToBytes(EncodePattern(parser.Finish()));
}

} // namespace

class TestPatternFile : public QObject {
    Q_OBJECT

    BoardState state{};

private slots:
    // Every test starts from a fresh board state.
    void init() { state = BoardState{}; }
    void reads_data();
    void reads();
    void writesEmptyBoard();
    void writesLiveCell();
    void roundTrip();
    void replacesFileKeepingItsMode();
    void errors_data();
    void errors();
    void tooManyOpenFiles();
    void failedReadLeavesBoard();
    void failedWriteLeavesOldFile();
    void otherSizesWriteNothing_data();
    void otherSizesWriteNothing();
    void permissions_data();
    void permissions();
    void pipeWithoutReader();
    void pipeWithReader();

private:
    QTemporaryDir dir_;
    QString Path(const char *name) const { return dir_.filePath(name); }
};

void TestPatternFile::reads_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray full(60, 'o');
    const QByteArray line = QByteArray("x x") + QByteArray(56, ' ') + "x";
    QTest::newRow("empty file") << QByteArray() << Canonical({});
    QTest::newRow("60 lines of o is a full board") << full.repeated(0) + (full + "\r\n").repeated(60)
                                                   << Canonical(QList<QByteArray>(60, full));
    QTest::newRow("3 lines leave the rest dead") << (line + "\r\n").repeated(3) << Canonical({line, line, line});
    QTest::newRow("long line: first 60 count") << QByteArray(70, 'x') + "\r\n x\r\n"
                                               << Canonical({QByteArray(60, 'x'), " x"});
    QTest::newRow("Ctrl+Z first") << QByteArray("\x1a") + (full + "\r\n").repeated(60) << Canonical({});
    QTest::newRow("Ctrl+Z mid row") << QByteArray("xx\x1axx\r\nxx\r\n") << Canonical({"xx"});
    QTest::newRow("LF line ends") << (line + "\n").repeated(60) << Canonical(QList<QByteArray>(60, line));
    QTest::newRow("CR line ends fill row 0 only") << (line + "\r").repeated(60) << Canonical({line});
    QTest::newRow("any byte but blank lives") << QByteArray("\t\0 #*Xo\x7f\xff ", 10) + "\r\n"
                                               << Canonical({QByteArray("xx xxxxxx ")});
    QTest::newRow("short lines end their row") << QByteArray("x x\r\nxx\nx") << Canonical({"x x", "xx", "x"});
    QTest::newRow("lone CR is a character") << QByteArray("x\rx\r\n x") << Canonical({"xxx", " x"});
    QTest::newRow("CR at the very end") << QByteArray(" \r") << Canonical({" x"});
    QTest::newRow("CR before Ctrl+Z") << QByteArray(" \r\x1ax") << Canonical({" x"});
    QTest::newRow("lines past 60 ignored") << (line + "\r\n").repeated(61) + "xxxx"
                                           << Canonical(QList<QByteArray>(60, line));
    QTest::newRow("CR LF split after 60th") << full + "\r" + "\n" + "x" << Canonical({full, "x"});
}

void TestPatternFile::reads()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(Parsed(input, false), expected);
    QCOMPARE(Parsed(input, true), expected);

    // The same through a file.
    const QString path = Path("read.life");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(input);
    file.close();
    state.current.fill(1);
    ReadPattern(state, path.toStdString());
    QCOMPARE(ToBytes(EncodePattern(state.current)), expected);
}

void TestPatternFile::writesEmptyBoard()
{
    ClearGrid(state);
    const QString path = Path("empty.life");
    WritePattern(state, path.toStdString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), (QByteArray(60, ' ') + "\r\n").repeated(60));
}

void TestPatternFile::writesLiveCell()
{
    state.current = GridFromRows({"..x"});
    const QByteArray bytes = ToBytes(EncodePattern(state.current));
    QCOMPARE(bytes.size(), 3720);
    QCOMPARE(bytes.left(62), QByteArray("  x") + QByteArray(57, ' ') + "\r\n");
    QCOMPARE(bytes.count('x'), 1);
}

void TestPatternFile::roundTrip()
{
    const std::string path = Path("round.life").toStdString();
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const Grid grid = RandomGrid(seed);
        state.current = grid;
        WritePattern(state, path);
        ClearGrid(state);
        ReadPattern(state, path);
        QCOMPARE(state.current, grid);
    }
}

void TestPatternFile::replacesFileKeepingItsMode()
{
    const QString path = Path("mode.life");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old contents that are longer than nothing");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ClearGrid(state);
    WritePattern(state, path.toStdString());
    QCOMPARE(QFileInfo(path).size(), 3720);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, 0640u);
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter("mode.life").size(), 1);
}

void TestPatternFile::errors_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("expected");
    const QString missingFolder = Path("no such folder/a.life");
    const QString fileAsFolder = Path("plain.txt/a.life");
    QTest::newRow("read missing file") << Path("missing.life") << false << "File not found";
    QTest::newRow("read in missing folder") << missingFolder << false << "Invalid filename";
    QTest::newRow("write in missing folder") << missingFolder << true << "Invalid filename";
    QTest::newRow("read below a file") << fileAsFolder << false << "Invalid filename";
    QTest::newRow("write below a file") << fileAsFolder << true << "Invalid filename";
    QTest::newRow("read a folder") << dir_.path() << false << "I/O error 21";
    QTest::newRow("write a folder") << dir_.path() << true << "I/O error 21";
    QTest::newRow("write a full disk") << "/dev/full" << true << "I/O error 28";
    QTest::newRow("read unreadable memory") << "/proc/self/mem" << false << "I/O error 5";
}

void TestPatternFile::errors()
{
    QFETCH(QString, path);
    QFETCH(bool, write);
    QFETCH(QString, expected);
    QFile plain(Path("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();

    const std::string name = path.toStdString();
    const QString text = write ? ErrorOf([&] { WritePattern(state, name); }) : ErrorOf([&] { ReadPattern(state, name); });
    QCOMPARE(text, expected);
}

void TestPatternFile::tooManyOpenFiles()
{
    const QString path = Path("ok.life");
    ClearGrid(state);
    WritePattern(state, path.toStdString());

    rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> held;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
        held.push_back(fd);
    const QString text = ErrorOf([&] { ReadPattern(state, path.toStdString()); });
    for (int fd : held)
        ::close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
    QCOMPARE(text, QString("Too many open files"));
}

void TestPatternFile::failedReadLeavesBoard()
{
    // /proc/self/mem opens but fails on the first read.
    const Grid before = RandomGrid(9);
    state.current = before;
    QVERIFY(ErrorOf([this] { ReadPattern(state, "/proc/self/mem"); }) != "no error");
    QCOMPARE(state.current, before);
}

void TestPatternFile::failedWriteLeavesOldFile()
{
    const QString path = Path("keep.life");
    state.current = RandomGrid(4);
    WritePattern(state, path.toStdString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();

    // A file size limit makes the write fail part-way.
    state.current = RandomGrid(5);
    QString text;
    {
        FileSizeLimit limit(1000);
        text = ErrorOf([&] { WritePattern(state, path.toStdString()); });
    }
    QCOMPARE(text, QString("I/O error 27"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    const QStringList left = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter("keep.life");
    QCOMPARE(left, QStringList{"keep.life"});
}

void TestPatternFile::otherSizesWriteNothing_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("one column more") << 61 << 60;
    QTest::newRow("one row less") << 60 << 59;
    QTest::newRow("smallest") << 10 << 10;
    QTest::newRow("largest") << 4096 << 4096;
}

// The format holds 60 x 60 boards only: another size is refused before
// anything is written, and an old file stays as it was.
void TestPatternFile::otherSizesWriteNothing()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const QString path = Path("sized.life");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();

    ResizeBoards(state, width, height);
    state.current.fill(1);
    QCOMPARE(ErrorOf([&] { WritePattern(state, path.toStdString()); }),
             QString::fromUtf8("Tessaly pattern files hold 60 \xC3\x97 60 boards; choose RLE to save a board of "
                               "%1 \xC3\x97 %2.")
                 .arg(width)
                 .arg(height));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter("sized"), QStringList{"sized.life"});
}

void TestPatternFile::permissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("asRoot");
    QTest::addColumn<QString>("expected");
    QTest::newRow("user saves over a 0444 file") << 0444 << true << false << "File access denied";
    QTest::newRow("user reads a 0000 file") << 0000 << false << false << "File access denied";
    // Root keeps the system's rules, as in a shell.
    QTest::newRow("root saves over a 0444 file") << 0444 << true << true << "no error";
    QTest::newRow("root reads a 0000 file") << 0000 << false << true << "no error";
}

void TestPatternFile::permissions()
{
    QFETCH(int, mode);
    QFETCH(bool, write);
    QFETCH(bool, asRoot);
    QFETCH(QString, expected);
    if (asRoot && !RunsAsRoot())
        QSKIP("needs root");

    QTemporaryDir folder;
    QVERIFY(OpenToAll(folder.path()));
    const QString path = folder.filePath("old.life");
    const std::string name = path.toStdString();
    const Grid old = RandomGrid(6);
    state.current = old;
    WritePattern(state, name);
    const QByteArray oldBytes = Contents(path);
    QCOMPARE(::chmod(name.c_str(), mode_t(mode)), 0);

    state.current = RandomGrid(7);
    const auto operation = [&] {
        return write ? ErrorOf([&] { WritePattern(state, name); }) : ErrorOf([&] { ReadPattern(state, name); });
    };
    QCOMPARE(asRoot ? operation() : AsUnprivilegedUser(operation), expected);

    QCOMPARE(Entries(folder.path()), QStringList{"old.life"});
    QCOMPARE(ModeOf(path), mode);
    QCOMPARE(::chmod(name.c_str(), 0644), 0);
    if (write)
        QCOMPARE(Contents(path), asRoot ? ToBytes(EncodePattern(RandomGrid(7))) : oldBytes);
    else if (asRoot)
        QCOMPARE(state.current, old);
}

void TestPatternFile::pipeWithoutReader()
{
    const QString path = Path("nobody reads.life");
    const std::string name = path.toStdString();
    QCOMPARE(::mkfifo(name.c_str(), 0600), 0);
    // A writer waiting for a reader would wait for ever: the child running
    // it is stopped after 10 s.
    const QString text = InChildProcess([&] { return ErrorOf([&] { WritePattern(state, name); }); }, 10);
    QCOMPARE(text, QString("I/O error 6"));
    struct stat st;
    QCOMPARE(::lstat(name.c_str(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    QVERIFY(QFile::remove(path));
}

void TestPatternFile::pipeWithReader()
{
    const QString path = Path("read.fifo");
    const std::string name = path.toStdString();
    QCOMPARE(::mkfifo(name.c_str(), 0600), 0);
    state.current = RandomGrid(8);
    PipeReader reader(path);
    QVERIFY(reader.IsOpen());
    QCOMPARE(ErrorOf([&] { WritePattern(state, name); }), QString("no error"));
    QCOMPARE(reader.Bytes(), ToBytes(EncodePattern(RandomGrid(8))));
    QVERIFY(QFile::remove(path));
}

QTEST_APPLESS_MAIN(TestPatternFile)
#include "tst_patternfile.moc"
