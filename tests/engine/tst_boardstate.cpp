#include "engine/boardstate.h"
#include "engine/random.h"
#include "support/boardtext.h"

#include <QtTest>

#include <cstring>

class TestBoardState : public QObject {
    Q_OBJECT

private slots:
    void startsAllZero();
    void firstRandomFillIsFixed();
    void cellAtBounds_data();
    void cellAtBounds();
    void toggleCellBounds_data();
    void toggleCellBounds();
    void storesColumnByColumn();
    void randomFillAddsLiveCellsOnly();
    void randomFillOnFullBoardChangesNothing();
    void randomSourceIsPortable();
    void saveAndRestoreCopyBoards();
    void resetStatisticsAndDefaults();
};

// Runs first, before anything in this process touches the record or draws a
// random number.
void TestBoardState::startsAllZero()
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(&boardState);
    for (std::size_t i = 0; i < sizeof boardState; ++i)
        QCOMPARE(bytes[i], 0u);
}

void TestBoardState::firstRandomFillIsFixed()
{
    ClearGrid();
    RandomFill();
    const Grid first = boardState.current;
    // The same scatter in every run of the program.
    QCOMPARE(LiveCells(first), 338);
    QCOMPARE(RowsOf(first, 0, 0, 12, 3), std::string("............/.........xxx/....x......."));

    // A second fill in the same run scatters differently.
    ClearGrid();
    RandomFill();
    QVERIFY(boardState.current != first);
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
    boardState.current.fill(1);
    QCOMPARE(int(CellAt(x, y)), expected);
}

void TestBoardState::toggleCellBounds_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("changed");
    QTest::newRow("right of board") << 60 << 3 << 0;
    QTest::newRow("left of board") << -1 << 3 << 0;
    QTest::newRow("below board") << 3 << 60 << 0;
    QTest::newRow("on board") << 59 << 0 << 1;
}

void TestBoardState::toggleCellBounds()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, changed);
    ClearGrid();
    ToggleCell(x, y);
    QCOMPARE(LiveCells(boardState.current), changed);
    ToggleCell(x, y);
    QCOMPARE(LiveCells(boardState.current), 0);
}

void TestBoardState::storesColumnByColumn()
{
    ClearGrid();
    ToggleCell(2, 5);
    QCOMPARE(int(boardState.current[125]), 1);
    QCOMPARE(LiveCells(boardState.current), 1);
    QCOMPARE(int(CellAt(2, 5)), 1);
    QCOMPARE(int(CellAt(5, 2)), 0);
}

void TestBoardState::randomFillAddsLiveCellsOnly()
{
    boardState.current = GridFromRows({"xxxxxxxxxx"});
    const Statistics before = boardState.statistics;
    boardState.saved.fill(0);
    RandomFill();
    const int live = LiveCells(boardState.current);
    QVERIFY(live > 10 && live <= 370);
    QCOMPARE(RowsOf(boardState.current, 0, 0, 10, 1), std::string("xxxxxxxxxx"));
    QCOMPARE(LiveCells(boardState.saved), 0);
    QVERIFY(std::memcmp(&before, &boardState.statistics, sizeof before) == 0);
    for (auto cell : boardState.current)
        QVERIFY(cell <= 1);
}

void TestBoardState::randomFillOnFullBoardChangesNothing()
{
    boardState.current.fill(1);
    RandomFill();
    QCOMPARE(LiveCells(boardState.current), CellCount);
}

void TestBoardState::randomSourceIsPortable()
{
    // Pinned outputs: a change of generator or reduction changes every fill.
    RandomSource source;
    QCOMPARE(source.Below(60), 21u);
    QCOMPARE(source.Below(60), 34u);
    QCOMPARE(source.Below(1000000), 777810u);
    RandomSource other(42);
    for (int i = 0; i < 1000; ++i)
        QVERIFY(other.Below(7) < 7);
}

void TestBoardState::saveAndRestoreCopyBoards()
{
    boardState.current = GridFromRows({"x.x", ".x."}, 57, 58);
    SavePattern();
    ClearGrid();
    QCOMPARE(LiveCells(boardState.current), 0);
    RestorePattern();
    QCOMPARE(RowsOf(boardState.current, 57, 58, 3, 2), std::string("x.x/.x."));
    QCOMPARE(boardState.saved, boardState.current);
}

void TestBoardState::resetStatisticsAndDefaults()
{
    boardState.statistics = {1, 2, 3, 4, 5, 6.0, 7, 8};
    ResetStatistics();
    const Statistics &s = boardState.statistics;
    QCOMPARE(s.total, 3600);
    QCOMPARE(s.alive, 0);
    QCOMPARE(s.dead, 3600);
    QCOMPARE(s.births, 0);
    QCOMPARE(s.deaths, 0);
    QCOMPARE(s.factor, 0.0);
    QCOMPARE(s.steps, 0);
    QCOMPARE(s.changes, 0);

    boardState.neighbourhood = FourCell;
    boardState.started = 1;
    boardState.stepPending = 1;
    boardState.birth.fill(1);
    boardState.survive.fill(1);
    ApplyStartupDefaults();
    QCOMPARE(boardState.neighbourhood, EightCell);
    QCOMPARE(int(boardState.started), 0);
    QCOMPARE(int(boardState.stepPending), 0);
    QCOMPARE(boardState.birth, (RuleTable{0, 0, 0, 1, 0, 0, 0, 0, 0}));
    QCOMPARE(boardState.survive, (RuleTable{0, 0, 1, 1, 0, 0, 0, 0, 0}));
}

QTEST_APPLESS_MAIN(TestBoardState)
#include "tst_boardstate.moc"
