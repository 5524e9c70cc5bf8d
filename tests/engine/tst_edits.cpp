/*
 * Checks the functions that turn, flip, copy, paste, clear, fill, measure and move cells of a
 * Grid, by comparing their results with boards written as text. A slot ending in _data declares
 * typed columns and adds rows; Qt Test then runs the slot named without that ending once per row,
 * and QFETCH reads the values by column name, so names and types must agree in both. Cells turns a
 * row's text into a grid, the function under test works on it, and Text, AreaText or LivePositions
 * turn the outcome back into text that a failed comparison can print. The tests share no state:
 * they build their own grids and random sources.
 */
#include "engine/boardstate.h"
#include "engine/edits.h"
#include "engine/random.h"
#include "support/boardtext.h"

#include <QtTest>

#include <algorithm>
#include <limits>

// Lets a PasteMode travel through QVariant, which the column of modes in pasteCells_data and the
// matching QFETCH need. The macro specialises a Qt template, so it has to stay at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(PasteMode)

namespace {

// A grid exactly as large as its rows ("x" alive, "." dead, rows joined by
// '/'), unlike GridFromText's 60 x 60 boards.
Grid Cells(const QString &rows)
{
    // Empty parts are kept, so a trailing '/' would add a row without cells, and an empty string
    // gives one row of width 0.
    const QStringList lines = rows.split('/');
    // Has the type of line.size(), because std::max takes two arguments of the same type.
    qsizetype width = 0;
    for (const QString &line : lines)
        width = std::max(width, line.size());
    Grid grid(int(width), int(lines.size()));
    // A character other than '.' counts as alive. Rows may differ in length: the grid is as wide
    // as the longest, and cells past the end of a shorter one are not written here but keep what
    // the Grid constructor gave them.
    for (int y = 0; y < lines.size(); ++y)
        for (int x = 0; x < lines[y].size(); ++x)
            grid[grid.Index(x, y)] = lines[y][x] == '.' ? 0 : 1;
    return grid;
}

QString Text(const Grid &grid)
{
    // Covers the whole grid from its top left cell, so a comparison with expected text checks the
    // grid's size as well as its cells.
    return QString::fromStdString(RowsOf(grid, 0, 0, grid.Width(), grid.Height()));
}

// The tables hold QRect because QVariant knows that type already, while CellRect would need a
// declaration like the one for PasteMode. Width and height are passed on, not the right and bottom
// edges; a default QRect() becomes 0 x 0.
CellRect Area(const QRect &rect)
{
    return CellRect{rect.x(), rect.y(), rect.width(), rect.height()};
}

// "x,y wxh", or "none".
QString AreaText(const std::optional<CellRect> &area)
{
    // No area and an empty area stay distinct: a turn that does not fit reads "none", while cells
    // moved wholly off the board read "0,0 0x0".
    if (!area)
        return "none";
    return QString("%1,%2 %3x%4").arg(area->x).arg(area->y).arg(area->width).arg(area->height);
}

// The live cells as "x,y" in column order.
QString LivePositions(const Grid &grid)
{
    // The order is by x and then by y as numbers, not as text, so "5,64" comes before "59,100".
    // The expected strings must be written in that order.
    QStringList cells;
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (grid[grid.Index(x, y)])
                cells << QString("%1,%2").arg(x).arg(y);
    return cells.join(' ');
}

} // namespace

// Qt Test finds the private slots through the meta-object that moc generates and runs them in the
// order of declaration. A new test therefore needs its declaration here, and its table a slot of
// the same name plus _data.
class TestEdits : public QObject {
    Q_OBJECT

private slots:
    void turnsAndFlips_data();
    void turnsAndFlips();
    // Has no _data slot, so it runs once, without rows.
    void turnsOfGridsLargerThanATile();
    void rotatedArea_data();
    void rotatedArea();
    void rotateCells_data();
    void rotateCells();
    void flipCells_data();
    void flipCells();
    void copyCells_data();
    void copyCells();
    void pasteCells_data();
    void pasteCells();
    void pastingOntoItself();
    void clearing_data();
    void clearing();
    void liveBounds_data();
    void liveBounds();
    void fillRandomly_data();
    void fillRandomly();
    void fillRandomlyAtHalf();
    void fillRandomlyDrawsColumnByColumn();
    void moveCells_data();
    void moveCells();
};

// A clockwise turn takes (x, y) of a w x h grid to (h - 1 - y, x), an anticlockwise one to (y, w -
// 1 - x). In the 3 x 2 row, the live cell (2, 1) goes to (0, 2) in ".x/.x/x." and to (1, 0) in
// ".x/x./x.".
void TestEdits::turnsAndFlips_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("leftRight");
    QTest::addColumn<QString>("topBottom");
    QTest::addColumn<QString>("clockwise");
    QTest::addColumn<QString>("anticlockwise");
    QTest::newRow("3 x 2") << "xx./..x" << ".xx/x.." << "..x/xx." << ".x/.x/x." << ".x/x./x.";
    QTest::newRow("2 x 3") << "xx/x./.x" << "xx/.x/x." << ".x/x./xx" << ".xx/x.x" << "x.x/xx.";
    // The glider has no symmetry that could hide a mix-up: the start and its four results are five
    // different patterns.
    QTest::newRow("3 x 3, a glider")
        << ".x./..x/xxx" << ".x./x../xxx" << "xxx/..x/.x." << "x../x.x/xx." << ".xx/x.x/..x";
    QTest::newRow("4 x 4") << "xxx./...x/.x../x..." << ".xxx/x.../..x./...x" << "x.../.x../...x/xxx."
                           << "x..x/.x.x/...x/..x." << ".x../x.../x.x./x..x";
    // A single column is unchanged by a left-right flip and becomes a single row when turned: its
    // live cells at y = 0, 2 and 3 land at x = 4, 2 and 1 clockwise.
    QTest::newRow("1 x 5") << "x/./x/x/." << "x/./x/x/." << "./x/x/./x" << ".xx.x" << "x.xx.";
    QTest::newRow("5 x 1") << "xx.x." << ".x.xx" << "xx.x." << "x/x/./x/." << "./x/./x/x";
}

void TestEdits::turnsAndFlips()
{
    QFETCH(QString, cells);
    QFETCH(QString, leftRight);
    QFETCH(QString, topBottom);
    QFETCH(QString, clockwise);
    QFETCH(QString, anticlockwise);
    // Stays const: the four functions return new grids, so all the comparisons start from the same
    // cells.
    const Grid start = Cells(cells);
    QCOMPARE(Text(FlippedLeftRight(start)), leftRight);
    QCOMPARE(Text(FlippedTopBottom(start)), topBottom);
    QCOMPARE(Text(RotatedClockwise(start)), clockwise);
    QCOMPARE(Text(RotatedAnticlockwise(start)), anticlockwise);
    // The way back: two flips, four quarter turns either way, a turn undone.
    QCOMPARE(FlippedLeftRight(FlippedLeftRight(start)), start);
    QCOMPARE(FlippedTopBottom(FlippedTopBottom(start)), start);
    QCOMPARE(RotatedClockwise(RotatedClockwise(RotatedClockwise(RotatedClockwise(start)))), start);
    QCOMPARE(RotatedAnticlockwise(RotatedAnticlockwise(RotatedAnticlockwise(RotatedAnticlockwise(start)))), start);
    QCOMPARE(RotatedAnticlockwise(RotatedClockwise(start)), start);
}

// Large grids are turned a block at a time: cells on and across the blocks'
// borders land where they should, and a half turn is both flips.
void TestEdits::turnsOfGridsLargerThanATile()
{
    Grid marks(150, 70);
    // The first element spells out std::pair and so fixes the type of the list; the bare braces
    // after it are converted to that type.
    for (const auto &[x, y] : {std::pair{0, 0}, {149, 0}, {100, 10}, {64, 64}, {149, 69}})
        marks[marks.Index(x, y)] = 1;
    // The turned grid is 70 x 150, and (x, y) lands on (69 - y, x): (100, 10) on (59, 100) and
    // (64, 64) on (5, 64).
    QCOMPARE(LivePositions(RotatedClockwise(marks)), "0,149 5,64 59,100 69,0 69,149");
    // Here (x, y) lands on (y, 149 - x): (100, 10) on (10, 49) and (64, 64) on (64, 85).
    QCOMPARE(LivePositions(RotatedAnticlockwise(marks)), "0,0 0,149 10,49 64,85 69,0");

    // The seed is fixed, so a failure can be repeated with the same cells.
    RandomSource random(7);
    Grid soup(150, 70);
    for (std::uint8_t &cell : soup)
        cell = std::uint8_t(random.Below(2));
    // The first turn takes (x, y) to (69 - y, x). The second works on a grid 150 high and gives
    // (149 - x, 69 - y), which is what the two flips do.
    QCOMPARE(RotatedClockwise(RotatedClockwise(soup)), FlippedLeftRight(FlippedTopBottom(soup)));
    QCOMPARE(RotatedAnticlockwise(RotatedClockwise(soup)), soup);
    QCOMPARE(RotatedClockwise(RotatedAnticlockwise(soup)), soup);
}

// The expected areas keep their centre: the left edge moves by (width - height) / 2 and the top
// edge by (height - width) / 2, both rounded down.
void TestEdits::rotatedArea_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("turned"); // on a 10 x 10 board
    QTest::newRow("square") << QRect(2, 2, 3, 3) << false << "2,2 3x3";
    // The centre falls between cells: rounded toward the top left, also
    // where the half is negative.
    QTest::newRow("odd difference, wide") << QRect(2, 3, 3, 2) << false << "2,2 2x3";
    QTest::newRow("odd difference, tall") << QRect(3, 2, 2, 3) << false << "2,2 3x2";
    QTest::newRow("even difference, wide") << QRect(1, 4, 6, 2) << false << "3,2 2x6";
    QTest::newRow("even difference, tall") << QRect(4, 1, 2, 6) << false << "2,3 6x2";
    // The turned area covers columns 4 to 9, the last one on the board. One column further right,
    // in the next row, it would need column 10.
    QTest::newRow("up to the right edge") << QRect(6, 0, 2, 6) << false << "4,2 6x2";
    QTest::newRow("off the right edge") << QRect(7, 0, 2, 6) << false << "none";
    QTest::newRow("off the left edge") << QRect(0, 4, 2, 6) << false << "none";
    QTest::newRow("off the top edge") << QRect(0, 0, 4, 2) << false << "none";
    QTest::newRow("off the bottom edge") << QRect(1, 8, 6, 2) << false << "none";
    // The left edge comes out at 0 - 2 = -2 and is reported as 8, inside the board. The size stays
    // 6 x 2 although the area runs on into columns 0 to 3.
    QTest::newRow("torus, across the left edge") << QRect(0, 4, 2, 6) << true << "8,6 6x2";
    QTest::newRow("torus, across the top edge") << QRect(0, 0, 4, 2) << true << "1,9 2x4";
    QTest::newRow("torus, across the bottom edge") << QRect(1, 8, 6, 2) << true << "3,6 2x6";
}

void TestEdits::rotatedArea()
{
    QFETCH(QRect, area);
    QFETCH(bool, wrap);
    QFETCH(QString, turned);
    QCOMPARE(AreaText(RotatedArea(Area(area), 10, 10, wrap)), turned);
}

void TestEdits::rotateCells_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("turned");
    // The turned cells replace those under them, dead ones too: (1, 0) dies.
    QTest::newRow("clockwise") << ".x..../.xx.../...x../.....x" << QRect(1, 1, 3, 2) << true << false
                               << "..x.../..x.../.x..../.....x" << "1,0 2x3";
    // The source cells outside the new place are emptied: (3, 2) was alive and lies beyond the new
    // columns 1 and 2. Cells in neither area, such as (5, 3), stay as they were.
    QTest::newRow("anticlockwise") << ".x..../.xx.../...x../.....x" << QRect(1, 1, 3, 2) << false << false
                                   << "..x.../.x..../.x..../.....x" << "1,0 2x3";
    QTest::newRow("even difference") << "....../....../.xxxx./.x..../....../......" << QRect(1, 2, 4, 2) << true
                                     << false << "....../..xx../...x../...x../...x../......" << "2,1 2x4";
    // The turned area would start at row -1. Without wrapping the whole turn is refused and the
    // board is left unchanged, rather than cut at the edge.
    QTest::newRow("does not fit") << ".xx.../...x../....../.....x" << QRect(1, 0, 3, 2) << true << false
                                  << ".xx.../...x../....../.....x" << "none";
    // The same area on a torus: row -1 is row 3, so the turned rows ".x", ".x" and "x." land on
    // rows 3, 0 and 1.
    QTest::newRow("torus, across the top edge") << ".xx.../...x../....../.....x" << QRect(1, 0, 3, 2) << true
                                                << true << "..x.../.x..../....../..x..x" << "1,3 2x3";
    // The area is columns 3 and 0 of row 1, read in that order as ".x". Turned, it is one column
    // with the live cell below, at (3, 1), and (0, 1) is emptied.
    QTest::newRow("torus, an area across the right edge")
        << "..../x.../..../...." << QRect(3, 1, 2, 1) << true << true << "..../...x/..../...." << "3,0 1x2";
}

void TestEdits::rotateCells()
{
    QFETCH(QString, board);
    QFETCH(QRect, area);
    QFETCH(bool, clockwise);
    QFETCH(bool, wrap);
    QFETCH(QString, result);
    QFETCH(QString, turned);
    Grid cells = Cells(board);
    // The call inside the comparison also changes cells, so the board can be compared only after
    // it.
    QCOMPARE(AreaText(RotateCells(cells, Area(area), clockwise, wrap)), turned);
    QCOMPARE(Text(cells), result);
}

void TestEdits::flipCells_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("leftRight");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("result");
    QTest::newRow("left-right") << "...../.xx../.x.../....." << QRect(1, 1, 3, 2) << true << false
                                << "...../..xx./...x./.....";
    QTest::newRow("top-bottom") << "...../.xx../.x.../....." << QRect(1, 1, 3, 2) << false << false
                                << "...../.x.../.xx../.....";
    // Only the part on the board is flipped: columns 1..4.
    QTest::newRow("cut at the right edge") << "...../.xx../.x.../....." << QRect(1, 1, 6, 1) << true << false
                                           << "...../...xx/.x.../.....";
    // Columns are taken in the area's order, 4 and then 0, so the area reads "xx/.x" and becomes
    // "xx/x.": in row 1 the live cell passes from column 0 to column 4.
    QTest::newRow("torus, left-right across the edge")
        << "x...x/x..../....." << QRect(4, 0, 2, 2) << true << true << "x...x/....x/.....";
    QTest::newRow("torus, top-bottom across the edge")
        << "x...x/x..../....." << QRect(4, 0, 2, 2) << false << true << "x..../x...x/.....";
}

void TestEdits::flipCells()
{
    QFETCH(QString, board);
    QFETCH(QRect, area);
    QFETCH(bool, leftRight);
    QFETCH(bool, wrap);
    QFETCH(QString, result);
    Grid cells = Cells(board);
    FlipCells(cells, Area(area), leftRight, wrap);
    QCOMPARE(Text(cells), result);
}

void TestEdits::copyCells_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("copy"); // of x..../.xx../..x../x...x
    QTest::newRow("inside") << QRect(1, 1, 3, 2) << false << "xx./.x.";
    // The copy keeps the size asked for, 3 x 3, and cells beyond the board read as dead. Column 4
    // of the board is column 1 of the copy.
    QTest::newRow("partly off the board") << QRect(3, 2, 3, 3) << false << ".../.x./...";
    // The copy's columns are the board's 4 and 0, its rows the board's 3 and 0.
    QTest::newRow("torus, across a corner") << QRect(4, 3, 2, 2) << true << "xx/.x";
}

void TestEdits::copyCells()
{
    QFETCH(QRect, area);
    QFETCH(bool, wrap);
    QFETCH(QString, copy);
    QCOMPARE(Text(CopyCells(Cells("x..../.xx../..x../x...x"), Area(area), wrap)), copy);
}

void TestEdits::pasteCells_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<PasteMode>("mode");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("result");
    // At (1, 1) the pattern "x./xx" meets the board's "xx/x.", so the two cover all four pairings
    // of live and dead except dead on dead.
    const QString board = "...../xxx../.x.../.....";
    const QString pattern = "x./xx";
    QTest::newRow("or") << board << pattern << QPoint(1, 1) << PasteMode::Or << false << "...../xxx../.xx../.....";
    // Copy also writes the pattern's dead cells: (2, 1) dies here, while Or keeps it alive.
    QTest::newRow("copy") << board << pattern << QPoint(1, 1) << PasteMode::Copy << false
                          << "...../xx.../.xx../.....";
    QTest::newRow("xor") << board << pattern << QPoint(1, 1) << PasteMode::Xor << false
                         << "...../x.x../..x../.....";
    QTest::newRow("or, partly off the bottom right")
        << board << pattern << QPoint(4, 3) << PasteMode::Or << false << "...../xxx../.x.../....x";
    QTest::newRow("copy, partly off the top left")
        << board << pattern << QPoint(-1, -1) << PasteMode::Copy << false << "x..../xxx../.x.../.....";
    QTest::newRow("xor, partly off the left")
        << board << pattern << QPoint(-1, 0) << PasteMode::Xor << false << "...../.xx../.x.../.....";
    QTest::newRow("wholly off") << board << pattern << QPoint(5, 0) << PasteMode::Or << false << board;
    // The smallest int has no positive counterpart in an int, so working out the cut as 0 - at
    // would overflow. The paste has to leave the board alone without such a step.
    const int far = std::numeric_limits<int>::min();
    QTest::newRow("far off") << board << pattern << QPoint(far, far) << PasteMode::Copy << false << board;
    // Just (4, 3) is on the board without wrapping. Here the pattern's lower row goes to row 0,
    // where its cells land on (4, 0) and (0, 0).
    QTest::newRow("torus, or across a corner")
        << board << pattern << QPoint(4, 3) << PasteMode::Or << true << "x...x/xxx../.x.../....x";
    QTest::newRow("torus, copy across an edge")
        << board << pattern << QPoint(4, 1) << PasteMode::Copy << true << "...../.xx.x/xx..x/.....";
    QTest::newRow("torus, xor across an edge")
        << board << pattern << QPoint(-1, 0) << PasteMode::Xor << true << "....x/.xx.x/.x.../.....";
    // -999999999 is 1 modulo 5 and modulo 4.
    QTest::newRow("torus, far off") << board << pattern << QPoint(-999999999, -999999999) << PasteMode::Or << true
                                    << "...../xxx../.xx../.....";
    // Column 2 of the pattern lands on column 0 after column 0 did.
    QTest::newRow("torus, copy of a pattern wider than the board")
        << "../.." << "x.." << QPoint(0, 0) << PasteMode::Copy << true << "../..";
    // The pattern's rows 0 and 2 both land on row 0 and toggle it twice, which leaves it dead,
    // while row 1 is toggled once.
    QTest::newRow("torus, xor of a pattern taller than the board")
        << "../.." << "x/x/x" << QPoint(0, 0) << PasteMode::Xor << true << "../x.";
}

void TestEdits::pasteCells()
{
    QFETCH(QString, board);
    QFETCH(QString, pattern);
    QFETCH(QPoint, at);
    QFETCH(PasteMode, mode);
    QFETCH(bool, wrap);
    QFETCH(QString, result);
    Grid cells = Cells(board);
    PasteCells(cells, Cells(pattern), at.x(), at.y(), mode, wrap);
    QCOMPARE(Text(cells), result);
}

// A pattern put onto itself with Xor leaves no cells, whether it is the
// board itself or a copy of some of its cells put back where they were. A
// board pasted onto itself one column over is read as it was before the
// paste, not as the paste has changed it so far.
void TestEdits::pastingOntoItself()
{
    Grid board = Cells("x.x../.xx../...x.");
    // Target and pattern are the same object here, so the function cannot count on the pattern
    // staying fixed while it writes.
    PasteCells(board, board, 0, 0, PasteMode::Xor, false);
    QCOMPARE(Text(board), "...../...../.....");

    board = Cells("x.x../.xx../...x.");
    // The copy is ".x./xx.", put back at its own corner. The live cells outside it, (0, 0) and (3,
    // 2), remain.
    PasteCells(board, CopyCells(board, CellRect{1, 0, 3, 2}), 1, 0, PasteMode::Xor, false);
    QCOMPARE(Text(board), "x..../...../...x.");

    board = Cells("x..../.x.../.....");
    // A paste that read its own writes from left to right would carry the cell at (0, 0) along the
    // whole of row 0.
    PasteCells(board, board, 1, 0, PasteMode::Or, false);
    QCOMPARE(Text(board), "xx.../.xx../.....");
}

// The two results split the start board: a live cell of it is alive in exactly one of them.
void TestEdits::clearing_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("inside");  // ClearCells of xxxxx/xx.xx/x.xxx/xxxx.
    QTest::addColumn<QString>("outside"); // ClearOutside of the same
    QTest::newRow("inside") << QRect(1, 1, 2, 2) << false << "xxxxx/x..xx/x..xx/xxxx." << "...../.x.../..x../.....";
    QTest::newRow("partly off the board") << QRect(3, 2, 4, 4) << false << "xxxxx/xx.xx/x.x../xxx.."
                                          << "...../...../...xx/...x.";
    QTest::newRow("torus, across a corner") << QRect(4, 3, 2, 2) << true << ".xxx./xx.xx/x.xxx/.xxx."
                                            << "x...x/...../...../x....";
    // An area of width 0 holds no cells, so clearing inside it changes nothing and clearing
    // outside it empties the board.
    QTest::newRow("empty area") << QRect(2, 1, 0, 2) << false << "xxxxx/xx.xx/x.xxx/xxxx."
                                << "...../...../...../.....";
    QTest::newRow("the whole board") << QRect(0, 0, 5, 4) << false << "...../...../...../....."
                                     << "xxxxx/xx.xx/x.xxx/xxxx.";
}

void TestEdits::clearing()
{
    QFETCH(QRect, area);
    QFETCH(bool, wrap);
    QFETCH(QString, inside);
    QFETCH(QString, outside);
    const Grid start = Cells("xxxxx/xx.xx/x.xxx/xxxx.");
    Grid cleared = start;
    ClearCells(cleared, Area(area), wrap);
    QCOMPARE(Text(cleared), inside);
    // Starts afresh, because ClearCells has changed the grid.
    cleared = start;
    ClearOutside(cleared, Area(area), wrap);
    QCOMPARE(Text(cleared), outside);
}

void TestEdits::liveBounds_data()
{
    QTest::addColumn<QString>("board");
    // The choice needs its own flag: a default QRect() is an empty rectangle, which as a limit
    // would give "none" and not the bounds of the whole board.
    QTest::addColumn<bool>("whole"); // or only within `within`
    QTest::addColumn<QRect>("within");
    QTest::addColumn<QString>("bounds");
    const QString board = "....../..x.../....../.x..x./......";
    QTest::newRow("empty board") << "....../......" << true << QRect() << "none";
    QTest::newRow("whole board") << board << true << QRect() << "1,1 4x3";
    QTest::newRow("the bottom right cell") << "..../..../...x" << true << QRect() << "3,2 1x1";
    QTest::newRow("every cell") << "xx/xx" << true << QRect() << "0,0 2x2";
    // Columns 2 to 5 leave out (1, 3), so (2, 1) and (4, 3) remain. The bounds are in the board's
    // coordinates, not relative to the limiting rectangle.
    QTest::newRow("within, leaving out a column") << board << false << QRect(2, 0, 4, 5) << "2,1 3x3";
    QTest::newRow("within, leaving out rows") << board << false << QRect(0, 2, 6, 3) << "1,3 4x1";
    QTest::newRow("within, no live cell") << board << false << QRect(0, 0, 2, 3) << "none";
    QTest::newRow("within, partly off the board") << board << false << QRect(3, 2, 10, 10) << "4,3 1x1";
    QTest::newRow("within an empty rectangle") << board << false << QRect(2, 1, 0, 3) << "none";
}

void TestEdits::liveBounds()
{
    QFETCH(QString, board);
    QFETCH(bool, whole);
    QFETCH(QRect, within);
    QFETCH(QString, bounds);
    const Grid cells = Cells(board);
    QCOMPARE(AreaText(whole ? LiveBounds(cells) : LiveBounds(cells, Area(within))), bounds);
}

// Uses just 0 and 100 percent, where the result does not depend on the draws. The fill sets cells
// both ways: it kills live ones at 0 and revives dead ones at 100.
void TestEdits::fillRandomly_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("result");
    const QString full = "xxxxx/xxxxx/xxxxx/xxxxx";
    const QString empty = "...../...../...../.....";
    QTest::newRow("none alive") << full << QRect(1, 1, 3, 2) << 0 << false << "xxxxx/x...x/x...x/xxxxx";
    QTest::newRow("all alive") << empty << QRect(1, 1, 3, 2) << 100 << false << "...../.xxx./.xxx./.....";
    QTest::newRow("all alive, partly off the board")
        << empty << QRect(3, 2, 4, 4) << 100 << false << "...../...../...xx/...xx";
    QTest::newRow("torus, all alive across a corner")
        << empty << QRect(4, 3, 2, 2) << 100 << true << "x...x/...../...../x...x";
    QTest::newRow("torus, none alive across an edge")
        << full << QRect(4, 1, 2, 2) << 0 << true << "xxxxx/.xxx./.xxx./xxxxx";
}

void TestEdits::fillRandomly()
{
    QFETCH(QString, board);
    QFETCH(QRect, area);
    QFETCH(int, percent);
    QFETCH(bool, wrap);
    QFETCH(QString, result);
    Grid cells = Cells(board);
    RandomSource random;
    FillRandomly(cells, Area(area), percent, random, wrap);
    QCOMPARE(Text(cells), result);
}

// About half the area's 10000 cells come alive, and the live cells around
// it stay alive.
void TestEdits::fillRandomlyAtHalf()
{
    Grid board(120, 120);
    // With a live board, cells killed outside the area would lower the count checked at the end,
    // and live cells inside come from the fill and not from the start.
    board.fill(1);
    RandomSource random;
    const CellRect area{10, 10, 100, 100};
    FillRandomly(board, area, 50, random);
    const int inside = LiveCells(CopyCells(board, area));
    // With 10000 independent draws at one half, the mean is 5000 and the standard deviation 50, so
    // these limits lie 20 deviations away and chance will not fail the test.
    QVERIFY2(inside >= 4000 && inside <= 6000, qPrintable(QString::number(inside)));
    // The rest of the board is 14400 - 10000 = 4400 cells, and all of them must still be alive.
    QCOMPARE(LiveCells(board) - inside, 120 * 120 - 100 * 100);
}

// The draws go down each column and then to the next one, from the top of
// the area also where it runs across the bottom of a torus: one fill gives
// the same cells as fills of its pieces in that order from the same source.
void TestEdits::fillRandomlyDrawsColumnByColumn()
{
    Grid whole(60, 60);
    RandomSource wholeDraws(11);
    // Rows 40 to 59 are the first 20 of the 50, and rows 0 to 29 the other 30.
    FillRandomly(whole, CellRect{0, 40, 2, 50}, 50, wholeDraws, true);
    Grid pieces(60, 60);
    RandomSource pieceDraws(11);
    // The order of these four calls matters: they share one source, so each continues the draws
    // where the last one stopped. The sizes 20 + 30 make up one column of the wrapped area, which
    // is then repeated for the second column.
    FillRandomly(pieces, CellRect{0, 40, 1, 20}, 50, pieceDraws);
    FillRandomly(pieces, CellRect{0, 0, 1, 30}, 50, pieceDraws);
    FillRandomly(pieces, CellRect{1, 40, 1, 20}, 50, pieceDraws);
    FillRandomly(pieces, CellRect{1, 0, 1, 30}, 50, pieceDraws);
    // Two empty boards would also be equal, so this makes sure that the comparison has live cells
    // to compare.
    QVERIFY(LiveCells(whole) > 0);
    QCOMPARE(Text(whole), Text(pieces));
}

void TestEdits::moveCells_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("moved");
    const QString board = "....../.xx.x./.x.x../......";
    // The area holds "xx./x.x". The live cell (4, 1) lies just outside it and shows whether a move
    // spares or covers its neighbours.
    const QRect area(1, 1, 3, 2);
    QTest::newRow("not at all") << board << area << QPoint(0, 0) << false << board << "1,1 3x2";
    // The moved cells replace those they cover: (4, 1) dies.
    QTest::newRow("overlapping, right") << board << area << QPoint(1, 0) << false << "....../..xx../..x.x./......"
                                        << "2,1 3x2";
    QTest::newRow("overlapping, up and left") << board << area << QPoint(-1, -1) << false
                                              << "xx..../x.x.x./....../......" << "0,0 3x2";
    // The area would start at (5, 2), where one column is left on the board. The other two columns
    // are lost, and the returned area is cut to 1 x 2.
    QTest::newRow("partly off the bottom right") << board << area << QPoint(4, 1) << false
                                                 << "....../....x./.....x/.....x" << "5,2 1x2";
    QTest::newRow("wholly off") << board << area << QPoint(10, 0) << false << "....../....x./....../......"
                                << "0,0 0x0";
    // The new left edge, 1 plus the largest int, does not fit an int, so the sum needs a wider
    // type or a check beforehand.
    QTest::newRow("far off") << board << area << QPoint(std::numeric_limits<int>::max(), 0) << false
                             << "....../....x./....../......" << "0,0 0x0";
    // Nothing is lost on a torus: the area's columns land on 5, 0 and 1, and the returned area
    // keeps its full size of 3 x 2.
    QTest::newRow("torus, across the right and bottom edges")
        << board << area << QPoint(4, 1) << true << "....../....x./x....x/.x...x" << "5,2 3x2";
    QTest::newRow("torus, across the top edge")
        << board << area << QPoint(0, -2) << true << ".x.x../....x./....../.xx..." << "1,3 3x2";
    // Undoes the move of the row "across the right and bottom edges", starting from its result,
    // and must give back the first board.
    QTest::newRow("torus, back across the edges")
        << "....../....x./x....x/.x...x" << QRect(5, 2, 3, 2) << QPoint(-4, -1) << true << board << "1,1 3x2";
}

void TestEdits::moveCells()
{
    QFETCH(QString, board);
    QFETCH(QRect, area);
    QFETCH(QPoint, by);
    QFETCH(bool, wrap);
    QFETCH(QString, result);
    QFETCH(QString, moved);
    Grid cells = Cells(board);
    QCOMPARE(AreaText(MoveCells(cells, Area(area), by.x(), by.y(), wrap)), moved);
    QCOMPARE(Text(cells), result);
}

// Supplies a main that runs the tests without an application object, as no event loop or window is
// needed. The include after it brings in the moc output for Q_OBJECT, which a class defined in a
// .cpp file needs after its definition.
QTEST_APPLESS_MAIN(TestEdits)
#include "tst_edits.moc"
