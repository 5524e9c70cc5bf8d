/*
 * Checks the board record and the functions that change it: reads, toggles, random fills, saving,
 * resizing and counting. Each test prepares the shared state member, calls the functions on it and
 * compares cells and counters with values worked out by hand. The random source is shared in the
 * same way, and both are rebuilt before each test, so no result depends on the order of the tests.
 * Several tests also pin what a call must leave alone, such as the start pattern or the counters.
 */
#include "engine/boardstate.h"
#include "engine/random.h"
#include "support/boardtext.h"

#include <QtTest>

#include <algorithm>

#include <cstring>

// QtTest calls init() before every data row as well as before every test, so a row never sees a
// board changed by the row before it.
class TestBoardState : public QObject {
    Q_OBJECT

    BoardState state{};
    // Default construction starts from a fixed point, which is what lets the tests pin exact fills
    // and numbers.
    RandomSource random;

private slots:
    // Every test starts from a fresh board state and random source.
    void init()
    {
        state = BoardState{};
        random = RandomSource();
    }
    void startsAllZero();
    void firstRandomFillIsFixed();
    void cellAtBounds_data();
    void cellAtBounds();
    void toggleCellBounds_data();
    void toggleCellBounds();
    void offBoardLeavesEverythingAlone_data();
    void offBoardLeavesEverythingAlone();
    void countCellsFromAZeroedRecord_data();
    void countCellsFromAZeroedRecord();
    void storesColumnByColumn();
    void randomFillAddsLiveCellsOnly();
    void randomFillOnFullBoardChangesNothing();
    void randomSourceIsPortable();
    void saveAndRestoreCopyBoards();
    void resetStatisticsAndDefaults();
    void resized_data();
    void resized();
    void wrappingReads_data();
    void wrappingReads();
    void otherSizes();
};

// A fresh record is all zero, as the program's is at start-up: 60 x 60
// dead cells on both boards, every counter, flag and rule entry 0.
void TestBoardState::startsAllZero()
{
    for (const Grid *grid : {&state.current, &state.saved}) {
        QCOMPARE(grid->Width(), 60);
        QCOMPARE(grid->Height(), 60);
        QCOMPARE(std::count(grid->begin(), grid->end(), 0), 3600);
    }
    // A fresh record has no rule at all: the birth and survival tables are empty until
    // ApplyStartupDefaults sets them.
    QVERIFY(state.statistics == Statistics{});
    QCOMPARE(state.statistics.factor, 0.0);
    QCOMPARE(int(state.neighbourhood), 0);
    QCOMPARE(int(state.started), 0);
    QCOMPARE(state.birth, RuleTable{});
    QCOMPARE(state.survive, RuleTable{});
    QVERIFY(!state.wrap);
}

void TestBoardState::firstRandomFillIsFixed()
{
    // The fill draws 360 positions, a tenth of 3600, and a position drawn twice still gives one
    // live cell, which is how 338 can be the count.
    ClearGrid(state);
    RandomFill(state, random);
    const Grid first = state.current;
    // The same scatter in every run of the program.
    QCOMPARE(LiveCells(first), 338);
    QCOMPARE(RowsOf(first, 0, 0, 12, 3), std::string("............/.........xxx/....x......."));

    // A second fill in the same run scatters differently.
    ClearGrid(state);
    // The source is not started again, so this fill uses the numbers that follow those of the
    // first one.
    RandomFill(state, random);
    QVERIFY(state.current != first);
}

void TestBoardState::cellAtBounds_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expected");
    QTest::newRow("left of board") << -1 << 0 << 0;
    QTest::newRow("above board") << 0 << -1 << 0;
    QTest::newRow("right of board") << 60 << 0 << 0;
    QTest::newRow("below board") << 0 << 60 << 0;
    QTest::newRow("far off") << -100000 << 100000 << 0;
    QTest::newRow("top left") << 0 << 0 << 1;
    QTest::newRow("bottom right") << 59 << 59 << 1;
}

void TestBoardState::cellAtBounds()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, expected);
    // With every cell alive, a 0 can only come from the bounds check. Cells are stored at x * 60 +
    // y, so (0, 60) would otherwise read index 60, the live cell (1, 0).
    state.current.fill(1);
    QCOMPARE(int(CellAt(state, x, y)), expected);
}

void TestBoardState::toggleCellBounds_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("changed");
    QTest::newRow("right of board") << 60 << 3 << 0;
    QTest::newRow("left of board") << -1 << 3 << 0;
    // Index 3 * 60 + 60 = 240 is inside the array and belongs to (4, 0), so checking the index
    // alone would flip a wrong cell. Each coordinate needs its own check.
    QTest::newRow("below board") << 3 << 60 << 0;
    QTest::newRow("on board") << 59 << 0 << 1;
}

void TestBoardState::toggleCellBounds()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, changed);
    ClearGrid(state);
    ToggleCell(state, x, y);
    QCOMPARE(LiveCells(state.current), changed);
    // A second toggle must undo the first, and off the board both must do nothing, so either way
    // the board ends empty.
    ToggleCell(state, x, y);
    QCOMPARE(LiveCells(state.current), 0);
}

void TestBoardState::storesColumnByColumn()
{
    ClearGrid(state);
    ToggleCell(state, 2, 5);
    // Cell (2, 5) is at 2 * 60 + 5 = 125. Stored row by row it would be at 5 * 60 + 2 = 302.
    QCOMPARE(int(state.current[125]), 1);
    QCOMPARE(LiveCells(state.current), 1);
    QCOMPARE(int(CellAt(state, 2, 5)), 1);
    QCOMPARE(int(CellAt(state, 5, 2)), 0);
}

void TestBoardState::randomFillAddsLiveCellsOnly()
{
    state.current = GridFromRows({"xxxxxxxxxx"});
    const Statistics before = state.statistics;
    state.saved.fill(0);
    RandomFill(state, random);
    const int live = LiveCells(state.current);
    // The ten cells already alive plus at most 360 drawn ones give the upper limit of 370.
    QVERIFY(live > 10 && live <= 370);
    QCOMPARE(RowsOf(state.current, 0, 0, 10, 1), std::string("xxxxxxxxxx"));
    QCOMPARE(LiveCells(state.saved), 0);
    // RandomFill leaves the counters as they were, so they do not describe the filled board until
    // the cells are counted.
    QVERIFY(std::memcmp(&before, &state.statistics, sizeof before) == 0);
    // A drawn cell that is already alive is set to 1 again and not counted up to 2.
    for (auto cell : state.current)
        QVERIFY(cell <= 1);
}

// Drawing a live cell must neither toggle nor clear it.
void TestBoardState::randomFillOnFullBoardChangesNothing()
{
    state.current.fill(1);
    RandomFill(state, random);
    QCOMPARE(LiveCells(state.current), CellCount);
}

void TestBoardState::randomSourceIsPortable()
{
    // Pinned outputs: a change of generator or reduction changes every fill.
    RandomSource source;
    QCOMPARE(source.Below(60), 21u);
    QCOMPARE(source.Below(60), 34u);
    QCOMPARE(source.Below(1000000), 777810u);
    RandomSource other(42);
    // The limit passed to Below is exclusive: Below(7) gives 0 to 6.
    for (int i = 0; i < 1000; ++i)
        QVERIFY(other.Below(7) < 7);
}

void TestBoardState::saveAndRestoreCopyBoards()
{
    // Placed at (57, 58), the 3 x 2 pattern ends exactly at the last cell (59, 59), so a copy that
    // stopped short would lose part of it.
    state.current = GridFromRows({"x.x", ".x."}, 57, 58);
    RememberStartPattern(state);
    // ClearGrid empties only the current board. The restore below works because the saved one is
    // left alone.
    ClearGrid(state);
    QCOMPARE(LiveCells(state.current), 0);
    RestoreStartPattern(state);
    QCOMPARE(RowsOf(state.current, 57, 58, 3, 2), std::string("x.x/.x."));
    QCOMPARE(state.saved, state.current);
}

void TestBoardState::resetStatisticsAndDefaults()
{
    // Every counter starts different from the value expected after the reset, so a field that was
    // not written shows up.
    state.statistics = {1, 2, 3, 4, 5, 6.0, 7, 8};
    ResetStatistics(state);
    const Statistics &s = state.statistics;
    QCOMPARE(s.total, 3600);
    QCOMPARE(s.alive, 0);
    QCOMPARE(s.dead, 3600);
    QCOMPARE(s.births, 0);
    QCOMPARE(s.deaths, 0);
    QCOMPARE(s.factor, 0.0);
    QCOMPARE(s.steps, 0);
    QCOMPARE(s.changes, 0);

    // These settings are the opposite of a fresh record: with the tables full of ones, the
    // defaults must write the zeros as well as the ones.
    state.neighbourhood = FourCell;
    state.started = 1;
    state.birth.fill(1);
    state.survive.fill(1);
    ApplyStartupDefaults(state);
    QCOMPARE(state.neighbourhood, EightCell);
    QCOMPARE(int(state.started), 0);
    // The position in a table is the number of live neighbours: birth on 3, survival on 2 or 3.
    QCOMPARE(state.birth, (RuleTable{0, 0, 0, 1, 0, 0, 0, 0, 0}));
    QCOMPARE(state.survive, (RuleTable{0, 0, 1, 1, 0, 0, 0, 0, 0}));
}

void TestBoardState::resized_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("cells"); // x,y on the old board
    QTest::addColumn<int>("newSide");
    QTest::addColumn<QString>("moved"); // where they are now, those that stayed
    // Cells move by half the difference in size, rounded towards minus infinity. From 10 to 12
    // that is +1; from 10 to 13 it is 1.5, also rounded to +1, so the extra column goes to the
    // right.
    QTest::newRow("larger by 2") << 10 << "0,0 9,9" << 12 << "1,1 10,10";
    QTest::newRow("larger by 3: left and top round down") << 10 << "0,0 9,9" << 13 << "1,1 10,10";
    QTest::newRow("smaller by 2") << 12 << "0,0 1,1 10,10 11,11" << 10 << "0,0 9,9";
    // Here the shift is -1.5, rounded to -2 and not to -1: (2,2) moves to (0,0) and (11,11) to
    // (9,9). (1,1) would land on -1 and (12,12) on 10, so both are lost.
    QTest::newRow("smaller by 3: left and top round down") << 13 << "1,1 2,2 11,11 12,12" << 10 << "0,0 9,9";
    QTest::newRow("the same") << 10 << "3,4" << 10 << "3,4";
}

// Both boards keep what still fits, centred.
void TestBoardState::resized()
{
    QFETCH(int, side);
    QFETCH(QString, cells);
    QFETCH(int, newSide);
    QFETCH(QString, moved);
    // Builds the board from a list like "1,1 10,10". Empty parts are not skipped, so the list
    // needs at least one cell.
    auto grid = [](int size, const QString &list) {
        Grid g(size, size);
        for (const QString &cell : list.split(' ')) {
            const QStringList xy = cell.split(',');
            g[g.Index(xy[0].toInt(), xy[1].toInt())] = 1;
        }
        return g;
    };
    state.current = grid(side, cells);
    state.saved = grid(side, cells);
    ResizeBoards(state, newSide, side == newSide ? side : newSide);
    QVERIFY(state.current == grid(newSide, moved));
    QVERIFY(state.saved == grid(newSide, moved));
    // ResizeBoards must leave the counters matching the new board, without a separate CountCells:
    // cells cut off no longer count as alive.
    QCOMPARE(int(state.statistics.total), newSide * newSide);
    QCOMPARE(int(state.statistics.alive), int(moved.split(' ').size()));
}

void TestBoardState::wrappingReads_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expected");
    // On a 12 x 10 torus with the cells (11, 9) and (0, 0) alive.
    QTest::newRow("left of the first column") << -1 << 9 << 1;
    QTest::newRow("above the first row") << 11 << -1 << 1;
    QTest::newRow("past the corner") << 12 << 10 << 1;
    // 23 - 12 = 11 and 19 - 10 = 9, so this reads the live cell (11, 9).
    QTest::newRow("twice round") << 23 << 19 << 1;
    QTest::newRow("inside") << 5 << 5 << 0;
    // Only x wraps here, giving (0, 9), which is dead. It tells wrapping each coordinate apart
    // from jumping to the opposite corner.
    QTest::newRow("next to the corner") << 12 << 9 << 0;
}

void TestBoardState::wrappingReads()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, expected);
    state.current = Grid(12, 10);
    state.current[state.current.Index(11, 9)] = 1;
    state.current[state.current.Index(0, 0)] = 1;
    state.wrap = true;
    QCOMPARE(int(CellAt(state, x, y)), expected);
    // Toggling stays on the board: a position off it changes nothing.
    const Grid before = state.current;
    // Wrapping applies to reads only. x is at least -1 in the table, so x + 100 is beyond the 12
    // columns in every row.
    ToggleCell(state, x + 100, y);
    QVERIFY(state.current == before);
}

// Other sizes: the counters count the board, Random seed scatters a tenth
// of its area, cell (x, y) is at x * height + y.
void TestBoardState::otherSizes()
{
    state.current = Grid(130, 17);
    state.saved = Grid(130, 17);
    ResetStatistics(state);
    QCOMPARE(int(state.statistics.total), 2210);
    QCOMPARE(int(state.statistics.dead), 2210);
    RandomFill(state, random);
    const int alive = int(std::count(state.current.begin(), state.current.end(), 1));
    // A tenth of 2210 is 221 draws, and repeats make the live count a little lower.
    QVERIFY2(alive > 190 && alive <= 221, qPrintable(QString::number(alive)));
    ToggleCell(state, 129, 16);
    ToggleCell(state, 129, 16);
    // fill writes the cells directly and knows nothing of the counters, so they are out of date
    // until CountCells runs below.
    state.current.fill(0);
    ToggleCell(state, 2, 5);
    QCOMPARE(int(state.current[2 * 17 + 5]), 1);
    CountCells(state);
    QCOMPARE(int(state.statistics.alive), 1);
    QCOMPARE(int(state.statistics.total), 2210);
}

void TestBoardState::offBoardLeavesEverythingAlone_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    for (const auto &[width, height] : {std::pair{60, 60}, {61, 37}}) {
        const int w = width, h = height;
        // Many of these positions give an index inside the array when only x * h + y is looked at.
        // On 60 x 60, (-1, 60) comes to 0, the first cell, and (60, -1) comes to 3599, the last
        // one.
        const struct {
            const char *where;
            int x, y;
        } places[] = {
            {"left of the first column", -1, 0},      {"left of the last row", -1, h - 1},
            {"right of the first row", w, 0},         {"right of the last row", w, h - 1},
            {"above the first column", 0, -1},        {"above the last column", w - 1, -1},
            {"below the first column", 0, h},         {"below the last column", w - 1, h},
            {"beyond the top left corner", -1, -1},   {"beyond the top right corner", w, -1},
            {"beyond the bottom left corner", -1, h}, {"beyond the bottom right corner", w, h},
            {"far off", -100000, 100000},
        };
        for (const auto &place : places)
            QTest::addRow("%d x %d, %s", w, h, place.where) << w << h << place.x << place.y;
    }
}

// A read or a toggle just off a bounded board changes nothing at all: not
// the board, not the start pattern, not the counters.
void TestBoardState::offBoardLeavesEverythingAlone()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, x);
    QFETCH(int, y);
    ResizeBoards(state, width, height);
    // One index serves both boards because ResizeBoards gives them the same size. The patterns
    // differ, every third cell against every second, so writing to the wrong board or copying one
    // over the other is noticed.
    for (std::size_t i = 0; i < state.current.size(); ++i) {
        state.current[i] = std::uint8_t(i % 3 == 0);
        state.saved[i] = std::uint8_t(i % 2 == 0);
    }
    // The counters are brought in line with the cells before the copy is taken, so comparing whole
    // records also checks them.
    CountCells(state);
    const BoardState before = state;
    QCOMPARE(int(CellAt(state, x, y)), 0);
    QVERIFY(state == before);
    ToggleCell(state, x, y);
    QVERIFY(state == before);
}

void TestBoardState::countCellsFromAZeroedRecord_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("total");
    QTest::newRow("start-up board") << 60 << 60 << 3600;
    QTest::newRow("61 x 37") << 61 << 37 << 2257;
    QTest::newRow("4096 x 10") << 4096 << 10 << 40960;
}

// CountCells fills in the board's counts from nothing: the total of cells
// too, not only the live and dead ones.
void TestBoardState::countCellsFromAZeroedRecord()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, total);
    ResizeBoards(state, width, height);
    // The first and last cells of the array are the live ones, so a count that missed either end
    // would not reach 2.
    ToggleCell(state, 0, 0);
    ToggleCell(state, width - 1, height - 1);
    // Clears what the resize has already filled in, so that the total can only come from
    // CountCells.
    state.statistics = Statistics{};
    CountCells(state);
    QCOMPARE(int(state.statistics.total), total);
    QCOMPARE(int(state.statistics.alive), 2);
    QCOMPARE(int(state.statistics.dead), total - 2);
}

QTEST_APPLESS_MAIN(TestBoardState)
#include "tst_boardstate.moc"
