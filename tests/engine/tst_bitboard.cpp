#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "engine/random.h"
#include "support/boardtext.h"
#include "support/referencestep.h"

#include <QtTest>

#include <algorithm>

namespace {

// Every cell `background`, except the cells listed as "x,y x,y ...".
Grid Board(int background, const QString &cells)
{
    Grid grid;
    grid.fill(static_cast<std::uint8_t>(background));
    for (const QString &cell : cells.split(' ', Qt::SkipEmptyParts)) {
        const QStringList xy = cell.split(',');
        grid[CellIndex(xy[0].toInt(), xy[1].toInt())] = background ? 0 : 1;
    }
    return grid;
}

} // namespace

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
};

void TestBitBoard::bitOfCell_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("top left") << 0 << 0;
    QTest::newRow("top right") << 59 << 0;
    QTest::newRow("bottom left") << 0 << 59;
    QTest::newRow("inside") << 17 << 42;
}

void TestBitBoard::bitOfCell()
{
    QFETCH(int, x);
    QFETCH(int, y);
    Grid grid{};
    grid[CellIndex(x, y)] = 1;
    BitBoard expected;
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
    for (std::uint64_t row : bits.Words())
        QCOMPARE(row & ~RowMask, std::uint64_t{0});

    Grid full;
    full.fill(1);
    BitBoard allAlive;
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

    const int eight = EightCell;
    const int four = FourCell;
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
    QTest::newRow("birth on 0 around one cell, four")
        << four << "0" << "" << 0 << "30,30" << 1 << "30,30 29,30 31,30 30,29 30,31" << 3595 << 1;
    QTest::newRow("birth on 0 and 1 beside a pair, eight")
        << eight << "01" << "" << 0 << "0,0 1,0" << 1 << "0,0 1,0 0,1 1,1" << 3596 << 2;
    QTest::newRow("birth on 8 only where all eight live")
        << eight << "8" << "012345678" << 1 << "30,30 0,0" << 1 << "0,0" << 1 << 0;
    const QString square = "10,10 11,10 12,10 10,11 11,11 12,11 10,12 11,12 12,12";
    QTest::newRow("death on 8 only")
        << eight << "" << "01234567" << 0 << square << 0
        << "10,10 11,10 12,10 10,11 12,11 10,12 11,12 12,12" << 0 << 1;
    QTest::newRow("survival on 8 only") << eight << "" << "8" << 0 << square << 0 << "11,11" << 0 << 8;
}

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
    RandomSource random(std::uint64_t(mode * 1000 + density));
    BoardState expected{};
    expected.neighbourhood = Neighbourhood(mode);
    for (int trial = 0; trial < 60; ++trial) {
        for (auto &cell : expected.current)
            cell = random.Below(100) < std::uint32_t(density) ? 1 : 0;
        // Entries other than 0 and 1 now and then: such a birth entry gives
        // no birth, such a survival entry keeps the cell.
        const std::uint32_t values = trial % 4 == 3 ? 3 : 2;
        for (int n = 0; n < 9; ++n) {
            expected.birth[n] = static_cast<std::uint8_t>(random.Below(values));
            expected.survive[n] = static_cast<std::uint8_t>(random.Below(values));
        }
        const BitStepper stepper(expected.birth, expected.survive, expected.neighbourhood);
        BitBoard bits = ToBits(expected.current);
        for (int generation = 0; generation < 4; ++generation) {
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

QTEST_APPLESS_MAIN(TestBitBoard)
#include "tst_bitboard.moc"
