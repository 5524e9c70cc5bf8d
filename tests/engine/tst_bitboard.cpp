/*
 * Checks the packed bit board and its stepper against boards drawn by hand and against plain
 * cell-by-cell steps. A test builds a Grid, packs it with ToBits, steps the packed board in place
 * with a BitStepper, then unpacks it with FromBits to compare cells and counts. Both sides must
 * start from the same cells and rule and advance one generation at a time, or the comparison means
 * nothing. Random boards come from seeds worked out from the test data, so a failing row meets the
 * same boards when it is run again. The later tests widen the comparison to other sizes, wrapping
 * edges and several threads.
 */
#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "engine/random.h"
#include "engine/step.h"
#include "support/boardtext.h"
#include "support/referencestep.h"

#include <QtTest>

#include <algorithm>
#include <thread>
#include <tuple>

namespace {

// Every cell `background`, except the cells listed as "x,y x,y ...".
Grid Board(int background, const QString &cells)
{
    // A default Grid is the 60 x 60 board, and the free CellIndex is used here only with that
    // size. Boards of other sizes in these tests go through the grid's own Index.
    Grid grid;
    grid.fill(static_cast<std::uint8_t>(background));
    // Skipping empty parts makes an empty list mean "background only". Otherwise the single empty
    // part would have no second coordinate and xy[1] would be out of range.
    for (const QString &cell : cells.split(' ', Qt::SkipEmptyParts)) {
        const QStringList xy = cell.split(',');
        // A listed cell gets the opposite of the background: "30,30" is the one live cell on
        // background 0 and the one dead cell on background 1.
        grid[CellIndex(xy[0].toInt(), xy[1].toInt())] = background ? 0 : 1;
    }
    return grid;
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row and reads the row with QFETCH; column names and
// types must match on both sides.
class TestBitBoard : public QObject {
    Q_OBJECT

private slots:
    void bitOfCell_data();
    void bitOfCell();
    void conversionRoundTrip();
    void drawnCases_data();
    void drawnCases();
    void matchesPlainStep_data();
    void matchesPlainStep();
    void anySize_data();
    void anySize();
    void gliderCrossesEdges_data();
    void gliderCrossesEdges();
    void threadsMatchOneThread_data();
    void threadsMatchOneThread();
    void largeBoardsUseEveryCore();
};

void TestBitBoard::bitOfCell_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("top left") << 0 << 0;
    // Column 59 is the highest bit a 60-cell row uses; bits 60 to 63 of the word lie off the
    // board.
    QTest::newRow("top right") << 59 << 0;
    QTest::newRow("bottom left") << 0 << 59;
    QTest::newRow("inside") << 17 << 42;
}

// Pins the layout itself: column x of row y is bit x of that row's first word, so (17, 42) is 1 <<
// 17 = 131072 in row 42. Each direction is compared with the hand-made word, because two
// conversions that were wrong in the same way would still pass a round trip.
void TestBitBoard::bitOfCell()
{
    QFETCH(int, x);
    QFETCH(int, y);
    Grid grid{};
    grid[CellIndex(x, y)] = 1;
    BitBoard expected;
    // The 1 has to be 64 bits wide before the shift, since x goes up to 59 and a 32-bit int cannot
    // be shifted that far.
    expected.Row(y)[0] = std::uint64_t{1} << x;
    QCOMPARE(ToBits(grid), expected);
    QCOMPARE(FromBits(expected), grid);
}

void TestBitBoard::conversionRoundTrip()
{
    RandomSource random(7);
    Grid grid;
    for (auto &cell : grid)
        cell = static_cast<std::uint8_t>(random.Below(2));
    const BitBoard bits = ToBits(grid);
    QCOMPARE(FromBits(bits), grid);
    // A round trip cannot show bits set past the last column, because no cell of the grid stands
    // for them, so the words are looked at directly.
    for (std::uint64_t row : bits.Words())
        QCOMPARE(row & ~RowMask, std::uint64_t{0});

    Grid full;
    full.fill(1);
    BitBoard allAlive;
    // The constant has fifteen F digits, which is 60 ones, one for each column. Being written out,
    // it does not depend on RowMask.
    for (int y = 0; y < BoardSize; ++y)
        allAlive.Row(y)[0] = 0x0FFF'FFFF'FFFF'FFFFULL;
    QCOMPARE(ToBits(full), allAlive);
}

void TestBitBoard::drawnCases_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::addColumn<int>("startBackground");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("nextBackground");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("births");
    QTest::addColumn<int>("deaths");

    // The column is declared as int, and QtTest requires the streamed values to have exactly that
    // type, so the enumerators are converted first.
    const int eight = EightCell;
    const int four = FourCell;
    // The middle cell (0,1) has two live neighbours and stays, the two ends have one each and die,
    // and (1,1) has three and is born. The partner birth at x = -1 falls off the bounded board,
    // which leaves 1 birth instead of 2.
    QTest::newRow("blinker on the left edge")
        << eight << "3" << "23" << 0 << "0,0 0,1 0,2" << 0 << "0,1 1,1" << 1 << 2;
    QTest::newRow("blinker on the right edge")
        << eight << "3" << "23" << 0 << "59,9 59,10 59,11" << 0 << "58,10 59,10" << 1 << 2;
    QTest::newRow("blinker on the top edge")
        << eight << "3" << "23" << 0 << "10,0 11,0 12,0" << 0 << "11,0 11,1" << 1 << 2;
    QTest::newRow("blinker on the bottom edge")
        << eight << "3" << "23" << 0 << "10,59 11,59 12,59" << 0 << "11,58 11,59" << 1 << 2;
    QTest::newRow("block in the corner")
        << eight << "3" << "23" << 0 << "58,58 59,58 58,59 59,59" << 0
        << "58,58 59,58 58,59 59,59" << 0 << 0;
    // Corner cells have 3 neighbours, other edge cells 5 and inner cells 8. Under survival on 2 or
    // 3 only the four corners stay, so 3600 - 4 = 3596 cells die.
    QTest::newRow("full board: only the corners have 3")
        << eight << "3" << "23" << 1 << "" << 0 << "0,0 59,0 0,59 59,59" << 0 << 3596;
    QTest::newRow("one in the corner, eight")
        << eight << "1" << "" << 0 << "59,59" << 0 << "58,58 59,58 58,59" << 3 << 1;
    QTest::newRow("one in the corner, four")
        << four << "1" << "" << 0 << "0,0" << 0 << "1,0 0,1" << 2 << 1;
    QTest::newRow("birth on 0 fills the board, eight")
        << eight << "0" << "" << 0 << "" << 1 << "" << 3600 << 0;
    QTest::newRow("birth on 0 fills the board, four")
        << four << "0" << "" << 0 << "" << 1 << "" << 3600 << 0;
    // The live cell dies because no survival count is set, and its four neighbours see one live
    // cell, so they are not born. The other 3600 - 5 = 3595 cells see none and come alive; the
    // five dead ones are listed on a live background.
    QTest::newRow("birth on 0 around one cell, four")
        << four << "0" << "" << 0 << "30,30" << 1 << "30,30 29,30 31,30 30,29 30,31" << 3595 << 1;
    // (0,1) and (1,1) each touch both cells of the pair, so their count of 2 gives no birth. With
    // the pair itself dying, 4 cells end up dead and 3596 are born.
    QTest::newRow("birth on 0 and 1 beside a pair, eight")
        << eight << "01" << "" << 0 << "0,0 1,0" << 1 << "0,0 1,0 0,1 1,1" << 3596 << 2;
    // The dead cell (30,30) has eight live neighbours and is born. The dead corner has only three
    // and stays dead, so cells beyond the edge must not count as alive.
    QTest::newRow("birth on 8 only where all eight live")
        << eight << "8" << "012345678" << 1 << "30,30 0,0" << 1 << "0,0" << 1 << 0;
    const QString square = "10,10 11,10 12,10 10,11 11,11 12,11 10,12 11,12 12,12";
    QTest::newRow("death on 8 only")
        << eight << "" << "01234567" << 0 << square << 0
        << "10,10 11,10 12,10 10,11 12,11 10,12 11,12 12,12" << 0 << 1;
    QTest::newRow("survival on 8 only") << eight << "" << "8" << 0 << square << 0 << "11,11" << 0 << 8;
}

// Takes one step and compares the whole board as well as the counts. The live count is taken from
// the expected drawing, so it needs no column of its own.
void TestBitBoard::drawnCases()
{
    QFETCH(int, mode);
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    QFETCH(int, startBackground);
    QFETCH(QString, start);
    QFETCH(int, nextBackground);
    QFETCH(QString, next);
    QFETCH(int, births);
    QFETCH(int, deaths);
    BitBoard bits = ToBits(Board(startBackground, start));
    // No wrap argument is given, and the drawn results hold only for a bounded board: on a torus
    // the corners of a full board would have 8 neighbours, not 3.
    const StepCounts counts = BitStepper(TableOfCounts(birth), TableOfCounts(survive), Neighbourhood(mode)).Step(bits);
    const Grid expected = Board(nextBackground, next);
    QCOMPARE(FromBits(bits), expected);
    QCOMPARE(counts.births, std::uint32_t(births));
    QCOMPARE(counts.deaths, std::uint32_t(deaths));
    QCOMPARE(counts.alive, std::uint32_t(std::count(expected.begin(), expected.end(), 1)));
}

void TestBitBoard::matchesPlainStep_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("density");
    for (int mode : {int(EightCell), int(FourCell)})
        for (int density : {3, 30, 50, 75, 100})
            QTest::addRow("%s, %d%%", mode == EightCell ? "eight" : "four", density) << mode << density;
}

// Random boards and rules, several generations each, against the plain
// cell-by-cell step: boards, births, deaths and live cells.
void TestBitBoard::matchesPlainStep()
{
    QFETCH(int, mode);
    QFETCH(int, density);
    // The seed differs for each mode and density, so every row draws its own sequence.
    RandomSource random(std::uint64_t(mode * 1000 + density));
    BoardState expected{};
    expected.neighbourhood = Neighbourhood(mode);
    for (int trial = 0; trial < 60; ++trial) {
        // Below(100) gives 0 to 99, so a density of 100 makes every cell alive. Each trial
        // overwrites the whole board left by the previous one.
        for (auto &cell : expected.current)
            cell = random.Below(100) < std::uint32_t(density) ? 1 : 0;
        // Entries other than 0 and 1 now and then: such a birth entry gives
        // no birth, such a survival entry keeps the cell.
        const std::uint32_t values = trial % 4 == 3 ? 3 : 2;
        // Trials 3, 7, 11 and so on draw entries from 0 to 2, the others only 0 and 1.
        for (int n = 0; n < 9; ++n) {
            expected.birth[n] = static_cast<std::uint8_t>(random.Below(values));
            expected.survive[n] = static_cast<std::uint8_t>(random.Below(values));
        }
        const BitStepper stepper(expected.birth, expected.survive, expected.neighbourhood);
        BitBoard bits = ToBits(expected.current);
        for (int generation = 0; generation < 4; ++generation) {
            // Cleared before each step so that births and deaths belong to this generation alone,
            // as they do in the StepCounts compared below.
            expected.statistics = {};
            ReferenceStep(expected);
            const StepCounts counts = stepper.Step(bits);
            QCOMPARE(FromBits(bits), expected.current);
            for (std::uint64_t row : bits.Words())
                QCOMPARE(row & ~RowMask, std::uint64_t{0});
            QCOMPARE(counts.births, std::uint32_t(expected.statistics.births));
            QCOMPARE(counts.deaths, std::uint32_t(expected.statistics.deaths));
            QCOMPARE(counts.alive, std::uint32_t(expected.statistics.alive));
        }
    }
}

void TestBitBoard::anySize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("mode");
    // The widths sit around the 64-bit word: well inside one word, 61, exactly one at 64, one cell
    // over at 65, and exactly two at 128. The 3-cell sides make a cell's two opposite neighbours
    // nearly meet when the board wraps.
    const QList<QPair<int, int>> sizes = {{10, 10}, {61, 37}, {64, 64}, {65, 130}, {1000, 3}, {3, 200}, {128, 11}};
    for (const auto &[width, height] : sizes)
        for (bool wrap : {false, true})
            for (int mode : {int(EightCell), int(FourCell)})
                QTest::addRow("%d x %d, %s, %s", width, height, wrap ? "wrapping" : "bounded",
                              mode == EightCell ? "eight" : "four")
                    << width << height << wrap << mode;
}

// Random boards and rules of any size, bounded and wrapping: the word step
// and the generation step against the plain cell-by-cell step, several
// generations each.
void TestBitBoard::anySize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, wrap);
    QFETCH(int, mode);
    RandomSource random(std::uint64_t(width * 7919 + height * 31 + mode * 2 + wrap));
    for (int trial = 0; trial < 6; ++trial) {
        BoardState expected{};
        expected.current = Grid(width, height);
        expected.neighbourhood = Neighbourhood(mode);
        expected.wrap = wrap;
        // The six trials run from 10% to 85% live cells in steps of 15.
        const std::uint32_t density = 10 + 15 * std::uint32_t(trial);
        for (auto &cell : expected.current)
            cell = random.Below(100) < density ? 1 : 0;
        for (int n = 0; n < 9; ++n) {
            expected.birth[n] = static_cast<std::uint8_t>(random.Below(2));
            expected.survive[n] = static_cast<std::uint8_t>(random.Below(2));
        }
        // Copied before any step, so that StepGeneration and ReferenceStep start from the same
        // board and rule and can be compared down to their full statistics.
        BoardState plain = expected;
        const BitStepper stepper(expected.birth, expected.survive, expected.neighbourhood, wrap);
        BitBoard bits = ToBits(expected.current);
        for (int generation = 0; generation < 5; ++generation) {
            ReferenceStep(expected);
            StepGeneration(plain);
            const StepCounts counts = stepper.Step(bits);
            QVERIFY2(FromBits(bits) == expected.current, qPrintable(QString("generation %1").arg(generation)));
            QVERIFY(plain.current == expected.current);
            // The statistics run on between generations here, unlike in matchesPlainStep. Births
            // and deaths are therefore compared as a sum with changes, which has to cover the last
            // step alone.
            QCOMPARE(counts.births + counts.deaths, expected.statistics.changes);
            QCOMPARE(counts.alive, expected.statistics.alive);
            QCOMPARE(plain.statistics, expected.statistics);
        }
    }
}

void TestBitBoard::gliderCrossesEdges_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("glider"); // 3 x 3, rows joined by '/'
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    const QString southEast = ".x./..x/xxx";
    const QString southWest = ".x./x../xxx";
    const QString northEast = "xxx/..x/.x.";
    const QString northWest = "xxx/x../.x.";
    for (int side : {10, 61, 64, 65}) {
        // The pattern is 3 cells wide, so starting at side - 3 puts its last column or row on the
        // edge: at side 10 it covers 7 to 9. Each glider is paired with an edge or corner it is
        // heading for.
        const int edge = side - 3;
        QTest::addRow("%d, right edge", side) << side << southEast << edge << side / 2;
        QTest::addRow("%d, bottom edge", side) << side << southWest << side / 2 << edge;
        QTest::addRow("%d, left edge", side) << side << northWest << 0 << side / 2;
        QTest::addRow("%d, top edge", side) << side << northEast << side / 2 << 0;
        QTest::addRow("%d, bottom right corner", side) << side << southEast << edge << edge;
        QTest::addRow("%d, top left corner", side) << side << northWest << 0 << 0;
        QTest::addRow("%d, top right corner", side) << side << northEast << edge << 0;
        QTest::addRow("%d, bottom left corner", side) << side << southWest << 0 << edge;
    }
}

// On a square torus a glider moves one cell diagonally every 4 generations,
// so it is back where it started after 4 x side generations, and nowhere
// near before.
void TestBitBoard::gliderCrossesEdges()
{
    QFETCH(int, side);
    QFETCH(QString, glider);
    QFETCH(int, x);
    QFETCH(int, y);
    BoardState state{};
    state.current = Grid(side, side);
    state.wrap = true;
    state.birth = TableOfCounts("3");
    state.survive = TableOfCounts("23");
    const QStringList rows = glider.split('/');
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (rows[row][column] == 'x')
                state.current[state.current.Index(x + column, y + row)] = 1;
    const Grid start = state.current;
    BitBoard bits = ToBits(start);
    const BitStepper stepper(state.birth, state.survive, EightCell, true);
    for (int generation = 1; generation <= 4 * side; ++generation) {
        StepGeneration(state);
        const StepCounts counts = stepper.Step(bits);
        QCOMPARE(int(counts.alive), 5);
        QCOMPARE(int(state.statistics.alive), 5);
        // Demands equality at the last generation and inequality at every earlier one. For side 10
        // that is generation 40 and generations 1 to 39, so a board that stopped moving would fail
        // at once.
        QCOMPARE(state.current == start, generation == 4 * side);
    }
    // Inside the loop the packed board is checked only by its live count of 5, so this is where
    // its cells are compared.
    QVERIFY(FromBits(bits) == start);
}

void TestBitBoard::threadsMatchOneThread_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("threads"); // those two threads asked for get
    // From the smallest board split among threads (256 x 256) up, with
    // widths within a word, a word and a cell over, and rows of one word;
    // 255 x 257 is one cell short of being split.
    const QList<std::tuple<int, int, int>> sizes = {
        {256, 256, 2}, {257, 259, 2}, {255, 257, 1}, {301, 256, 2}, {1000, 263, 2},
        {4096, 16, 2}, {4096, 19, 2}, {64, 1024, 2}, {33, 2000, 2}, {129, 509, 2}};
    for (const auto &[width, height, threads] : sizes)
        for (bool wrap : {false, true})
            for (int mode : {int(EightCell), int(FourCell)})
                QTest::addRow("%d x %d, %s, %s", width, height, wrap ? "wrapping" : "bounded",
                              mode == EightCell ? "eight" : "four")
                    << width << height << wrap << mode << threads;
}

// Large boards stepped by two and by three threads (more than the cores
// of a small machine) against one thread and against the plain step, for
// a random rule, one with a birth on 0, and Life, several generations
// each; the hash given with a step is the board's, and the copy asked for
// is the board.
void TestBitBoard::threadsMatchOneThread()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, wrap);
    QFETCH(int, mode);
    QFETCH(int, threads);
    // The factors are widened to 64 bits before multiplying, which keeps the seed from overflowing
    // an int for the wide boards.
    RandomSource random(std::uint64_t(width) * 65537 + std::uint64_t(height) * 3 + std::uint64_t(mode) * 2 + wrap);
    for (int trial = 0; trial < 3; ++trial) {
        BoardState expected{};
        expected.current = Grid(width, height);
        expected.neighbourhood = Neighbourhood(mode);
        expected.wrap = wrap;
        for (auto &cell : expected.current)
            cell = random.Below(100) < 40 ? 1 : 0;
        if (trial == 2) {
            expected.birth = TableOfCounts("3");
            expected.survive = TableOfCounts("23");
        } else {
            for (int n = 0; n < 9; ++n) {
                expected.birth[n] = static_cast<std::uint8_t>(random.Below(2));
                expected.survive[n] = static_cast<std::uint8_t>(random.Below(2));
            }
            // Replaces the drawn entry, so trial 0 never has a birth on 0 and trial 1 has one,
            // where even stretches without live cells change.
            expected.birth[0] = trial == 1 ? 1 : 0;
        }
        const BitStepper one(expected.birth, expected.survive, expected.neighbourhood, wrap, 1);
        const BitStepper two(expected.birth, expected.survive, expected.neighbourhood, wrap, 2);
        const BitStepper three(expected.birth, expected.survive, expected.neighbourhood, wrap, 3);
        // Shows that the board is really split, since the results below would also match if one
        // thread did all the work. The 255 x 257 board has 65535 cells and gets one thread; 256 x
        // 256 has 65536 and gets two.
        QCOMPARE(two.ThreadsFor(width, height), threads);
        BitBoard byOne = ToBits(expected.current);
        BitBoard byTwo = byOne;
        BitBoard byThree = byOne;
        for (int generation = 0; generation < 3; ++generation) {
            StepGeneration(expected);
            const StepCounts counts = one.Step(byOne);
            std::uint64_t hash = 0;
            // The copy needs room for all the board's words. It is filled with ones first, so a
            // word the step left unwritten shows up unless all its 64 cells are alive.
            std::vector<std::uint64_t> copy(byTwo.Words().size(), ~std::uint64_t{0});
            QCOMPARE(two.Step(byTwo, hash, copy.data()), counts);
            // HashOf is taken after the step, so the hash handed back must describe the new board
            // and not the one the step began with.
            QCOMPARE(hash, HashOf(byTwo));
            QVERIFY(copy == byTwo.Words());
            QCOMPARE(three.Step(byThree), counts);
            QVERIFY2(FromBits(byOne) == expected.current,
                     qPrintable(QString("trial %1, generation %2").arg(trial).arg(generation)));
            QVERIFY(byTwo == byOne);
            QVERIFY(byThree == byOne);
            QCOMPARE(counts.births + counts.deaths, expected.statistics.changes);
            QCOMPARE(counts.alive, expected.statistics.alive);
        }
    }
}

// The stepper a rule change creates, with no thread count given, steps a
// board of 256 x 256 cells or more on every core and a smaller one on the
// calling thread.
void TestBitBoard::largeBoardsUseEveryCore()
{
    const BitStepper stepper(TableOfCounts("3"), TableOfCounts("23"), EightCell, true);
    // hardware_concurrency may return 0 when the number of cores is unknown, and the step still
    // needs one thread.
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    QCOMPARE(stepper.ThreadsFor(256, 256), cores);
    QCOMPARE(stepper.ThreadsFor(4096, 4096), cores);
    // 255 x 256 is 65280 cells, below the 65536 of a 256 x 256 board, so it stays on one thread.
    QCOMPARE(stepper.ThreadsFor(255, 256), 1);
    QCOMPARE(stepper.ThreadsFor(60, 60), 1);
    // A thread count given to the constructor is used as it stands, even when it is more than the
    // number of cores.
    QCOMPARE(BitStepper(TableOfCounts("3"), TableOfCounts("23"), EightCell, true, 5).ThreadsFor(300, 300), 5);
}

// The class is declared in this .cpp file, so the moc output has to be included after it. The
// appless main creates no application object; these tests need no event loop.
QTEST_APPLESS_MAIN(TestBitBoard)
#include "tst_bitboard.moc"
