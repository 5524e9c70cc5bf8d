/*
 * Checks the reading and writing of pattern files by comparing grids, rules, board sizes, error
 * messages and RLE text with expected ones. Bytes in memory go through DecodePattern, while files,
 * links and pipes go through ReadPatternAny; several tests run both and want the same Pattern.
 * Most tests are a pair: a data function fills a table and the function of the same name runs once
 * for each of its rows. The replaced operator new and delete keep two global counters, which the
 * memory tests read as a difference around one call. The files go into one temporary folder under
 * names that are used again, so the tests depend on running one after another.
 */
#include "engine/random.h"
#include "patterns/formats.h"
#include "patterns/patternfile.h"
#include "support/boardtext.h"

#include <QProcess>
#include <QtTest>

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Every allocation through new is counted, so that a test can tell the most
// memory a reading held at once.
namespace {
// Bytes in the blocks that new has handed out and delete has not yet taken back. It is atomic
// because readingStopsEarly allocates on a second thread. Memory taken straight from malloc is not
// counted.
std::atomic<std::size_t> liveBytes{0};
// The highest value of liveBytes since a test last reset it. A test stores the current liveBytes
// here before the call it measures, and the difference afterwards is what that call held at its
// peak.
std::atomic<std::size_t> peakBytes{0};
} // namespace

// Replaces the global operator new for the whole test program, the code under test included. The
// library's own new[] calls this function, so arrays are counted too. It must either return memory
// or throw std::bad_alloc, never return null.
void *operator new(std::size_t size)
{
    // malloc(0) may return null, which the check below would take for a lack of memory, so one
    // byte is asked for instead.
    void *memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    // The usable size is counted, not the requested one, because delete gets just the pointer and
    // can ask malloc for this same figure again. The += on an atomic also returns the new total in
    // one step, so another thread cannot slip in between adding and reading.
    const std::size_t now = liveBytes += malloc_usable_size(memory);
    std::size_t peak = peakBytes.load();
    // When the exchange fails, it loads the present peak into `peak`, and the loop asks again
    // whether `now` is still higher. It ends once the stored peak is at least `now`, so a higher
    // peak from another thread is not overwritten by a lower one.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return memory;
}

// The counterpart of the operator new above: it takes off exactly what was added for this block,
// so liveBytes falls back to its earlier value once a reading has freed its memory.
void operator delete(void *memory) noexcept
{
    // Deleting null is allowed and leaves the count as it is.
    if (!memory)
        return;
    // The size has to be asked for before free, since the block may not be touched afterwards.
    liveBytes -= malloc_usable_size(memory);
    std::free(memory);
}

// The compiler may call this form when it knows the size of the object. The size passed is the
// requested one, while the count holds usable sizes, so it is ignored and the plain form does the
// work. Without this overload, the count would depend on which form of delete the library
// supplies.
void operator delete(void *memory, std::size_t) noexcept
{
    operator delete(memory);
}

namespace {

// A view of the bytes without a copy, so the QByteArray must outlive its use. The length is passed
// along, so a NUL byte inside the data does not end it; the "RLE NUL byte" row depends on that.
std::string_view View(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

// The text as UTF-8, the form in which file names and pattern names are handed to the functions
// under test.
std::string Std(const QString &text)
{
    return text.toStdString();
}

// Draws rows on an otherwise empty start-up board, with the first character of the first row at
// (left, top). A '.' is dead and anything else is alive. Rows may differ in length or be empty,
// and what they leave out stays dead. With the glider at 28, 28 the 'x' of ".x." lands at 29, 28.
// The drawing must fit on the board from that corner.
Grid GridOf(const QStringList &rows, int left, int top)
{
    std::vector<std::string> text;
    for (const QString &row : rows)
        text.push_back(row.toStdString());
    Grid grid{};
    for (int y = 0; y < int(text.size()); ++y) {
        for (int x = 0; x < int(text[std::size_t(y)].size()); ++x) {
            if (text[std::size_t(y)][std::size_t(x)] != '.')
                grid[CellIndex(left + x, top + y)] = 1;
        }
    }
    return grid;
}

// The board's live cells as "x" rows of its box, and where the box is,
// for readable failures.
QString Drawn(const Grid &grid)
{
    // The box starts inside out, so the first live cell sets all four sides. If no cell lives,
    // right stays -1, and that is how the empty board is told below.
    int left = 60, top = 60, right = -1, bottom = -1;
    for (int x = 0; x < 60; ++x) {
        for (int y = 0; y < 60; ++y) {
            if (grid[CellIndex(x, y)]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return "empty";
    // The place is part of the text, so the right shape in the wrong place also differs when two
    // boards are compared.
    return QString("at %1,%2: %3")
        .arg(left)
        .arg(top)
        .arg(QString::fromStdString(RowsOf(grid, left, top, right - left + 1, bottom - top + 1)));
}

// `bytes` compressed by the gzip program.
QByteArray Gzipped(const QByteArray &bytes)
{
    // -n leaves the file name and time out of the gzip header, so the output depends on the bytes
    // alone and the header is 10 bytes long, which the "damaged" row of compressedFaults_data
    // relies on. -c writes to standard output.
    QProcess gzip;
    gzip.start("gzip", {"-n", "-c"});
    gzip.write(bytes);
    // gzip reads until its input ends, so without this it would wait for more and the call below
    // would run into its time limit.
    gzip.closeWriteChannel();
    // QProcess passes the data to and from the program while it waits here, so no event loop is
    // needed. If gzip cannot be started, the result is empty, and compressedFiles notices that by
    // the missing magic bytes.
    gzip.waitForFinished(60000);
    return gzip.readAllStandardOutput();
}

// Runs the operation and gives its outcome as text, so that a refusal, a success and a foreign
// exception can all be compared with one QCOMPARE. A row that expects a message fails with "no
// error" when the operation goes through.
QString ErrorOf(const std::function<void()> &operation)
{
    // Anything else thrown is named too, so that it fails its own row
    // rather than ending the test function.
    try {
        // The handlers below are tried in order, so the one for FileError has to stand before the
        // general ones.
        operation();
    } catch (const FileError &error) {
        return QString::fromUtf8(error.what());
    } catch (const std::exception &error) {
        return QString("not a FileError: ") + QString::fromUtf8(error.what());
    } catch (...) {
        return "not a FileError";
    }
    return "no error";
}

// The rule as text, or "none" when the pattern's text named no rule. The rows can thus tell a
// missing rule from one that was read as B3/S23.
QString RuleOf(const Pattern &pattern)
{
    return pattern.rule ? QString::fromStdString(RuleText(*pattern.rule)) : QString("none");
}

// B3/S23. The index into birth and survive is the number of live neighbours, so birth[3] stands
// for a birth with three. The other counts are left as a new Rule has them.
Rule Conway()
{
    Rule rule;
    rule.birth[3] = 1;
    rule.survive[2] = rule.survive[3] = 1;
    return rule;
}

// A Macrocell tree whose every node holds its child twice, north-west and
// south-east: a live cell every 8 cells along the diagonal of a square of
// 2^level cells a side, in level - 2 lines.
QByteArray MacrocellDiagonal(int level)
{
    // The leaf "*$" is node 1, of level 3, with its cell in the north-west corner. The line for
    // level k is node k - 2 and names node k - 3 twice, so level 4 gives "4 1 0 0 1". The last
    // leaf starts at 2^level - 8, which makes the box 2^level - 7 cells a side: 8185 for level 13.
    QByteArray bytes = "[M2] (golly 2.0)\n*$\n";
    for (int k = 4; k <= level; ++k)
        bytes += QByteArray::number(k) + " " + QByteArray::number(k - 3) + " 0 0 " + QByteArray::number(k - 3) + "\n";
    return bytes;
}

// A Macrocell tree of 2^level cells a side with a live cell in each corner.
QByteArray MacrocellCorners(int level)
{
    // Four leaves of 8 x 8 cells, each with one cell in a corner: north-west, north-east,
    // south-west and south-east, the order in which a node line names its four children.
    QByteArray bytes = "[M2]\n*\n.......*\n$$$$$$$*\n$$$$$$$.......*\n"; // nodes 1 to 4
    // Each line puts its child in the quadrant of the same corner and leaves the other three
    // empty, so the cell stays in the outermost corner as the square doubles.
    const char *const placed[4] = {"%1 %2 0 0 0\n", "%1 0 %2 0 0\n", "%1 0 0 %2 0\n", "%1 0 0 0 %2\n"};
    // The four nodes made for level k point to the four of the level below, which are numbered
    // from 4 * (k - 4) + 1. For level 4 these are the leaves 1 to 4, for level 5 the nodes 5 to 8.
    for (int k = 4; k < level; ++k) {
        for (int corner = 0; corner < 4; ++corner)
            bytes += QString(placed[corner]).arg(k).arg(4 * (k - 4) + corner + 1).toLatin1();
    }
    // The root joins the four corner nodes of the level below. For level 12 the last line is "12
    // 33 34 35 36": four leaves and four nodes for each of the levels 4 to 11 make 36. The level
    // must be at least 4, as a root below that has no leaves to join.
    const int last = 4 * (level - 4);
    return bytes + QString("%1 %2 %3 %4 %5\n").arg(level).arg(last + 1).arg(last + 2).arg(last + 3).arg(last + 4).toLatin1();
}

// 60 lines of 60 characters ended by CR LF, as the program writes them.
QByteArray ProgramFile(const QList<QByteArray> &rows)
{
    // Rows that are not given become blank lines. Short rows are padded to 60, but a longer one
    // would not be cut, so rows must have at most 60 characters.
    QByteArray bytes;
    for (int y = 0; y < 60; ++y)
        bytes += (y < rows.size() ? rows[y] : QByteArray()).leftJustified(60, ' ') + "\r\n";
    return bytes;
}


// "100 x 80", with ", torus" or ", bounded" when the file named the board,
// and the live cells "x,y" in the grid's order (by column).
QString BoardAndCells(const Pattern &pattern)
{
    // Gives board, edges and cells in one string, so that one comparison covers them all and a
    // failure shows what was placed where.
    QString text = QString("%1 x %2").arg(pattern.grid.Width()).arg(pattern.grid.Height());
    if (pattern.topology) {
        text += QString(pattern.topology->wrap ? ", torus" : ", bounded");
        // The topology repeats the size of the board. It is mentioned only when it disagrees with
        // the grid, which makes the comparison fail.
        if (pattern.topology->width != pattern.grid.Width() || pattern.topology->height != pattern.grid.Height())
            text += " of another size";
    }
    text += ":";
    int shown = 0;
    for (int x = 0; x < pattern.grid.Width(); ++x) {
        for (int y = 0; y < pattern.grid.Height(); ++y) {
            // The counter stands after the test for life, so it counts all live cells, while just
            // the first 40 are written out. With 45 live cells the text ends in " and 5 more".
            if (pattern.grid[pattern.grid.Index(x, y)] && ++shown <= 40)
                text += QString(" %1,%2").arg(x).arg(y);
        }
    }
    if (shown > 40)
        text += QString(" and %1 more").arg(shown - 40);
    return text;
}

// The cells of `rows` drawn from (left, top), as BoardAndCells lists them.
QString CellsOf(const QStringList &rows, int left, int top)
{
    // Columns run outside and rows inside, because the text must match that of BoardAndCells
    // character by character. The glider at 17, 10 gives " 17,12 18,10 18,12 19,11 19,12".
    QString text;
    // The width is that of the longest row, so `rows` must not be empty. Shorter rows are guarded
    // by the size check in the loop.
    const qsizetype width = std::max_element(rows.begin(), rows.end(), [](const QString &a, const QString &b) {
                                return a.size() < b.size();
                            })->size();
    for (qsizetype x = 0; x < width; ++x) {
        for (qsizetype y = 0; y < rows.size(); ++y) {
            if (x < rows[y].size() && rows[y][x] != '.')
                text += QString(" %1,%2").arg(left + x).arg(top + y);
        }
    }
    return text;
}

// "60x60", "100x80", "fit", "fit 80x70", "100x80 no suffix".
Placement PlacementFrom(const QString &text)
{
    // Starts from the defaults of Placement and changes just what the text names. A lone "fit"
    // therefore keeps the default width and height, from which the board grows.
    Placement placement;
    QStringList words = text.split(' ');
    if (words.first() == "fit") {
        placement.fit = true;
        words.removeFirst();
    }
    // The first word left is taken as the size, so "no suffix" and "own box" need a size in front
    // of them. "100x80 no suffix" gives width 100, height 80 and suffixSetsBoard false.
    if (!words.isEmpty()) {
        const QStringList sides = words.takeFirst().split('x');
        placement.width = sides[0].toInt();
        placement.height = sides[1].toInt();
    }
    if (!words.isEmpty() && words.join(' ') == "no suffix")
        placement.suffixSetsBoard = false;
    if (!words.isEmpty() && words.join(' ') == "own box")
        placement.ownBox = true;
    return placement;
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared here.
// initTestCase is a special name that runs before them, and a slot ending in _data supplies the
// rows for the slot of the same name without that ending. A new test must be declared here to run
// at all.
class TestFormats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void decodes_data();
    void decodes();
    void refuses_data();
    void refuses();
    void detects_data();
    void detects();
    void detectsPasted_data();
    void detectsPasted();
    void writesRle_data();
    void writesRle();
    void writesRleCells();
    void writtenLinesStayShort();
    void rleRoundTrip();
    void readsFiles_data();
    void readsFiles();
    void fileErrors_data();
    void fileErrors();
    void endlessInputStopsAtFirstFault_data();
    void endlessInputStopsAtFirstFault();
    void readingStopsEarly_data();
    void readingStopsEarly();
    void placesAtSizes_data();
    void placesAtSizes();
    void refusesAtSizes_data();
    void refusesAtSizes();
    void largeBoardsStayBounded_data();
    void largeBoardsStayBounded();
    void rleRoundTripAtSizes_data();
    void rleRoundTripAtSizes();
    void filesReadAtSizes();
    void compressedFiles_data();
    void compressedFiles();
    void compressedFaults_data();
    void compressedFaults();

private:
    // Puts the bytes into a file of that name in dir_ and returns its path, or an empty string if
    // that failed.
    QString Write(const QString &name, const QByteArray &bytes);

    // Holds the files, links and pipes the tests make, and is removed with its contents when the
    // test object goes.
    QTemporaryDir dir_;
};

// If a check fails here, Qt Test runs none of the other tests, so they can take the folder for
// granted. By default SIGPIPE would end the whole test program as soon as a reader closes its pipe
// early, which is exactly what readingStopsEarly wants the reader to do.
void TestFormats::initTestCase()
{
    QVERIFY(dir_.isValid());
    std::signal(SIGPIPE, SIG_IGN); // the writers of the pipe tests see EPIPE instead
}

// An existing file is overwritten, so tests and rows may use a name again. The QFile closes on
// return, which flushes its buffer before the caller opens the path.
QString TestFormats::Write(const QString &name, const QByteArray &bytes)
{
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Each row gives a file and the drawing it should turn into. left and top say where the drawing
// starts, which for RLE is the corner of the header's box even if no cell lives there. All rows
// are read on the default board of 60 x 60.
void TestFormats::decodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows"); // '.' dead, anything else alive
    QTest::addColumn<int>("left");         // where the rows' first cell lands
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("rule");

    // Three cells wide and high, so its box starts at (60 - 3) / 2 = 28 both ways.
    const QStringList glider{".x.", "..x", "xxx"};

    // RLE: the header's box is centred, (60 - width) / 2 rounding down.
    QTest::newRow("RLE with # lines") << "glider.rle"
                                      << QByteArray("#N Glider\n#C A comment.\n#c Another.\n#O Someone\n#r 23/3\n"
                                                    "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n")
                                      << glider << 28 << 28 << "B3/S23";
    QTest::newRow("RLE without blanks or rule") << "g.rle" << QByteArray("x=3,y=3\nbo$2bo$3o!") << glider << 28 << 28
                                                << "none";
    QTest::newRow("RLE with CR LF") << "g.rle" << QByteArray("#C c\r\nx = 3, y = 3\r\nbo$2bo$\r\n3o!\r\n") << glider
                                    << 28 << 28 << "none";
    // A CR alone ends a line as well; otherwise the comment would swallow the header and
    // everything after it.
    QTest::newRow("RLE with CR alone") << "g.rle" << QByteArray("#C c\rx = 3, y = 3\rbo$2bo$\r3o!\r") << glider << 28
                                       << 28 << "none";
    QTest::newRow("RLE with a byte order mark") << "g.rle" << QByteArray("\xEF\xBB\xBFx = 3, y = 3\nbo$2bo$3o!")
                                                << glider << 28 << 28 << "none";
    // A count may stand on another line than its letter, and may even be split: "2", "b3", "o$1",
    // "0o!" reads as 2b3o$10o. The box of 10 x 2 starts at 25, 29.
    QTest::newRow("RLE counts across line breaks")
        << "c.rle" << QByteArray("x = 10, y = 2\n2\nb3\no$1\r\n0o!\n") << QStringList{"..xxx", "xxxxxxxxxx"} << 25
        << 29 << "none";
    // "3$" goes from row 0 to row 3 and "$$" from there to row 5, so the rows between stay empty.
    QTest::newRow("RLE $ with counts and empty rows")
        << "e.rle" << QByteArray("x = 4, y = 6\no3$3bo$$o!") << QStringList{"x", "", "", "...x", "", "x"} << 28 << 27
        << "none";
    QTest::newRow("RLE . and A") << "a.rle" << QByteArray("x = 3, y = 1\nA.A!") << QStringList{"x.x"} << 28 << 29
                                 << "none";
    QTest::newRow("RLE without !") << "n.rle" << QByteArray("x = 2, y = 2\n2o$2o") << QStringList{"xx", "xx"} << 29
                                   << 29 << "none";
    // Reading ends at the '!', so neither the '%' nor the byte 0x01 after it is refused, as both
    // would be before it.
    QTest::newRow("RLE text after !") << "t.rle" << QByteArray("x = 1, y = 1\no!\nFound by someone; 100% ok.\n\x01")
                                      << QStringList{"x"} << 29 << 29 << "none";
    // Dead cells and row ends may run past the header's box. Live cells may not, as two rows of
    // refuses_data show.
    QTest::newRow("RLE dead runs and rows past the box")
        << "d.rle" << QByteArray("x = 2, y = 1\no5b3$!") << QStringList{"x"} << 29 << 29 << "none";
    // The header's box decides the place, not the live cell: 5 x 3 starts at 27, 28, and the cell
    // in its second row and column lands at 28, 29.
    QTest::newRow("RLE box larger than its cells") << "b.rle" << QByteArray("x = 5, y = 3\n$bo!") << QStringList{"", ".x"}
                                                   << 27 << 28 << "none";
    // A box as large as the board starts at 0, 0, so a board that was written out comes back with
    // its cells in the same places.
    QTest::newRow("RLE 60 x 60 lands where saved") << "s.rle" << QByteArray("x = 60, y = 60\n5$7b2o$59bo!")
                                                   << QStringList{"", "", "", "", "", ".......xx", QString(59, '.') + "x"}
                                                   << 0 << 0 << "none";
    // Blanks are allowed around the header's signs and between a run and the next. "23/3" names
    // survival first and comes back in the form B3/S23.
    QTest::newRow("RLE odd spacing") << "o.rle"
                                     << QByteArray("\n  \t\n#C c\n  x = 3 ,y= 1 , RULE = 23/3  \n o \t2o\n !")
                                     << QStringList{"xxx"} << 28 << 29 << "B3/S23";
    QTest::newRow("RLE # line between runs") << "h.rle" << QByteArray("x = 2, y = 2\no$\n#C note\nbo!")
                                             << QStringList{"x", ".x"} << 29 << 29 << "none";
    QTest::newRow("RLE rule survival part first") << "r.rle" << QByteArray("x = 1, y = 1, rule = S23/B36\no!")
                                                  << QStringList{"x"} << 29 << 29 << "B36/S23";
    QTest::newRow("RLE four-cell rule") << "v.rle" << QByteArray("x = 1, y = 1, rule = b1/s01v\no!")
                                        << QStringList{"x"} << 29 << 29 << "B1/S01V";
    // The size after the colon is not part of the rule's text. What it does to the board is
    // checked in placesAtSizes_data.
    QTest::newRow("RLE bounded grid") << "p.rle" << QByteArray("x = 1, y = 1, rule = B3/S23:P60,60\no!")
                                      << QStringList{"x"} << 29 << 29 << "B3/S23";
    // With no rows to draw the expected board is empty, so left and top have no effect here.
    QTest::newRow("RLE empty") << "z.rle" << QByteArray("x = 0, y = 0\n!") << QStringList{} << 0 << 0 << "none";

    // Plaintext: the box of the live cells is centred.
    QTest::newRow("Plaintext") << "glider.cells" << QByteArray("!Name: Glider\n!\n.O.\n..O\nOOO\n") << glider << 28
                               << 28 << "none";
    // Both 'O' and '*' are live, short lines are dead to their end, and the blank line counts as a
    // row. That makes 3 x 4 cells, which start at 28, 28.
    QTest::newRow("Plaintext CR LF, short lines, *, blank line")
        << "p.cells" << QByteArray("!c\r\nO\r\n..*\r\n\r\nO.O\r\n") << QStringList{"x", "..x", "", "x.x"} << 28 << 28
        << "none";
    // Dead rows and columns around the cells do not count. The two live cells stand at 3, 3 and 4,
    // 4 of the text, a box of 2 x 2, which starts at 29, 29.
    QTest::newRow("Plaintext dead margins") << "m.cells" << QByteArray("\n\n.....\n...O\n....O\n......")
                                            << QStringList{"x", ".x"} << 29 << 29 << "none";
    QTest::newRow("Plaintext trailing blanks") << "t.cells" << QByteArray("O.O  \t\nO") << QStringList{"x.x", "x"} << 28
                                               << 29 << "none";
    QTest::newRow("Plaintext comment between rows") << "c.cells" << QByteArray("O\n!between\n.O")
                                                    << QStringList{"x", ".x"} << 29 << 29 << "none";
    QTest::newRow("Plaintext 60 wide") << "w.cells" << QByteArray("O" + QByteArray(58, '.') + "O")
                                       << QStringList{"x" + QString(58, '.') + "x"} << 0 << 29 << "none";
    QTest::newRow("Plaintext empty") << "e.cells" << QByteArray("!Name: nothing\n...\n") << QStringList{} << 0 << 0
                                     << "none";

    // Life 1.06: the box of the listed cells is centred.
    QTest::newRow("Life 1.06") << "g.lif" << QByteArray("#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n") << glider << 28
                               << 28 << "none";
    // The cell 10 20 is listed twice and counts once, and a plus sign is accepted. The two cells
    // left make a box of 2 x 1.
    QTest::newRow("Life 1.06 CR LF, blanks, signs, repeats, # lines")
        << "x.txt" << QByteArray("#Life 1.06\r\n#D note\r\n  10\t20 \r\n\r\n+11 20\r\n10 20\r\n") << QStringList{"xx"}
        << 29 << 29 << "none";
    // The cells lie next to each other but far beyond 32 bits, so coordinates must be kept in 64
    // bits and the box subtracted before anything is placed.
    QTest::newRow("Life 1.06 far from 0 0")
        << "f.lif" << QByteArray("#Life 1.06\n1000000000000 -5000000000000\n999999999999 -4999999999999\n")
        << QStringList{".x", "x."} << 29 << 29 << "none";
    // Without the "#Life" line the extension .lif and the first line that is not a comment decide:
    // two numbers mean Life 1.06.
    QTest::newRow("Life 1.06 without its first line") << "cells.lif" << QByteArray("#D d\n0 0\n2 1\n")
                                                      << QStringList{"x..", "..x"} << 28 << 29 << "none";

    // Life 1.05: blocks at "#P x y", the box of all live cells centred.
    QTest::newRow("Life 1.05") << "acorn.lif"
                               << QByteArray("#Life 1.05\n#D Acorn\n#D by Corderman\n#N\n#P -3 -1\n.*\n...*\n**..***\n")
                               << QStringList{".x", "...x", "xx..xxx"} << 26 << 28 << "B3/S23";
    // The blank line is an empty row, so the first block has cells at 0, 0 and 1, 2; the second
    // has them at 4, -1 and 5, -1. The common box is 6 x 4 from 0, -1 and starts at 27, 28 on the
    // board.
    QTest::newRow("Life 1.05 blocks and #R") << "two.lif"
                                             << QByteArray("#Life 1.05\r\n#R 23/36\r\n#P 0 0\r\n*\r\n\r\n.*\r\n"
                                                           "#P 4 -1\r\n**\r\n")
                                             << QStringList{"....xx", "x", "", ".x"} << 27 << 28 << "B36/S23";
    // "#P" without its numbers is accepted, and a rule that names births alone gets an empty
    // survival part.
    QTest::newRow("Life 1.05 #P without numbers, #R B only")
        << "rugs.lif" << QByteArray("#Life 1.05\n#R B234\n#D rugs\n#P\n**\n**\n") << QStringList{"xx", "xx"} << 29 << 29
        << "B234/S";
    // Rows before the first "#P" start at 0, 0. The later block at 1, 1 then falls right below the
    // gap of "*.*", which shows the two share one origin.
    QTest::newRow("Life 1.05 rows before #P, trailing blanks")
        << "r.txt" << QByteArray("#Life 1.05\n*.* \n#P 1 1\n*\n") << QStringList{"x.x", ".x"} << 28 << 29 << "none";
    QTest::newRow("Life 1.05 without its first line") << "n.lif" << QByteArray("#D no header\n#P 0 0\n**\n")
                                                      << QStringList{"xx"} << 29 << 29 << "none";

    // Macrocell: the box of the live cells, worked out from the tree.
    QTest::newRow("Macrocell leaf alone") << "glider.mc"
                                          << QByteArray("[M2] (golly 2.0)\n#N Glider\n#C A comment.\n#G 4\n"
                                                        "$$..*$...*$.***$$$$\n")
                                          << glider << 28 << 28 << "none";
    // A leaf may leave out the dead cells at the end of a row and the rows at its end. CR LF and a
    // blank line after the first line are accepted as well.
    QTest::newRow("Macrocell leaf with rows and cells left out, CR LF") << "l.mc"
                                                                        << QByteArray("[M2]\r\n\r\n$.*\r\n")
                                                                        << QStringList{"x"} << 29 << 29 << "none";
    // Node 3 holds node 2 twice, node 2 the leaves off its corner.
    QTest::newRow("Macrocell tree with a shared child, #R")
        << "t.mc"
        << QByteArray("[M2] (golly 2.0)\n#R B36/S23\n$.*$\n**$\n4 0 1 2 0\n5 0 3 0 3\n")
        << QStringList{".........x", "", "", "", "", "", "", "xx", "", "", "", "", "", "", "", "", ".........x",
                       "", "", "", "", "", "", "xx"}
        << 25 << 18 << "B36/S23";
    QTest::newRow("Macrocell by its first line, rule with blanks") << "t.txt"
                                                                   << QByteArray("[M2]\n#R  b3/s23  \n*\n")
                                                                   << QStringList{"x"} << 29 << 29 << "B3/S23";
    // A 0 in place of a child stands for an empty square, so this tree has no live cell.
    QTest::newRow("Macrocell empty") << "e.mc" << QByteArray("[M2]\n4 0 0 0 0\n") << QStringList{} << 0 << 0 << "none";

    // Everything else: the program's own reader, unchanged.
    QTest::newRow("program file") << "board.life" << ProgramFile({"x x", "", " x"}) << QStringList{"x.x", "", ".x"}
                                  << 0 << 0 << "none";
    // The extension .txt does not make it Plaintext, and the program's own reader takes whatever
    // is not blank as alive. "!Name: G" becomes six cells, a gap and one cell, and the dots of
    // ".O." live too.
    QTest::newRow("Plaintext with another extension") << "glider.txt" << QByteArray("!Name: G\n.O.")
                                                      << QStringList{"xxxxxx.x", "xxx"} << 0 << 0 << "none";
}

void TestFormats::decodes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QString, rule);

    // A refusal fails this row alone, with its message.
    Pattern pattern;
    try {
        pattern = DecodePattern(View(bytes), Std(name));
    } catch (const std::exception &error) {
        QFAIL(qPrintable(QString("refused: ") + QString::fromUtf8(error.what())));
    }
    // Compared as text, so a failure shows both places and drawings rather than just that two
    // grids differ.
    QCOMPARE(Drawn(pattern.grid), Drawn(GridOf(rows, left, top)));
    QCOMPARE(RuleOf(pattern), rule);
}

// Each row gives a file that must be refused and the exact message. Line numbers start at 1 and
// count comments and blank lines, and CR LF counts as one line end.
void TestFormats::refuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // The sides are 64 bits wide because a Macrocell row below reaches 2^63 - 7. The escaped bytes
    // are the multiplication sign in UTF-8.
    auto tooLarge = [](qint64 width, qint64 height) {
        return QString::fromUtf8("The pattern is %1 \xC3\x97 %2 cells; the board holds 60 \xC3\x97 60.").arg(width).arg(height);
    };
    const QString header = "expected a header line like \"x = 3, y = 3, rule = B3/S23\".";

    QTest::newRow("RLE too large") << "big.rle" << QByteArray("x = 120, y = 80, rule = B3/S23\n120o!") << tooLarge(120, 80);
    QTest::newRow("RLE one column too many") << "big.rle" << QByteArray("x = 61, y = 1\n!") << tooLarge(61, 1);
    QTest::newRow("RLE one row too many") << "big.rle" << QByteArray("x = 1, y = 61\n!") << tooLarge(1, 61);
    QTest::newRow("RLE foreign rule") << "gen.rle" << QByteArray("x = 3, y = 3, rule = 23/3/3\n3o!")
                                      << "The rule \"23/3/3\" is not a two-state life-like rule.";
    // 500 x 500 would not fit on the board either; the rule is what gets reported.
    QTest::newRow("RLE foreign rule of a large pattern")
        << "codd.rle" << QByteArray("x = 500, y = 500, rule = Codd\n") << "The rule \"Codd\" is not a two-state life-like rule.";
    QTest::newRow("RLE twisted torus") << "t.rle" << QByteArray("x = 3, y = 3, rule = B3/S23:T72,48*\n3o!")
                                       << "The rule \"B3/S23:T72,48*\" asks for a shifted or twisted torus; "
                                          "Tessaly's boards are bounded (:P) or a plain torus (:T).";
    QTest::newRow("RLE empty rule") << "t.rle" << QByteArray("x = 3, y = 3, rule =\n3o!")
                                    << "The rule \"\" is not a two-state life-like rule.";
    QTest::newRow("RLE unexpected character") << "u.rle" << QByteArray("#C c\nx = 3, y = 3\n2o%\n")
                                              << "RLE line 3: unexpected character '%'.";
    QTest::newRow("RLE other state") << "s.rle" << QByteArray("x = 3, y = 3\r\n2oB\r\n") << "RLE line 2: unexpected character 'B'.";
    // The length 15 is given because a QByteArray made from a bare string literal ends at the
    // first NUL, and the byte under test would be lost.
    QTest::newRow("RLE NUL byte") << "n.rle" << QByteArray("x = 3, y = 3\no\0", 15) << "RLE line 2: unexpected byte 0x00.";
    // Nineteen digits are refused although this number would still fit in 64 bits. The message
    // repeats the digits followed by dots.
    QTest::newRow("RLE count too large") << "c.rle" << QByteArray("x = 3, y = 3\n1234567890123456789o!")
                                         << "RLE line 2: the count 1234567890123456789... is too large.";
    // A written 0 is told apart from a missing count, which means 1.
    QTest::newRow("RLE count 0") << "c.rle" << QByteArray("x = 3, y = 3\n0o!") << "RLE line 2: a count must be at least 1.";
    QTest::newRow("RLE count before !") << "c.rle" << QByteArray("x = 3, y = 3\no3\n!")
                                        << "RLE line 2: the count 3 is not followed by b, o or $.";
    QTest::newRow("RLE count at the end") << "c.rle" << QByteArray("x = 3, y = 3\no$2")
                                          << "RLE line 2: the count 2 is not followed by b, o or $.";
    QTest::newRow("RLE runs without a header") << "h.rle" << QByteArray("#C only a comment\nbo$2bo$3o!\n")
                                               << "RLE line 2: " + header;
    QTest::newRow("RLE header without y") << "h.rle" << QByteArray("x = 3\nbo$2bo$3o!\n") << "RLE line 1: " + header;
    QTest::newRow("RLE header with other words") << "h.rle" << QByteArray("x = 3, y = 3, gen = 4\n") << "RLE line 1: " + header;
    QTest::newRow("RLE header without number") << "h.rle" << QByteArray("x = , y = 3\n") << "RLE line 1: " + header;
    QTest::newRow("RLE only comments") << "h.rle" << QByteArray("#C one\n#C two\n") << "RLE line 3: " + header;
    QTest::newRow("RLE empty file") << "h.rle" << QByteArray() << "RLE line 1: " + header;
    QTest::newRow("RLE huge header") << "h.rle" << QByteArray("x = 123456789012345678901234, y = 1\n")
                                     << "RLE line 1: the number 1234567890123456789... is too large.";
    // The length is refused before the rule is looked at; five thousand times 'B' would otherwise
    // be reported as a foreign rule.
    QTest::newRow("RLE header line too long") << "h.rle" << QByteArray("x = 1, y = 1, rule = ") + QByteArray(5000, 'B')
                                              << "RLE line 1: the header line is too long.";
    QTest::newRow("RLE cell right of the box") << "b.rle" << QByteArray("x = 2, y = 2\n\n3o!")
                                               << QString::fromUtf8("RLE line 3: a live cell lies outside the 2 \xC3\x97 2 box of the header.");
    QTest::newRow("RLE cell below the box") << "b.rle" << QByteArray("x = 2, y = 1\no$o!")
                                            << QString::fromUtf8("RLE line 2: a live cell lies outside the 2 \xC3\x97 1 box of the header.");

    // 'O', 119 dots and 'O' make 121 columns, and the second row makes the height 2.
    QTest::newRow("Plaintext too large") << "big.cells" << QByteArray("!c\nO" + QByteArray(119, '.') + "O\nO")
                                         << tooLarge(121, 2);
    // Sixty line ends put the second cell on row 60, so the box is 61 high.
    QTest::newRow("Plaintext too high") << "high.cells" << QByteArray("O") + QByteArray(60, '\n') + "O" << tooLarge(1, 61);
    QTest::newRow("Plaintext unexpected character") << "x.cells" << QByteArray("!c\n.O.\n.x.\n")
                                                    << "Plaintext line 3: unexpected character 'x'.";
    QTest::newRow("Plaintext blank inside a row") << "b.cells" << QByteArray("O O\n") << "Plaintext line 1: unexpected blank.";
    // Only a '!' that starts a line makes a comment.
    QTest::newRow("Plaintext '!' inside a row") << "b.cells" << QByteArray(".O!x\n")
                                                << "Plaintext line 1: unexpected character '!'.";
    QTest::newRow("Plaintext '!' ending a row") << "b.cells" << QByteArray("O\n.O!\n")
                                                << "Plaintext line 2: unexpected character '!'.";
    QTest::newRow("Plaintext tab inside a row") << "b.cells" << QByteArray("O\r\nO\tO") << "Plaintext line 2: unexpected byte 0x09.";

    QTest::newRow("Life 1.06 too large") << "w.lif" << QByteArray("#Life 1.06\n0 0\n60 0\n") << tooLarge(61, 1);
    // From -1000000000000 to 1000000000000 both ends count, hence the 1 at the end of the height.
    QTest::newRow("Life 1.06 far apart") << "w.lif" << QByteArray("#Life 1.06\n5 -1000000000000\n5 1000000000000\n")
                                         << tooLarge(1, 2000000000001);
    QTest::newRow("Life 1.06 one number") << "o.lif" << QByteArray("#Life 1.06\n1 1\n1\n")
                                          << "Life 1.06 line 3: expected two whole numbers \"x y\".";
    QTest::newRow("Life 1.06 sign alone") << "o.lif" << QByteArray("#Life 1.06\n- 1\n")
                                          << "Life 1.06 line 2: expected two whole numbers \"x y\".";
    // The fault is the first character after the two numbers, not the line as a whole.
    QTest::newRow("Life 1.06 three numbers") << "t.lif" << QByteArray("#Life 1.06\n1 2 3\n")
                                             << "Life 1.06 line 2: unexpected character '3'.";
    QTest::newRow("Life 1.06 letter") << "t.lif" << QByteArray("#Life 1.06\r\n1 2a\r\n")
                                      << "Life 1.06 line 2: unexpected character 'a'.";
    QTest::newRow("Life 1.06 number too large") << "n.lif" << QByteArray("#Life 1.06\n1 -12345678901234567890123\n")
                                                << "Life 1.06 line 2: the number -1234567890123456789... is too large.";

    // Node 4 has its cell at 12, 0: 8 for the east quadrant and 4 inside the leaf. Node 6 moves it
    // east by 16 to 28, and the root by 32 to 60. With the other cell at 0, 0 the width is 61, one
    // more than the board holds.
    QTest::newRow("Macrocell too large") << "w.mc"
                                         << QByteArray("[M2]\n*$\n....*$\n4 1 0 0 0\n4 0 2 0 0\n5 3 0 0 0\n"
                                                       "5 0 4 0 0\n6 5 6 0 0\n")
                                         << tooLarge(61, 1);
    // 2^60 cells from 62 lines: measured on the tree, never drawn.
    QTest::newRow("Macrocell of the largest level") << "d.mc" << MacrocellDiagonal(63)
                                                    << tooLarge(9223372036854775801, 9223372036854775801);
    QTest::newRow("Macrocell level too large") << "d.mc" << MacrocellDiagonal(64)
                                               << "Macrocell line 63: the number 64 is too large.";
    // More nodes than any pattern of the largest board needs.
    QByteArray leaves = "[M2]\n";
    for (int i = 0; i <= 524288; ++i)
        leaves += "*\n";
    QTest::newRow("Macrocell of too many nodes")
        << "n.mc" << leaves
        << QString::fromUtf8("Macrocell line 524290: more than 524288 nodes, more than any pattern of 4096 \xC3\x97 4096 cells has.");
    // The rule is refused before the node line of another form that follows it.
    QTest::newRow("Macrocell foreign rule") << "w.mc" << QByteArray("[M2] (golly 2.0)\n#R WireWorld\n1 0 1 2 3\n")
                                            << "The rule \"WireWorld\" is not a two-state life-like rule.";
    // Two-state files draw their leaves, so a line of numbers must start at level 4. A smaller
    // level is refused at its first digit.
    QTest::newRow("Macrocell other states") << "m.mc" << QByteArray("[M2]\n1 0 1 0 1\n2 1 0 0 1\n")
                                            << "Macrocell line 2: unexpected character '1'.";
    QTest::newRow("Macrocell other states, level 3") << "m.mc" << QByteArray("[M2]\n3 0 0 0 0\n")
                                                     << "Macrocell line 2: unexpected character '3'.";
    QTest::newRow("Macrocell without its first line") << "g.mc" << QByteArray("$$..*$...*$.***$\n")
                                                      << "Macrocell line 1: expected a first line like \"[M2] (golly 2.0)\".";
    QTest::newRow("Macrocell empty file") << "g.mc" << QByteArray()
                                          << "Macrocell line 1: expected a first line like \"[M2] (golly 2.0)\".";
    // The end of the file cuts the node short, which is reported on the node's own line and in the
    // same words as a line with too few numbers.
    QTest::newRow("Macrocell cut inside a node") << "c.mc" << QByteArray("[M2]\n*$\n4 1 0 0 1\n5 2 0")
                                                 << "Macrocell line 4: expected a node line like \"4 1 0 2 3\".";
    QTest::newRow("Macrocell four numbers") << "c.mc" << QByteArray("[M2]\n*$\n4 1 0 0 1\n5 2 0 0\n")
                                            << "Macrocell line 4: expected a node line like \"4 1 0 2 3\".";
    // The last node is taken as the whole pattern, and here that is a leaf below an earlier node
    // of level 4, so the file cannot be complete.
    QTest::newRow("Macrocell cut after a node") << "c.mc" << QByteArray("[M2]\n*$\n4 1 0 0 1\n*$\n")
                                                << "Macrocell line 5: the file ends before its last node, the largest one.";
    // A last node of the same level as an earlier one is not enough; it has to be above the
    // others.
    QTest::newRow("Macrocell last node not above the others") << "c.mc" << QByteArray("[M2]\n*$\n4 1 0 0 0\n4 0 1 0 0\n")
                                                              << "Macrocell line 5: the file ends before its last node, the largest one.";
    QTest::newRow("Macrocell header only") << "c.mc" << QByteArray("[M2] (golly 2.0)\n#R B3/S23\n")
                                           << "Macrocell line 3: the file ends before its last node, the largest one.";
    QTest::newRow("Macrocell node out of range") << "i.mc" << QByteArray("[M2]\n*$\n4 1 0 0 7\n")
                                                 << "Macrocell line 3: node 7 is not an earlier node of level 3.";
    // The leaf is node 1 and the next line node 2, so this line is node 3 itself. Children must
    // come earlier, which also rules out a tree that contains itself.
    QTest::newRow("Macrocell node naming itself") << "i.mc" << QByteArray("[M2]\n*$\n4 1 0 0 1\n5 2 0 3 0\n")
                                                  << "Macrocell line 4: node 3 is not an earlier node of level 4.";
    // Node 1 is a leaf of level 3, while the children of a node of level 5 must be of level 4.
    QTest::newRow("Macrocell child of another level") << "i.mc" << QByteArray("[M2]\n*$\n4 1 0 0 1\n5 1 0 0 0\n")
                                                      << "Macrocell line 4: node 1 is not an earlier node of level 4.";
    // The eight dots fill the row of the leaf, and the ninth cell is refused where it stands.
    QTest::newRow("Macrocell nine cells in a row") << "n.mc" << QByteArray("[M2]\n........*$\n")
                                                   << "Macrocell line 2: unexpected character '*'.";
    QTest::newRow("Macrocell nine rows") << "n.mc" << QByteArray("[M2]\n$$$$$$$$*\n")
                                         << "Macrocell line 2: unexpected character '*'.";
    // Eight row ends are allowed, one after each row; the ninth is refused.
    QTest::newRow("Macrocell nine row ends") << "n.mc" << QByteArray("[M2]\n$$$$$$$$$\n")
                                             << "Macrocell line 2: unexpected character '$'.";
    QTest::newRow("Macrocell six numbers") << "n.mc" << QByteArray("[M2]\n*\n4 1 0 0 1 1\n")
                                           << "Macrocell line 3: unexpected character '1'.";
    QTest::newRow("Macrocell blank inside a leaf") << "n.mc" << QByteArray("[M2]\n.* *\n")
                                                   << "Macrocell line 2: unexpected blank.";
    // The format is recognised so that the message can name it, instead of its lines being drawn
    // as cells by the program's own reader.
    QTest::newRow("MCell") << "f.mcl" << QByteArray("#MCell 4.00\n#GAME:Generations\n#RULE 2/13/21\n#L .A\n")
                           << "MCell files are not supported.";

    QTest::newRow("Life 1.05 too large") << "w.lif" << QByteArray("#Life 1.05\n#P 0 0\n*\n#P 100 0\n*\n") << tooLarge(101, 1);
    QTest::newRow("Life 1.05 foreign rule") << "r.lif" << QByteArray("#Life 1.05\n#R 23/3/2\n#P 0 0\n*\n")
                                            << "The rule \"23/3/2\" is not a two-state life-like rule.";
    // The V asks for the four-cell neighbourhood, where a count of 5 cannot occur. The message
    // says so instead of calling the rule foreign.
    QTest::newRow("Life 1.05 four-cell rule counting 5") << "r.lif" << QByteArray("#Life 1.05\n#R B5/S2V\n")
                                                         << "The rule \"B5/S2V\" counts 5 live neighbours, but the "
                                                            "four-cell neighbourhood has only 4.";
    QTest::newRow("Life 1.05 unexpected character") << "c.lif" << QByteArray("#Life 1.05\n#P 0 0\n*.o\n")
                                                    << "Life 1.05 line 3: unexpected character 'o'.";
    QTest::newRow("Life 1.05 #P with one number") << "p.lif" << QByteArray("#Life 1.05\n#P 0\n")
                                                  << "Life 1.05 line 2: expected \"#P x y\" with two whole numbers.";
    QTest::newRow("Life 1.05 #P with a letter") << "p.lif" << QByteArray("#Life 1.05\n#D\n#P 1 2x\n")
                                                << "Life 1.05 line 3: expected \"#P x y\" with two whole numbers.";
}

void TestFormats::refuses()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // The Pattern returned is dropped; what counts is the message, and it must match to the last
    // character.
    QCOMPARE(ErrorOf([&] { DecodePattern(View(bytes), Std(name)); }), message);
}

// The rows show the order of precedence: what the text says about its own format beats the
// extension, the extension decides when the text says nothing, and what is left goes to the
// program's own reader, here named "Tessaly".
void TestFormats::detects_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");

    QTest::newRow("Life 1.05 line") << "a.life" << QByteArray("#Life 1.05\n#P 0 0\n*") << "Life 1.05";
    QTest::newRow("Life 1.06 line beats .rle") << "a.rle" << QByteArray("#Life 1.06\r\n0 0\r\n") << "Life 1.06";
    QTest::newRow("Life 1.06 after a byte order mark") << "a" << QByteArray("\xEF\xBB\xBF#Life 1.06\n") << "Life 1.06";
    // Unlike an RLE header, the "#Life" line counts only as the very first line.
    QTest::newRow("#Life line must be the first") << "a.txt" << QByteArray("\n#Life 1.06\n0 0\n") << "Tessaly";
    // The version has to match as a whole. A test of the first characters alone would take this
    // for Life 1.05.
    QTest::newRow("#Life with another version") << "a.txt" << QByteArray("#Life 1.055\n") << "Tessaly";
    QTest::newRow("RLE header after # lines") << "a.txt" << QByteArray("#N n\n#C c\nx = 3, y = 3\n") << "RLE";
    QTest::newRow("RLE header after blank lines") << "a.life" << QByteArray("  \r\n\r\n#C\r\n  x=1,y=1") << "RLE";
    QTest::newRow("RLE header beats .cells") << "a.cells" << QByteArray("x = 1, y = 1\no!") << "RLE";
    QTest::newRow("RLE header, no name") << "" << QByteArray("x = 1") << "RLE";
    QTest::newRow(".rle") << "dir/a.rle" << QByteArray("bo$2bo$3o!") << "RLE";
    QTest::newRow(".RLE") << "A.RLE" << QByteArray() << "RLE";
    QTest::newRow(".cells") << "a.cells" << QByteArray("!Name: a\n.O") << "Plaintext";
    QTest::newRow(".Cells") << "/p/a.Cells" << QByteArray(".O") << "Plaintext";
    // Both Life versions use .lif, so the first line that does not start with '#' decides: two
    // numbers mean 1.06, and anything else, or no such line, means 1.05.
    QTest::newRow(".lif with cell rows") << "a.lif" << QByteArray("#D d\n#P 0 0\n*.*") << "Life 1.05";
    QTest::newRow(".lif with coordinates") << "a.LIF" << QByteArray("#D d\r\n-1 2\r\n") << "Life 1.06";
    QTest::newRow(".lif with one number") << "a.lif" << QByteArray("12\n") << "Life 1.05";
    QTest::newRow("empty .lif") << "a.lif" << QByteArray() << "Life 1.05";
    QTest::newRow("Macrocell line beats .rle") << "a.rle" << QByteArray("[M2] (golly 2.0)\n") << "Macrocell";
    QTest::newRow("Macrocell line alone") << "" << QByteArray("[M2]") << "Macrocell";
    QTest::newRow(".mc") << "a.MC" << QByteArray("#C c\n*$\n") << "Macrocell";
    QTest::newRow("[M2] line must be the first") << "a.txt" << QByteArray("\n[M2]\n") << "Tessaly";
    QTest::newRow("MCell line") << "a.mcl" << QByteArray("#MCell 4.20\n") << "MCell";
    QTest::newRow("program file") << "a.life" << ProgramFile({"x  x", "xx"}) << "Tessaly";
    // The program's own files may begin with an 'x' for a live cell, so an 'x' makes an RLE header
    // only when '=' follows.
    QTest::newRow("x without =") << "a.life" << QByteArray("x x\r\n") << "Tessaly";
    QTest::newRow("Plaintext named .txt") << "a.txt" << QByteArray("!Name: g\n.O.") << "Tessaly";
    // Only the last part of the path is searched for an extension.
    QTest::newRow("extension of a folder") << "p.rle/pattern" << QByteArray("bo$") << "Tessaly";
    QTest::newRow("no extension") << "pattern" << QByteArray(".O.") << "Tessaly";
}

void TestFormats::detects()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    // The names of the formats are compared rather than the enum values, so that a failure can be
    // read.
    QCOMPARE(QString::fromStdString(std::string(FormatName(DetectFormat(View(bytes), Std(name))))), format);
}

// Pasted text has no name, so Plaintext has to be told by its characters: a '!' comment at the
// start, or rows of nothing but dots, O and blanks.
void TestFormats::detectsPasted_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("format");
    QTest::newRow("Plaintext comment") << QByteArray("!Name: g\n.O.") << "Plaintext";
    QTest::newRow("Plaintext cells only") << QByteArray(".O.\r\nO.O\r\n") << "Plaintext";
    QTest::newRow("blank lines first") << QByteArray("\n \t\r\n..O  \n") << "Plaintext";
    QTest::newRow("dead cells only") << QByteArray("...") << "Plaintext";
    QTest::newRow("program's own rows") << ProgramFile({"x  x", "xx"}) << "Tessaly";
    // One other letter is enough to make it the program's own format, where each of the three
    // characters is a live cell.
    QTest::newRow("O and another letter") << QByteArray(".Ox\n") << "Tessaly";
    QTest::newRow("RLE") << QByteArray("#C c\nx = 1, y = 1\no!") << "RLE";
    QTest::newRow("Life 1.06") << QByteArray("#Life 1.06\n0 0\n") << "Life 1.06";
    // Blank text has no sign of Plaintext in it, not even a dead cell, so it falls to the
    // program's own format.
    QTest::newRow("blank") << QByteArray(" \n\n") << "Tessaly";
}

void TestFormats::detectsPasted()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, format);
    QCOMPARE(QString::fromStdString(std::string(FormatName(DetectPastedFormat(View(text))))), format);
}

// The text is compared byte by byte, so these rows fix the comment lines, the header, the way runs
// are shortened and the line break at the end.
void TestFormats::writesRle_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("fourCell");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty board, no name") << QStringList{} << 0 << false << ""
                                          << QByteArray("#C Written by Tessaly.\nx = 60, y = 60, rule = B3/S23\n!\n");
    // After the glider's last row "3$" skips two empty rows, and "58b2o" ends at the right edge.
    // Dead cells at the end of a row are not written.
    QTest::newRow("glider and a far pair")
        << QStringList{".x", "..x", "xxx", "", "", QString(58, '.') + "xx"} << 0 << false << "Glider"
        << QByteArray("#N Glider\n#C Written by Tessaly.\nx = 60, y = 60, rule = B3/S23\nbo$2bo$3o3$58b2o!\n");
    // The CR and the LF of the name each become a blank. Left as they are, they would break the
    // "#N" line, and "lines" would stand where the reader expects the header. The rows start at
    // 58, so the text opens with "58$".
    QTest::newRow("first rows empty, four cells, name of two lines")
        << QStringList{"x", "x.x"} << 58 << true << "two\r\nlines"
        << QByteArray("#N two  lines\n#C Written by Tessaly.\nx = 60, y = 60, rule = B3/S23V\n58$o$obo!\n");
}

// A part of a board copied: its own size, and no size after the rule.
void TestFormats::writesRleCells()
{
    // A glider in the lower left part of 5 x 4 cells. The empty first row is written as "$", and
    // the dead columns on the right show in the header alone, so the size of the part survives
    // copying.
    Grid cells(5, 4);
    for (const auto &[x, y] : {std::pair{1, 1}, {2, 2}, {0, 3}, {1, 3}, {2, 3}})
        cells[cells.Index(x, y)] = 1;
    QCOMPARE(QByteArray::fromStdString(EncodeRleCells(cells, Conway(), "part")),
             QByteArray("#N part\n#C Written by Tessaly.\nx = 5, y = 4, rule = B3/S23\n$bo$2bo$3o!\n"));
}

void TestFormats::writesRle()
{
    QFETCH(QStringList, rows);
    QFETCH(int, top);
    QFETCH(bool, fourCell);
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    Rule rule = Conway();
    // The rule's numbers are the same in both cases; the neighbourhood alone adds the V to the
    // header.
    rule.neighbourhood = fourCell ? FourCell : EightCell;
    QCOMPARE(QByteArray::fromStdString(EncodeRle(GridOf(rows, 0, top), rule, Std(name))), text);
}

void TestFormats::writtenLinesStayShort()
{
    // Alternating cells make the longest runs text: "bo" pairs and counts.
    Grid grid{};
    // In row 0 the cells at 0 and 3 of every five are alive, since 7x modulo 5 gives 0, 2, 4, 1,
    // 3. The pattern shifts from row to row, so runs stay short and the text long.
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x)
            grid[CellIndex(x, y)] = (x * 7 + y * 3) % 5 < 2 ? 1 : 0;
    }
    const QByteArray text = QByteArray::fromStdString(EncodeRle(grid, Conway(), "lines"));
    QVERIFY(text.startsWith("#N lines\n#C Written by Tessaly.\nx = 60, y = 60, rule = B3/S23\n"));
    // The three lines dropped are the name, the comment and the header, whose length is not the
    // matter here. Trimming first removes the final line break, which would otherwise leave an
    // empty last line, and back() below needs a character.
    const QList<QByteArray> lines = text.trimmed().split('\n').mid(3);
    // Makes sure that there is enough text for the breaking of lines to be tested at all.
    QVERIFY(lines.size() > 30);
    for (const QByteArray &line : lines) {
        // The limit leaves out the line break itself, which the split has removed.
        QVERIFY2(line.size() <= 70, line.constData());
        // A count and its letter stay on one line.
        QVERIFY2(!std::isdigit(static_cast<unsigned char>(line.back())), line.constData());
    }
    // Short lines are of no use if a break falls in the wrong place, so the text is read back too.
    QCOMPARE(DecodePattern(View(text), "lines.rle").grid, grid);
}

void TestFormats::rleRoundTrip()
{
    // The fixed seed gives the same forty boards on each run, so a failure can be repeated.
    RandomSource random(77);
    for (int i = 0; i < 40; ++i) {
        // From nearly empty to nearly full boards.
        const std::uint32_t density = random.Below(11);
        // The density is in tenths: at 3, the draws 0, 1 and 2 make a live cell.
        Grid grid{};
        for (auto &cell : grid)
            cell = random.Below(10) < density ? 1 : 0;
        Rule rule;
        rule.neighbourhood = i % 2 ? FourCell : EightCell;
        // Counts above 4 are left out for the four-cell neighbourhood, since the reader refuses a
        // rule that names them.
        const int highest = rule.neighbourhood == FourCell ? 4 : 8;
        for (int n = 0; n <= highest; ++n) {
            rule.birth[std::size_t(n)] = std::uint8_t(random.Below(2));
            rule.survive[std::size_t(n)] = std::uint8_t(random.Below(2));
        }
        const std::string text = EncodeRle(grid, rule, "round trip");
        // No name is given, so the reader has to recognise its own program's RLE by the header
        // after the comment lines.
        const Pattern pattern = DecodePattern(text, "");
        QVERIFY2(pattern.grid == grid, text.c_str());
        QVERIFY(pattern.rule.has_value());
        // The text is compared first because it shows in a failure what the rules are; the
        // comparison of the whole Rule after it also covers what the text might leave out.
        QCOMPARE(RuleText(*pattern.rule), RuleText(rule));
        QVERIFY(*pattern.rule == rule);
    }
}

void TestFormats::readsFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    // Longer than the first read (64 KiB), so that the rest comes in
    // further reads.
    QByteArray longRle = "#C " + QByteArray(70000, 'c') + "\r\nx = 60, y = 60, rule = B36/S23\r\n";
    // Row y has y dead cells and then 60 - y live ones, such as "5b55o$". Bytes lost or read twice
    // between two reads would show as a shifted or missing row.
    for (int y = 0; y < 60; ++y)
        longRle += (y ? QByteArray::number(y) + "b" : QByteArray()) + QByteArray::number(60 - y) + "o$\r\n";
    longRle += "!";
    QTest::newRow("RLE past the first read") << "long.rle" << longRle;
    // Fifty comments of 2001 characters make about 100 KB. The two live cells after each move one
    // column to the right, so rows from the first read and from later ones are told apart.
    QByteArray longCells;
    for (int y = 0; y < 50; ++y)
        longCells += "!" + QByteArray(2000, '!') + "\n" + QByteArray(y, '.') + "OO\n";
    QTest::newRow("Plaintext past the first read") << "long.cells" << longCells;
    QTest::newRow("Life 1.05") << "g.lif" << QByteArray("#Life 1.05\n#N\n#P 0 0\n.*\n..*\n***\n");
    QTest::newRow("program file") << "board.life" << ProgramFile({"x x", "", " x"});
    // Lines that end in LF alone and a line far longer than the 60 columns, to check that both
    // ways of reading treat them alike.
    QTest::newRow("program file, LF and long lines") << "board.life" << QByteArray("x  x\n").repeated(3) + QByteArray(9000, 'x');
}

void TestFormats::readsFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = Write(name, bytes);
    QVERIFY(!path.isEmpty());
    // The same bytes are read twice, once in pieces from the file and once from memory. How the
    // input is split must not show in the result.
    const Pattern fromFile = ReadPatternAny(Std(path));
    const Pattern fromBytes = DecodePattern(View(bytes), Std(name));
    // Two empty boards would be equal as well, so this makes sure that something was read.
    QVERIFY(LiveCells(fromFile.grid) > 0);
    QVERIFY(fromFile == fromBytes);
    // The program's own format must also give what its own reader, ReadPatternFile, gives.
    if (name.endsWith(".life"))
        QVERIFY(fromFile.grid == ReadPatternFile(Std(path)));
}

void TestFormats::fileErrors_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << dir_.filePath("missing.rle") << "File not found";
    QTest::newRow("missing folder") << dir_.filePath("no folder/a.rle") << "Invalid filename";
    // A folder can be opened for reading on Linux, but reading from it fails with error 21,
    // EISDIR.
    QTest::newRow("folder") << dir_.path() << "I/O error 21";
    // Opening works, but reading starts at address 0, where nothing is mapped, and fails with
    // error 5, EIO. This covers a failure after a successful opening.
    QTest::newRow("unreadable memory") << "/proc/self/mem" << "I/O error 5";
}

void TestFormats::fileErrors()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QCOMPARE(ErrorOf([&] { ReadPatternAny(Std(path)); }), message);
}

// Zero bytes give no hint of a format, so the extension of the link picks the reader. Each row
// expects the message for the first line.
void TestFormats::endlessInputStopsAtFirstFault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("RLE") << "zero.rle"
                         << "RLE line 1: expected a header line like \"x = 3, y = 3, rule = B3/S23\".";
    QTest::newRow("Plaintext") << "zero.cells" << "Plaintext line 1: unexpected byte 0x00.";
    QTest::newRow("Life 1.05") << "zero.lif" << "Life 1.05 line 1: unexpected byte 0x00.";
}

void TestFormats::endlessInputStopsAtFirstFault()
{
    // /dev/zero never ends: the read returns only if it stops at the fault.
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString link = dir_.filePath(name);
    // QFile::link does not replace an existing file, so a link left under this name would make the
    // next check fail.
    QFile::remove(link);
    QVERIFY(QFile::link("/dev/zero", link));
    QCOMPARE(ErrorOf([&] { ReadPatternAny(Std(link)); }), message);
}

// The start settles the outcome and `more` is sent without end after it. An outcome is either an
// error message or the number of live cells.
void TestFormats::readingStopsEarly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("more"); // repeated without end
    QTest::addColumn<QString>("outcome");
    auto tooLarge = [](const char *size) {
        return QString::fromUtf8("The pattern is %1 cells; the board holds 60 \xC3\x97 60.").arg(QString::fromUtf8(size));
    };
    // The header alone shows that the pattern does not fit, so no run after it is needed.
    QTest::newRow("RLE header too large") << "pipe.rle" << QByteArray("x = 1000, y = 1000, rule = B3/S23\n")
                                          << QByteArray("2b3o$") << tooLarge("1000 \xC3\x97 1000");
    // The '!' ends the pattern. The runs sent after it would fall outside the 2 x 1 box and be
    // refused if they were still read.
    QTest::newRow("RLE end of the pattern") << "pipe.rle" << QByteArray("x = 2, y = 1\n2o!\n") << QByteArray("2b3o$")
                                            << "2 cells";
    // The size shows only at the end: once too large, the box is measured
    // on a bounded part of what follows.
    QTest::newRow("Plaintext too large") << "pipe.cells" << "O" + QByteArray(100, '.') + "O\n" << QByteArray("\n")
                                         << tooLarge("at least 102 \xC3\x97 1");
    // The message says "at least" because the reader gives up before the end of the input, when
    // the box could still grow. From 0 to 100 makes 101 each way.
    QTest::newRow("Life 1.06 too large") << "pipe.lif" << QByteArray("#Life 1.06\n0 0\n") << QByteArray("100 100\n")
                                         << tooLarge("at least 101 \xC3\x97 101");
    // The second block lies 70 rows above the first, which gives a height of 71 before the endless
    // comment lines begin.
    QTest::newRow("Life 1.05 too large") << "pipe.lif" << QByteArray("#Life 1.05\n#P 0 0\n*\n#P 0 -70\n*\n")
                                         << QByteArray("#D more\n") << tooLarge("at least 1 \xC3\x97 71");
}

void TestFormats::readingStopsEarly()
{
    // A pipe whose writer goes on until the reader closes it: the read
    // returns only if it stops once the outcome is known.
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, more);
    QFETCH(QString, outcome);
    const QString fifo = dir_.filePath(name);
    // mkfifo fails if the name exists, and several rows use the same one.
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The writer needs a thread of its own, since opening a pipe for writing waits until the other
    // end is opened for reading. It is unbuffered, so a write reaches the pipe at once and its
    // result tells whether the reader is still there.
    std::thread writer([&] {
        QFile pipe(fifo);
        if (!pipe.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        // Whole repeats of `more`, at least 4096 bytes: "2b3o$" is repeated 820 times, which makes
        // 4100.
        const QByteArray chunk = more.repeated(4096 / more.size() + 1);
        if (pipe.write(start) != start.size())
            return;
        // Goes on until a write falls short or fails, which happens when the reader has closed its
        // end. A reader that read on without end would keep this loop, and so the test, running.
        while (pipe.write(chunk) == chunk.size()) {
        }
    });
    QString result;
    // The error is caught here so that the thread is joined in either case.
    try {
        result = QString("%1 cells").arg(LiveCells(ReadPatternAny(Std(fifo)).grid));
    } catch (const FileError &error) {
        result = QString::fromUtf8(error.what());
    }
    // The comparison has to wait until after the join: a failing QCOMPARE returns from the
    // function, and destroying a thread that is still joinable ends the program.
    writer.join();
    QCOMPARE(result, outcome);
}

// Each row names a file, a placement as PlacementFrom reads it, and the board with its live cells.
// The cells are listed by column, as BoardAndCells gives them.
void TestFormats::placesAtSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("placement");
    QTest::addColumn<QString>("placed"); // as BoardAndCells gives it

    const QStringList glider{".x.", "..x", "xxx"};
    const QByteArray rleGlider = "x = 3, y = 3\nbo$2bo$3o!";
    auto on = [](const char *board, const QString &cells) { return QString(board) + ":" + cells; };

    // The box is centred, left and top rounding down, on the board asked for.
    QTest::newRow("RLE on an odd board") << "g.rle" << rleGlider << "37x23" << on("37 x 23", CellsOf(glider, 17, 10));
    // The box of 3 x 3 starts at (100 - 3) / 2 = 48 and (80 - 3) / 2 = 38.
    QTest::newRow("RLE on a larger board") << "g.rle" << rleGlider << "100x80" << on("100 x 80", CellsOf(glider, 48, 38));
    // Fitting only makes a board larger. It does not shrink the board to a small pattern.
    QTest::newRow("RLE that fits needs no fit") << "g.rle" << rleGlider << "fit" << on("60 x 60", CellsOf(glider, 28, 28));
    // Fitting: the board grows to hold the header's box, and no further.
    QTest::newRow("RLE fit, wider") << "w.rle" << QByteArray("x = 100, y = 30\no98bo$$o!") << "fit"
                                    << on("100 x 60", " 0,15 0,17 99,15");
    QTest::newRow("RLE fit, both sides") << "b.rle" << QByteArray("x = 120, y = 80\no118bo79$o!") << "fit"
                                         << on("120 x 80", " 0,0 0,79 119,0");
    // Each side grows on its own: the width goes from 80 to 100, the height stays 70, and the 20
    // rows of the box start at (70 - 20) / 2 = 25.
    QTest::newRow("RLE fit from another board") << "w.rle" << QByteArray("x = 100, y = 20\no!") << "fit 80x70"
                                                << on("100 x 70", " 0,25");
    // "4095$" goes from the first row to the last, so the four cells stand in the corners of the
    // largest board.
    QTest::newRow("RLE fit, largest board") << "l.rle" << QByteArray("x = 4096, y = 4096\no4094bo4095$o4094bo!")
                                            << "fit" << on("4096 x 4096", " 0,0 0,4095 4095,0 4095,4095");
    // A suffix names the board, whatever the placement.
    QTest::newRow("RLE torus suffix") << "t.rle" << QByteArray("x = 3, y = 3, rule = B3/S23:T72,48\nbo$2bo$3o!")
                                      << "60x60" << on("72 x 48, torus", CellsOf(glider, 34, 22));
    // The suffix wins over both the size and the fitting, so the board is 100 x 80 rather than 200
    // x 200.
    QTest::newRow("RLE bounded suffix over fit") << "p.rle"
                                                 << QByteArray("x = 3, y = 3, rule = B3/S23:P100,80\nbo$2bo$3o!")
                                                 << "fit 200x200" << on("100 x 80, bounded", CellsOf(glider, 48, 38));
    // A suffix may also make the board smaller than the placement asks for.
    QTest::newRow("RLE suffix of a small board") << "s.rle" << QByteArray("x = 10, y = 10, rule = B3/S23:T10,10\n9$9bo!")
                                                 << "60x60" << on("10 x 10, torus", " 9,9");
    // The size is that of the placement, and no ", torus" follows: without its board the suffix
    // leaves no topology either.
    QTest::newRow("RLE suffix not setting the board") << "t.rle"
                                                      << QByteArray("x = 3, y = 3, rule = B3/S23:T72,48\nbo$2bo$3o!")
                                                      << "100x80 no suffix" << on("100 x 80", CellsOf(glider, 48, 38));
    QTest::newRow("RLE empty") << "e.rle" << QByteArray("x = 0, y = 0\n!") << "100x80" << on("100 x 80", "");

    // The measured formats: the box of the live cells.
    QTest::newRow("Plaintext on an odd board") << "g.cells" << QByteArray(".O.\n..O\nOOO") << "37x23"
                                               << on("37 x 23", CellsOf(glider, 17, 10));
    QTest::newRow("Plaintext fit") << "w.cells" << "O" + QByteArray(98, '.') + "O" << "fit" << on("100 x 60", " 0,29 99,29");
    // From 0 to 4095 is 4096 columns, the most a board can have. The 11 rows start at (60 - 11) /
    // 2 = 24.
    QTest::newRow("Life 1.06 fit, largest width") << "w.lif" << QByteArray("#Life 1.06\n0 0\n4095 10\n") << "fit"
                                                  << on("4096 x 60", " 0,24 4095,34");
    // Only the distance between the cells matters: 1001 columns and 108 rows, so the board grows
    // to exactly that and the cells move to its corners.
    QTest::newRow("Life 1.06 fit, far from 0 0")
        << "f.lif" << QByteArray("#Life 1.06\n-5000000 7\n-4999000 -100\n") << "fit" << on("1001 x 108", " 0,107 1000,0");
    // A rule line after the cells still names the board they go on.
    QTest::newRow("Life 1.05 torus after the cells")
        << "t.lif" << QByteArray("#Life 1.05\n#P 0 0\n*\n#P 70 0\n*\n#R B3/S23:T100,100\n") << "60x60"
        << on("100 x 100, torus", " 14,49 84,49");
    // The "#N" after the "#R" line replaces the rule together with its board, so the placement's
    // 37 x 23 holds, with the cell at 18, 11.
    QTest::newRow("Life 1.05 later rule line without a board")
        << "t.lif" << QByteArray("#Life 1.05\n#R B3/S23:T100,100\n#N\n#P 0 0\n*\n") << "37x23" << on("37 x 23", " 18,11");

    // Macrocell: where an RLE of the same cells ("x = 61, y = 2") goes.
    const QByteArray wideMacrocell = "[M2]\n*$\n$....*$\n4 1 0 0 0\n4 0 2 0 0\n5 3 0 0 0\n5 0 4 0 0\n6 5 6 0 0\n";
    // The live cells are at 0, 0 and 60, 1, worked out as in the "Macrocell too large" row. Their
    // box starts at (67 - 61) / 2 = 3 and (23 - 2) / 2 = 10.
    QTest::newRow("Macrocell on an odd board") << "w.mc" << wideMacrocell << "67x23" << on("67 x 23", " 3,10 63,11");
    QTest::newRow("Macrocell fit") << "w.mc" << wideMacrocell << "fit" << on("61 x 60", " 0,29 60,30");
    QTest::newRow("Macrocell fit, largest board") << "c.mc" << MacrocellCorners(12) << "fit"
                                                  << on("4096 x 4096", " 0,0 0,4095 4095,0 4095,4095");
    // The leaf is the south-east child, so its cell is at 8, 8 of the square, but the box is that
    // one cell, centred at 35, 23.
    QTest::newRow("Macrocell torus suffix") << "t.mc" << QByteArray("[M2]\n#R B3/S23:T72,48\n*$\n4 0 0 0 1\n")
                                            << "fit" << on("72 x 48, torus", " 35,23");

    // A pattern read at its own box, to be put on a board later: the
    // header's box for RLE, dead margins included; the live cells' box for
    // the measured formats; no board from a suffix.
    QTest::newRow("own box, RLE with margins") << "m.rle" << QByteArray("x = 5, y = 4\n$2bo$3bo$b3o!") << "60x60 own box"
                                               << on("5 x 4", CellsOf(glider, 1, 1));
    // The size of the placement does not limit a pattern that keeps its own box.
    QTest::newRow("own box, RLE larger than the board") << "l.rle" << QByteArray("x = 200, y = 3\n199bo!") << "60x60 own box"
                                                        << on("200 x 3", " 199,0");
    QTest::newRow("own box, RLE suffix names no board")
        << "t.rle" << QByteArray("x = 3, y = 3, rule = B3/S23:T72,48\nbo$2bo$3o!") << "60x60 own box"
        << on("3 x 3", CellsOf(glider, 0, 0));
    // The box of 0 x 0 becomes a grid of one dead cell.
    QTest::newRow("own box, empty RLE") << "e.rle" << QByteArray("x = 0, y = 0\n!") << "60x60 own box" << on("1 x 1", "");
    QTest::newRow("own box, Life 1.06 far from 0 0") << "f.lif" << QByteArray("#Life 1.06\n-500 7\n-498 9\n")
                                                     << "60x60 own box" << on("3 x 3", " 0,0 2,2");
    QTest::newRow("own box, Macrocell") << "w.mc" << wideMacrocell << "60x60 own box" << on("61 x 2", " 0,0 60,1");
    // The program's own format has no box of its own other than the 60 x 60 it is written in, so
    // the lone cell does not shrink it.
    QTest::newRow("own box, own format") << "b.life" << ProgramFile({"x"}) << "60x60 own box" << on("60 x 60", " 0,0");

    // The program's own format: a 60 x 60 box.
    QTest::newRow("own format on a larger board") << "b.life" << ProgramFile({"x", "", " x"}) << "100x80"
                                                  << on("100 x 80", " 20,10 21,12");
    // The box is 60 x 60 although just one cell lives, so the board of 30 x 30 grows to hold it.
    QTest::newRow("own format, fit from a smaller board") << "b.life" << ProgramFile({"x"}) << "fit 30x30"
                                                          << on("60 x 60", " 0,0");
}

void TestFormats::placesAtSizes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, placement);
    QFETCH(QString, placed);
    QCOMPARE(BoardAndCells(DecodePattern(View(bytes), Std(name), PlacementFrom(placement))), placed);
}

void TestFormats::refusesAtSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("placement");
    QTest::addColumn<QString>("message");

    // Lets the rows below write sizes with a plain x and turns it into the sign that the messages
    // use.
    auto tooLarge = [](const char *pattern, const char *board) {
        return QString::fromUtf8("The pattern is %1 cells; the board holds %2.")
            .arg(QString::fromUtf8(pattern).replace("x", "\xC3\x97"), QString::fromUtf8(board).replace("x", "\xC3\x97"));
    };

    QTest::newRow("RLE on a smaller board") << "b.rle" << QByteArray("x = 120, y = 80\n!") << "100x100"
                                            << tooLarge("120 x 80", "100 x 100");
    QTest::newRow("RLE one row too many for an odd board") << "b.rle" << QByteArray("x = 37, y = 24\n!") << "37x23"
                                                           << tooLarge("37 x 24", "37 x 23");
    // Fitting ends at the largest board, and the message then names that limit instead of the
    // board asked for.
    QTest::newRow("RLE fit beyond the largest board") << "b.rle" << QByteArray("x = 4097, y = 10\n!") << "fit"
                                                      << tooLarge("4097 x 10", "at most 4096 x 4096");
    // A board named by the suffix has a fixed size, so fitting does not enlarge it.
    QTest::newRow("RLE larger than its suffix, even fitting")
        << "b.rle" << QByteArray("x = 120, y = 10, rule = B3/S23:P100,80\n!") << "fit" << tooLarge("120 x 10", "100 x 80");
    QTest::newRow("RLE unbounded suffix") << "u.rle" << QByteArray("x = 3, y = 3, rule = B3/S23:P0,0\n3o!") << "fit"
                                          << "The rule \"B3/S23:P0,0\" asks for an unbounded board; a board has 10 "
                                             "to 4096 cells a side.";
    // 4095 dots between two live cells make 4097 columns, one too many.
    QTest::newRow("Plaintext fit beyond the largest board") << "w.cells" << "O" + QByteArray(4095, '.') + "O" << "fit"
                                                            << tooLarge("4097 x 1", "at most 4096 x 4096");
    QTest::newRow("Life 1.06 on an odd board") << "w.lif" << QByteArray("#Life 1.06\n0 0\n0 23\n") << "37x23"
                                               << tooLarge("1 x 24", "37 x 23");
    QTest::newRow("Life 1.06 fit, far apart") << "w.lif" << QByteArray("#Life 1.06\n0 0\n5000 0\n") << "fit"
                                              << tooLarge("5001 x 1", "at most 4096 x 4096");
    // Columns 0 to 10 are 11 cells, one more than the suffix allows.
    QTest::newRow("Life 1.05 larger than its suffix")
        << "s.lif" << QByteArray("#Life 1.05\n#R B3/S23:P10,10\n#P 0 0\n*\n#P 10 0\n*\n") << "fit"
        << tooLarge("11 x 1", "10 x 10");
    QTest::newRow("Life 1.05 Klein bottle") << "k.lif" << QByteArray("#Life 1.05\n#R 23/3:K10,10\n") << "60x60"
                                            << "The rule \"23/3:K10,10\" asks for a Klein bottle; Tessaly's boards "
                                               "are bounded (:P) or a plain torus (:T).";
    // The cells run along the diagonal of a square of 2^13, and the last one stands 7 short of its
    // far edge: 8192 - 7 = 8185.
    QTest::newRow("Macrocell fit beyond the largest board")
        << "d.mc" << MacrocellDiagonal(13) << "fit" << tooLarge("8185 x 8185", "at most 4096 x 4096");
    // Each level places its child twice side by side, so the cells are at 0, 8, 16 and 24: 25 wide
    // and one high.
    QTest::newRow("Macrocell larger than its suffix") << "s.mc" << QByteArray("[M2]\n#R B3/S23:P10,10\n*\n4 1 1 0 0\n5 2 2 0 0\n")
                                                      << "fit" << tooLarge("25 x 1", "10 x 10");
    QTest::newRow("own format on a smaller board") << "b.life" << ProgramFile({"x"}) << "30x30"
                                                   << tooLarge("60 x 60", "30 x 30");
    // Keeping its own box frees a pattern from the placement's size, but not from the limit of the
    // largest board.
    QTest::newRow("own box beyond the largest board") << "b.rle" << QByteArray("x = 10, y = 4097\n!") << "60x60 own box"
                                                      << tooLarge("10 x 4097", "at most 4096 x 4096");
    // The single cell would fit; it is the board asked for that is refused.
    QTest::newRow("board below the smallest") << "g.rle" << QByteArray("x = 1, y = 1\no!") << "9x60"
                                              << QString::fromUtf8("A board has 10 to 4096 cells a side, not 9 \xC3\x97 60.");
    // Fitting does not help either, since the size it starts from is already too large.
    QTest::newRow("board above the largest") << "g.cells" << QByteArray("O") << "fit 60x4097"
                                             << QString::fromUtf8("A board has 10 to 4096 cells a side, not 60 \xC3\x97 4097.");
}

void TestFormats::refusesAtSizes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, placement);
    QFETCH(QString, message);
    QCOMPARE(ErrorOf([&] { DecodePattern(View(bytes), Std(name), PlacementFrom(placement)); }), message);
}

// Each row gives the most that DecodePattern may hold at once, in KiB. Where a board is made, its
// 16 MiB are allowed plus a small rest; where the pattern is refused before that, the limit is far
// below the size of a board.
void TestFormats::largeBoardsStayBounded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("placement");
    QTest::addColumn<int>("kibibytes"); // the most the reading may hold at once

    constexpr int Board = 16 * 1024; // 4096 x 4096 cells of one byte
    constexpr int Cells = 2300;      // the measured formats' cells: 65 x 65 tiles, their directory and index
    QTest::newRow("RLE header of the largest board, then garbage")
        << "g.rle" << "x = 4096, y = 4096, rule = B3/S23\n" + QByteArray(100000, '%') << "fit" << Board + 64;
    // The header asks for 4096 x 4096 on a board of 60 x 60. The limit of 64 KiB shows that the
    // refusal comes before any memory for such a board is taken.
    QTest::newRow("RLE header of the largest board, refused") << "g.rle" << QByteArray("x = 4096, y = 4096\n3o$")
                                                              << "60x60" << 64;
    // The first row has live cells at both ends and is followed by 4095 line ends in all, which
    // lead to the last row.
    QByteArray corners = "O" + QByteArray(4094, '.') + "O" + QByteArray(4095, '\n');
    // The first 4097 bytes are the first row and its line end, added again as the last row.
    corners += corners.left(4097);
    QTest::newRow("Plaintext of the largest board") << "c.cells" << corners << "fit" << Board + Cells;
    // A cell in every tile the largest box can touch, and then one too far.
    QByteArray spread = "#Life 1.06\n";
    // Steps of 63 go from 0 to exactly 4095, since 65 * 63 = 4095. The 66 x 66 cells therefore
    // span the largest board without passing it.
    for (int x = 0; x < 4096; x += 63) {
        for (int y = 0; y < 4096; y += 63)
            spread += QByteArray::number(x) + ' ' + QByteArray::number(y) + '\n';
    }
    QTest::newRow("Life 1.06 in every tile") << "s.lif" << spread << "fit" << Board + Cells;
    // The last line makes the box too wide, so the kept cells are allowed for but no board.
    QTest::newRow("Life 1.06 in every tile, then too wide") << "s.lif" << spread + "5000 0\n" << "fit" << Cells;
    QTest::newRow("Macrocell of the largest board") << "c.mc" << MacrocellCorners(12) << "fit" << Board + 64;
    // The box is measured on the tree without drawing it, so 64 KiB must do for a square this
    // large.
    QTest::newRow("Macrocell of a square of 2^63 cells") << "d.mc" << MacrocellDiagonal(63) << "fit" << 64;
}

// Whatever the input, reading holds at most the board the pattern goes on
// and, for the formats whose box shows only at the end, the cells kept
// until then.
void TestFormats::largeBoardsStayBounded()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, placement);
    QFETCH(int, kibibytes);
    const Placement where = PlacementFrom(placement);
    const std::string fileName = Std(name);
    // Taken after the file name and the placement have been made, so their memory is not charged
    // to the reading.
    const std::size_t before = liveBytes.load();
    peakBytes.store(before);
    // Some rows are meant to be refused and others to be read, so the outcome is dropped here;
    // what counts is the peak that the call leaves behind.
    ErrorOf([&] { DecodePattern(View(bytes), fileName, where); });
    const std::size_t held = peakBytes.load() - before;
    QVERIFY2(held <= std::size_t(kibibytes) * 1024, qPrintable(QString("%1 KiB held").arg(held / 1024)));
    // The boards are really read at that size, not refused early.
    if (kibibytes > 16 * 1024 && !name.endsWith(".rle"))
        QCOMPARE(DecodePattern(View(bytes), fileName, where).grid.Width(), 4096);
}

// The header shows when a suffix is written: P for a bounded board, T for a torus, and none for
// the bounded board of 60 x 60.
void TestFormats::rleRoundTripAtSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("smallest, bounded") << 10 << 10 << false << QByteArray("x = 10, y = 10, rule = B3/S23:P10,10");
    QTest::newRow("odd, torus") << 37 << 23 << true << QByteArray("x = 37, y = 23, rule = B3/S23:T37,23");
    QTest::newRow("one column more") << 61 << 60 << false << QByteArray("x = 61, y = 60, rule = B3/S23:P61,60");
    QTest::newRow("one row more, torus") << 60 << 61 << true << QByteArray("x = 60, y = 61, rule = B3/S23:T60,61");
    // The size is the usual one, but the edges are not, so the suffix is needed to keep the torus.
    QTest::newRow("start-up size, torus") << 60 << 60 << true << QByteArray("x = 60, y = 60, rule = B3/S23:T60,60");
    QTest::newRow("start-up board") << 60 << 60 << false << QByteArray("x = 60, y = 60, rule = B3/S23");
    QTest::newRow("past a word a row") << 129 << 65 << false << QByteArray("x = 129, y = 65, rule = B3/S23:P129,65");
    // Width and height must not be mixed up anywhere, and a very long and low board would show it.
    QTest::newRow("largest width") << 4096 << 11 << true << QByteArray("x = 4096, y = 11, rule = B3/S23:T4096,11");
}

// A board of any size written as RLE reopens as it was, with its size and
// edges, on the start-up placement.
void TestFormats::rleRoundTripAtSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, wrap);
    QFETCH(QByteArray, header);

    // The seed comes from the size, so each row gets the same cells on each run. The two 60 x 60
    // rows share their cells and differ in their edges alone.
    RandomSource random(std::uint64_t(width) * 7919 + std::uint64_t(height));
    Grid grid(width, height);
    for (auto &cell : grid)
        cell = random.Below(3) == 0 ? 1 : 0;
    // A live cell in the last column of the last row, so a reading that loses either of them is
    // noticed.
    grid[grid.Index(width - 1, height - 1)] = 1; // the far corner too
    const std::string text = EncodeRle(grid, Conway(), "sized", wrap);
    // Only the start is compared, as the cells are checked by reading them back. On failure the
    // first 120 characters are shown.
    QVERIFY2(QByteArray::fromStdString(text).startsWith("#N sized\n#C Written by Tessaly.\n" + header + "\n"),
             text.substr(0, 120).c_str());
    // Neither a name nor a placement is given, so the size and the edges can come from the suffix
    // alone.
    const Pattern pattern = DecodePattern(text, "");
    QVERIFY(pattern.grid == grid);
    QVERIFY(pattern.rule == Conway());
    // This is the one board written without a suffix, so the pattern read back must not name a
    // board.
    if (width == 60 && height == 60 && !wrap)
        QVERIFY(!pattern.topology);
    else
        QVERIFY(pattern.topology == (Topology{width, height, wrap}));
}

// A file read through the buffer places as its bytes do, at every size.
void TestFormats::filesReadAtSizes()
{
    // The comment is longer than the first read of 64 KiB, so the header and its suffix arrive in
    // a later one.
    QByteArray wide = "#C " + QByteArray(70000, 'c') + "\nx = 3000, y = 2, rule = B3/S23:T3000,20\n";
    // A thousand times "2bo" fills one row of 3000 cells, with a line break after each piece, and
    // the last cell falls on the last column of the box.
    for (int i = 0; i < 1000; ++i)
        wide += "2bo\n";
    wide += "$o!\n";
    // The cell of row y is in column 10y, so the last is at 1990 and the board has to grow to 1991
    // x 200. The dots add up to about 199 KB, again more than one read.
    QByteArray cells;
    for (int y = 0; y < 200; ++y)
        cells += QByteArray(y * 10, '.') + "O\n";
    for (const auto &[name, bytes] : {std::pair{QString("wide.rle"), wide}, std::pair{QString("tall.cells"), cells}}) {
        const QString path = Write(name, bytes);
        QVERIFY(!path.isEmpty());
        const Placement fit{BoardSize, BoardSize, true};
        const Pattern fromFile = ReadPatternAny(Std(path), fit);
        QVERIFY(fromFile == DecodePattern(View(bytes), Std(name), fit));
        // Both boards have to be wider than the start-up size, one by its suffix and the other by
        // fitting, so this fails if either of them was ignored.
        QVERIFY(fromFile.grid.Width() > 1000);
    }
}

void TestFormats::compressedFiles_data()
{
    QTest::addColumn<QString>("name"); // of the file before compressing
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("RLE") << "glider.rle" << QByteArray("#N glider\nx = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n");
    QTest::newRow("RLE on a torus") << "glider.rle" << QByteArray("x = 3, y = 3, rule = B3/S23:T20,20\nbo$2bo$3o!\n");
    // The long comment shrinks to very little when compressed, so a small piece of the file
    // inflates to far more than one read and has to be handed on in parts.
    QByteArray longRle = "#C " + QByteArray(200000, 'c') + "\nx = 60, y = 60\n";
    for (int y = 0; y < 60; ++y)
        longRle += QByteArray::number(60 - y) + "o$\n";
    QTest::newRow("RLE inflating past the first read") << "long.rle" << longRle + "!";
    // These rows do not say what format they are, so it has to come from the name, with ".gz"
    // taken off first.
    QTest::newRow("Plaintext, told by the name") << "g.cells" << QByteArray(".O\n..O\nOOO\n");
    QTest::newRow("Life 1.06") << "g.lif" << QByteArray("#Life 1.06\n0 0\n1 1\n-1 1\n");
    QTest::newRow("program file") << "board.life" << ProgramFile({"x x", "", " x"});
}

// A compressed file reads as its contents would under its name without
// ".gz": from a file (piece by piece), from bytes, and under a name that
// does not say it is compressed (the magic bytes do). Several members one
// after another read as one.
void TestFormats::compressedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const Pattern expected = DecodePattern(View(bytes), Std(name));
    const QByteArray compressed = Gzipped(bytes);
    // The two bytes every gzip file starts with. The check also fails if the gzip program gave
    // nothing back.
    QVERIFY(compressed.startsWith("\x1f\x8b"));
    // The ending counts in either case, and the plain name shows that the contents decide without
    // it.
    for (const QString &fileName : {name + ".gz", name + ".GZ", name}) {
        const QString path = Write(fileName, compressed);
        QVERIFY(ReadPatternAny(Std(path)) == expected);
        QVERIFY(DecodePattern(View(compressed), Std(fileName)) == expected);
    }
    // The cut may fall inside a line, so the second member must go on exactly where the first
    // ends, with no line break or new start between them.
    const int middle = int(bytes.size() / 2);
    const QByteArray members = Gzipped(bytes.left(middle)) + Gzipped(bytes.mid(middle));
    QVERIFY(ReadPatternAny(Std(Write(name + ".gz", members))) == expected);
}

void TestFormats::compressedFaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // its start
    QTest::addColumn<int>("kibibytes"); // held at most while reading
    const QByteArray glider = Gzipped("x = 3, y = 3\nbo$2bo$3o!\n");
    // The 12 bytes cut off are the 8 of the checksum and length at the end and 4 of the compressed
    // data before them.
    QTest::newRow("cut short") << glider.left(glider.size() - 12) << "The compressed file ends early." << 1024;
    QByteArray damaged = glider;
    // Bytes 10 to 15 come right after the header of 10 bytes. A first byte of 0xFF announces a
    // block type that the format reserves, so inflating fails at once.
    for (int i = 10; i < 16; ++i)
        damaged[i] = char(0xFF);
    // The expected text stops at the bracket, as the detail that follows is not compared.
    QTest::newRow("damaged") << damaged << "The compressed file is damaged (" << 1024;
    // About 100 MB of comment lines, some hundred KB compressed: stopped at
    // 64 MiB, without holding it.
    QByteArray comments = QByteArray("#C a comment line\n").repeated(5 * 1024 * 1024);
    // The comments come to 18 * 5 = 90 MiB, so the limit is passed well before their end. Holding
    // at most 2 MiB shows that the contents are inflated piece by piece.
    QTest::newRow("inflating past 64 MiB") << Gzipped(comments) << "The compressed file holds more than 64 MiB."
                                           << 2048;
}

void TestFormats::compressedFaults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, kibibytes);
    const QString path = Write("faulty.rle.gz", bytes);
    // Measured as in largeBoardsStayBounded: the peak is set to what is in use now, and the
    // difference after the call is what the reading held.
    const std::size_t before = liveBytes.load();
    peakBytes.store(before);
    const QString error = ErrorOf([&] { ReadPatternAny(Std(path)); });
    const std::size_t held = peakBytes.load() - before;
    QVERIFY2(error.startsWith(message), qPrintable(error));
    QVERIFY2(held <= std::size_t(kibibytes) * 1024, qPrintable(QString("%1 KiB held").arg(held / 1024)));
    // The same bytes from memory must be refused in the same way as from the file. Memory is not
    // measured here.
    QVERIFY(ErrorOf([&] { DecodePattern(View(bytes), "faulty.rle.gz"); }).startsWith(message));
}

// Supplies a main without an application object, which nothing here needs. The include below
// brings in the meta-object code for the class, required because the Q_OBJECT class is defined in
// a source file rather than in a header.
QTEST_APPLESS_MAIN(TestFormats)
#include "tst_formats.moc"
