#include "engine/boardstate.h"
#include "engine/random.h"
#include "engine/step.h"
#include "support/boardtext.h"
#include "support/referencestep.h"

#include <QtTest>

#include <climits>

class TestStep : public QObject {
    Q_OBJECT

    BoardState state{};

private slots:
    void init();
    void blinker();
    void countNeighbours_data();
    void countNeighbours();
    void oneNeighbour_data();
    void oneNeighbour();
    void birthOnZeroFillsEmptyBoard();
    void stillBoardStillCountsStep();
    void factorStaysZeroWithoutDeaths();
    void countersWrap();
    void matchesPlainStep_data();
    void matchesPlainStep();
};

// Every test starts from a fresh state with the start-up rule.
void TestStep::init()
{
    state = BoardState{};
    ApplyStartupDefaults(state);
}

void TestStep::blinker()
{
    state.current = GridFromRows({"xxx"}, 10, 10);
    StepGeneration(state);
    QCOMPARE(RowsOf(state.current, 10, 9, 3, 3), std::string(".x./.x./.x."));
    QCOMPARE(LiveCells(state.current), 3);
    const Statistics &s = state.statistics;
    QCOMPARE(s.births, 2);
    QCOMPARE(s.deaths, 2);
    QCOMPARE(s.changes, 4);
    QCOMPARE(s.alive, 3);
    QCOMPARE(s.dead, 3597);
    QCOMPARE(s.total, 3600);
    QCOMPARE(s.factor, 1.0);
    QCOMPARE(s.steps, 1);
}

void TestStep::countNeighbours_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expected");
    // On a full board.
    QTest::newRow("corner, eight") << int(EightCell) << 0 << 0 << 3;
    QTest::newRow("corner, four") << int(FourCell) << 0 << 0 << 2;
    QTest::newRow("middle, eight") << int(EightCell) << 30 << 30 << 8;
    QTest::newRow("middle, four") << int(FourCell) << 30 << 30 << 4;
    QTest::newRow("edge, eight") << int(EightCell) << 59 << 20 << 5;
    QTest::newRow("just right of board, eight") << int(EightCell) << 60 << 5 << 3;
    QTest::newRow("just right of board, four") << int(FourCell) << 60 << 5 << 1;
    QTest::newRow("beyond corner, eight") << int(EightCell) << -1 << -1 << 1;
    QTest::newRow("far off") << int(EightCell) << -5 << 70 << 0;
}

void TestStep::countNeighbours()
{
    QFETCH(int, mode);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, expected);
    state.current.fill(1);
    state.neighbourhood = Neighbourhood(mode);
    QCOMPARE(int(CountNeighbours(state, x, y)), expected);
}

// One live cell and the cell it is counted for: on a full board a neighbour
// read twice or read from the wrong place sums the same, here it shows.
void TestStep::oneNeighbour_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("liveX");
    QTest::addColumn<int>("liveY");
    QTest::addColumn<int>("eight");
    QTest::addColumn<int>("four");
    auto row = [](const char *where, int x, int y, int liveX, int liveY, int eight, int four) {
        QTest::addRow("%s: (%d,%d), live (%d,%d)", where, x, y, liveX, liveY)
            << x << y << liveX << liveY << eight << four;
    };
    row("north", 30, 30, 30, 29, 1, 1);
    row("north-east", 30, 30, 31, 29, 1, 0);
    row("east", 30, 30, 31, 30, 1, 1);
    row("south-east", 30, 30, 31, 31, 1, 0);
    row("south", 30, 30, 30, 31, 1, 1);
    row("south-west", 30, 30, 29, 31, 1, 0);
    row("west", 30, 30, 29, 30, 1, 1);
    row("north-west", 30, 30, 29, 29, 1, 0);
    row("the cell itself", 30, 30, 30, 30, 0, 0);
    row("two columns away", 30, 30, 32, 30, 0, 0);
    row("two rows away", 30, 30, 30, 28, 0, 0);

    row("top left corner, east", 0, 0, 1, 0, 1, 1);
    row("top left corner, south", 0, 0, 0, 1, 1, 1);
    row("top left corner, south-east", 0, 0, 1, 1, 1, 0);
    row("top left corner, no wrap left", 0, 0, 59, 0, 0, 0);
    row("top left corner, no wrap up", 0, 0, 0, 59, 0, 0);
    row("top left corner, no wrap diagonally", 0, 0, 59, 59, 0, 0);
    row("bottom right corner, west", 59, 59, 58, 59, 1, 1);
    row("bottom right corner, north", 59, 59, 59, 58, 1, 1);
    row("bottom right corner, north-west", 59, 59, 58, 58, 1, 0);
    row("bottom right corner, no wrap", 59, 59, 0, 0, 0, 0);
    row("top right corner, south-west", 59, 0, 58, 1, 1, 0);
    row("top right corner, no wrap right", 59, 0, 0, 0, 0, 0);
    row("bottom left corner, north-east", 0, 59, 1, 58, 1, 0);
    row("bottom left corner, no wrap down", 0, 59, 0, 0, 0, 0);
    // Cells are stored column by column: one past the bottom of a column
    // is the top of the next one.
    row("bottom edge, south-east wraps to next column", 30, 59, 31, 0, 0, 0);
    row("bottom edge, east", 30, 59, 31, 59, 1, 1);
    row("top edge, north-west wraps to previous column", 30, 0, 29, 59, 0, 0);
    row("top edge, south-west", 30, 0, 29, 1, 1, 0);
    row("left edge, no wrap", 0, 30, 59, 30, 0, 0);
    row("right edge, no wrap", 59, 30, 0, 30, 0, 0);
    row("right edge, south-west", 59, 30, 58, 31, 1, 0);

    row("off the board, left of an edge cell", -1, 30, 0, 30, 1, 1);
    row("off the board, left, diagonal", -1, 30, 0, 31, 1, 0);
    row("off the board, above", 30, -1, 30, 0, 1, 1);
    row("off the board, below", 30, 60, 30, 59, 1, 1);
    row("off the board, right, diagonal", 60, 30, 59, 29, 1, 0);
    row("off the board, beyond a corner", -1, -1, 0, 0, 1, 0);
    row("off the board, beyond the far corner", 60, 60, 59, 59, 1, 0);
    row("off the board, two away", -2, 30, 0, 30, 0, 0);
}

void TestStep::oneNeighbour()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, liveX);
    QFETCH(int, liveY);
    QFETCH(int, eight);
    QFETCH(int, four);
    state.current.fill(0);
    state.current[CellIndex(liveX, liveY)] = 1;
    state.neighbourhood = EightCell;
    QCOMPARE(int(CountNeighbours(state, x, y)), eight);
    state.neighbourhood = FourCell;
    QCOMPARE(int(CountNeighbours(state, x, y)), four);
}

void TestStep::birthOnZeroFillsEmptyBoard()
{
    state.birth = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    StepGeneration(state);
    QCOMPARE(LiveCells(state.current), CellCount);
    QCOMPARE(state.statistics.births, 3600);
    QCOMPARE(state.statistics.changes, 3600);
    QCOMPARE(state.statistics.alive, 3600);
    QCOMPARE(state.statistics.dead, 0);
}

void TestStep::stillBoardStillCountsStep()
{
    state.current = GridFromRows({"xx", "xx"}, 20, 20);
    state.statistics.births = 3;
    state.statistics.deaths = 2;
    state.statistics.steps = 7;
    StepGeneration(state);
    QCOMPARE(RowsOf(state.current, 20, 20, 2, 2), std::string("xx/xx"));
    QCOMPARE(state.statistics.changes, 0);
    QCOMPARE(state.statistics.steps, 8);
    QCOMPARE(state.statistics.factor, 1.5);
}

void TestStep::factorStaysZeroWithoutDeaths()
{
    state.current = GridFromRows({"x"}, 30, 30);
    state.birth = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    state.survive.fill(1);
    StepGeneration(state);
    StepGeneration(state);
    QVERIFY(state.statistics.births > 0);
    QCOMPARE(state.statistics.deaths, 0);
    QCOMPARE(state.statistics.factor, 0.0);
}

void TestStep::countersWrap()
{
    state.current = GridFromRows({"xxx"}, 10, 10);
    state.statistics.births = INT_MAX;
    state.statistics.deaths = INT_MAX - 1;
    state.statistics.steps = INT_MAX;
    StepGeneration(state);
    const Statistics &s = state.statistics;
    QCOMPARE(s.births, INT_MIN + 1);
    QCOMPARE(s.deaths, INT_MIN);
    QCOMPARE(s.steps, INT_MIN);
    QCOMPARE(s.factor, 0.0); // deaths is negative now
}

void TestStep::matchesPlainStep_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("density");
    QTest::addColumn<bool>("anyByte"); // table entries other than 0 and 1 too
    for (int mode : {int(EightCell), int(FourCell)})
        for (int density : {5, 30, 50, 80, 100})
            QTest::addRow("%s, %d%%", mode == EightCell ? "eight" : "four", density) << mode << density << false;
    // A birth needs an entry of exactly 1; any entry other than 0 keeps a
    // cell alive.
    for (int mode : {int(EightCell), int(FourCell)})
        QTest::addRow("%s, 50%%, entries 0, 1, 2 and 255", mode == EightCell ? "eight" : "four")
            << mode << 50 << true;
}

void TestStep::matchesPlainStep()
{
    QFETCH(int, mode);
    QFETCH(int, density);
    QFETCH(bool, anyByte);
    RandomSource random(std::uint64_t(mode * 1000 + density + (anyByte ? 7 : 0)));
    state.neighbourhood = Neighbourhood(mode);
    const std::uint8_t entries[] = {0, 1, 2, 255};
    for (int trial = 0; trial < 20; ++trial) {
        for (auto &cell : state.current)
            cell = random.Below(100) < std::uint32_t(density) ? 1 : 0;
        for (int n = 0; n < 9; ++n) {
            state.birth[n] = entries[random.Below(anyByte ? 4 : 2)];
            state.survive[n] = entries[random.Below(anyByte ? 4 : 2)];
        }
        for (int generation = 0; generation < 5; ++generation) {
            BoardState expected = state;
            ReferenceStep(expected);
            StepGeneration(state);
            QCOMPARE(state.current, expected.current);
            const Statistics &s = state.statistics;
            const Statistics &e = expected.statistics;
            QCOMPARE(s.total, e.total);
            QCOMPARE(s.alive, e.alive);
            QCOMPARE(s.dead, e.dead);
            QCOMPARE(s.births, e.births);
            QCOMPARE(s.deaths, e.deaths);
            QCOMPARE(s.factor, e.factor);
            QCOMPARE(s.steps, e.steps);
            QCOMPARE(s.changes, e.changes);
        }
    }
}

QTEST_APPLESS_MAIN(TestStep)
#include "tst_step.moc"
