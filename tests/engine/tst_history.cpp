#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "engine/history.h"
#include "engine/repeats.h"
#include "support/boardtext.h"
#include "support/referencestep.h"

#include <QtTest>

#include <vector>

namespace {

QString Describe(const Statistics &s)
{
    return QString::asprintf("total %d alive %d dead %d births %d deaths %d factor %.17g steps %d "
                             "changes %d",
                             s.total, s.alive, s.dead, s.births, s.deaths, s.factor, s.steps,
                             s.changes);
}

// Every board gets the same hash, so every candidate is compared cell by cell.
std::uint64_t OneHash(const BitBoard &)
{
    return 42;
}

// A board and statistics that stand for the number n.
BitBoard Numbered(int n)
{
    BitBoard board;
    board.Row(0)[0] = std::uint64_t(n);
    board.Row(59)[0] = RowMask;
    return board;
}

Statistics NumberedStatistics(int n)
{
    Statistics s{};
    s.steps = n;
    s.births = 3 * n;
    s.factor = n / 7.0;
    return s;
}

// Patterns run from (20, 20) on a 60 x 60 board, with the first generation
// that repeats an earlier one and the period from then on.
struct PeriodCase {
    const char *name;
    QString rows, birth, survive;
    int generations, period, found;
};

std::vector<PeriodCase> PeriodCases()
{
    const QString pulsar = "..xxx...xxx../............./x....x.x....x/x....x.x....x/"
                           "x....x.x....x/..xxx...xxx../............./..xxx...xxx../"
                           "x....x.x....x/x....x.x....x/x....x.x....x/............./"
                           "..xxx...xxx..";
    return {
        {"block", "xx/xx", "3", "23", 5, 1, 1},
        {"beehive", ".xx./x..x/.xx.", "3", "23", 5, 1, 1},
        {"L tromino, a block from generation 1", "xx/x.", "3", "23", 5, 1, 2},
        {"blinker", "xxx", "3", "23", 8, 2, 2},
        {"pulsar", pulsar, "3", "23", 10, 3, 3},
        {"figure eight", "xxx.../xxx.../xxx.../...xxx/...xxx/...xxx", "3", "23", 20, 8, 8},
        {"pentadecathlon", "..x....x../xx.xxxx.xx/..x....x..", "3", "23", 35, 15, 15},
        {"glider", ".x./..x/xxx", "3", "23", 120, 0, 0},
        {"empty board, birth on 0: full, empty, ...", "", "0", "", 6, 2, 2},
        {"empty board, Life", "", "3", "23", 3, 1, 1},
    };
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    void periods_data();
    void periods();
    void repeatSearch_data();
    void repeatSearch();
    void stepBackRestoresEarlierGenerations();
    void capacityForgetsOldest_data();
    void capacityForgetsOldest();
    void clearForgetsEverything();
    void limitFollowsTheBudget_data();
    void limitFollowsTheBudget();
};

void TestHistory::periods_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::addColumn<int>("generations");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("found"); // the first generation that repeats an earlier one
    QTest::addColumn<QString>("recording"); // "copied", "one hash for all" or "written by the step"

    for (const PeriodCase &c : PeriodCases())
        for (const char *recording : {"copied", "one hash for all", "written by the step"})
            QTest::addRow("%s, %s", c.name, recording)
                << c.rows << c.birth << c.survive << c.generations << c.period << c.found << QString(recording);
}

// Runs a pattern from (20, 20) and records the start board and every
// generation: nothing repeats before `found`, and from then on the board
// repeats the one `period` generations earlier. Boards are copied in, or
// written in by the step with the hash it gives.
void TestHistory::periods()
{
    QFETCH(QString, rows);
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    QFETCH(int, generations);
    QFETCH(int, period);
    QFETCH(int, found);
    QFETCH(QString, recording);

    GenerationHistory history(recording == "one hash for all" ? OneHash : GenerationHistory::Hash);
    const BitStepper stepper(TableOfCounts(birth), TableOfCounts(survive), EightCell);
    BitBoard board = ToBits(GridFromText(rows, 20, 20));
    QCOMPARE(history.Record(board, Statistics{}), 0);
    QCOMPARE(history.Period(), 0);
    for (int generation = 1; generation <= generations; ++generation) {
        int recorded = 0;
        if (recording == "written by the step") {
            std::uint64_t hash = 0;
            stepper.Step(board, hash, history.NextBoard());
            recorded = history.RecordWritten(Statistics{}, hash);
        } else {
            stepper.Step(board);
            recorded = history.Record(board, Statistics{});
        }
        const int expected = period != 0 && generation >= found ? period : 0;
        QCOMPARE(recorded, expected);
        QCOMPARE(history.Period(), expected);
    }
}

void TestHistory::repeatSearch_data()
{
    QTest::addColumn<int>("side");           // 0: the 60 x 60 bounded board; else a square torus
    QTest::addColumn<QString>("rows");       // from (20, 20) on the bounded board, (0, 0) on a torus
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::addColumn<int>("limit");          // 0: as far back as the history looks
    QTest::addColumn<int>("spacing");
    QTest::addColumn<bool>("oneHash");       // every board given the same hash
    QTest::addColumn<int>("generations");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("found");

    struct Keeping {
        const char *name;
        int spacing;
        bool oneHash;
    };
    const Keeping keepings[] = {
        {"every board kept", 1, false}, {"every 4th kept", 4, false}, {"every 4th kept, one hash for all", 4, true}};
    for (const PeriodCase &c : PeriodCases())
        for (const Keeping &k : keepings)
            QTest::addRow("%s, %s", c.name, k.name) << 0 << c.rows << c.birth << c.survive << 0 << k.spacing
                                                    << k.oneHash << c.generations << c.period << c.found;
    // A glider crossing a torus, and an L tromino that becomes a block at
    // generation 1 out of its way: the board of generation 1 comes back
    // when the glider is back where it was, 4 x side generations later.
    const QString gliderAndTromino = ".x......xx/..x......x/xxx";
    QTest::newRow("15 x 15 torus, every 8th kept") << 15 << gliderAndTromino << "3" << "23" << 64 << 8 << false << 70
                                                   << 60 << 61;
    QTest::newRow("15 x 15 torus, every 8th kept, one hash for all")
        << 15 << gliderAndTromino << "3" << "23" << 64 << 8 << true << 70 << 60 << 61;
    QTest::newRow("16 x 16 torus, the period farther back than the search looks")
        << 16 << gliderAndTromino << "3" << "23" << 64 << 8 << true << 140 << 0 << 0;
    QTest::newRow("16 x 16 torus, looking twice as far") << 16 << gliderAndTromino << "3" << "23" << 128 << 16
                                                         << false << 70 << 64 << 65;
}

// The search that keeps every board's hash but only some boards whole finds
// what the history finds: nothing before `found`, then `period` on every
// generation. Boards between the kept ones are rebuilt to be compared, and
// boards that only share a hash never count as the same.
void TestHistory::repeatSearch()
{
    QFETCH(int, side);
    QFETCH(QString, rows);
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    QFETCH(int, limit);
    QFETCH(int, spacing);
    QFETCH(bool, oneHash);
    QFETCH(int, generations);
    QFETCH(int, period);
    QFETCH(int, found);

    BitBoard board = side == 0 ? ToBits(GridFromText(rows, 20, 20)) : BitBoard(side, side);
    if (side != 0) {
        const QStringList lines = rows.split('/');
        for (int y = 0; y < lines.size(); ++y)
            for (int x = 0; x < lines[y].size(); ++x)
                board.Set(x, y, lines[y][x] == 'x');
    }
    const BitStepper stepper(TableOfCounts(birth), TableOfCounts(survive), EightCell, side != 0);
    RepeatSearch search(stepper, board.Width(), board.Height(), limit, spacing);
    QCOMPARE(search.Spacing(), spacing);
    QCOMPARE(search.Limit(), limit != 0 ? limit : GenerationHistory::Capacity);
    QCOMPARE(search.Record(board, oneHash ? 42 : HashOf(board)), 0);
    for (int generation = 1; generation <= generations; ++generation) {
        std::uint64_t hash = 0;
        stepper.Step(board, hash);
        const int expected = period != 0 && generation >= found ? period : 0;
        QCOMPARE(search.Record(board, oneHash ? 42 : hash), expected);
    }
}

// Steps back through a pulsar's run, part of the way, forward again, and back
// to the start; boards recorded after a step back replace the ones stepped
// back from.
void TestHistory::stepBackRestoresEarlierGenerations()
{
    BoardState state{};
    state.birth = TableOfCounts("3");
    state.survive = TableOfCounts("23");
    state.current = GridFromText("..xxx...xxx../............./x....x.x....x/x....x.x....x/"
                          "x....x.x....x/..xxx...xxx../............./..xxx...xxx../"
                          "x....x.x....x/x....x.x....x/x....x.x....x/............./"
                          "..xxx...xxx..",
                          5, 40);
    state.statistics.alive = 48;
    state.statistics.dead = 3552;
    state.statistics.total = 3600;

    std::vector<Grid> boards;
    std::vector<Statistics> statistics;
    GenerationHistory history;
    for (int generation = 0; generation <= 10; ++generation) {
        if (generation > 0)
            ReferenceStep(state);
        boards.push_back(state.current);
        statistics.push_back(state.statistics);
        history.Record(state.current, state.statistics);
    }
    QCOMPARE(history.Period(), 3);
    QCOMPARE(history.Size(), 11);

    auto stepBackTo = [&](int generation) {
        Grid board;
        Statistics s;
        QVERIFY(history.CanStepBack());
        QVERIFY(history.StepBack(board, s));
        QCOMPARE(board, boards[generation]);
        QCOMPARE(Describe(s), Describe(statistics[generation]));
        QCOMPARE(history.Period(), generation >= 3 ? 3 : 0);
        QCOMPARE(history.Size(), generation + 1);
    };
    for (int generation = 9; generation >= 5; --generation) {
        stepBackTo(generation);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(history.Record(boards[6], statistics[6]), 3);
    for (int generation = 5; generation >= 0; --generation) {
        stepBackTo(generation);
        if (QTest::currentTestFailed())
            return;
    }

    QVERIFY(!history.CanStepBack());
    Grid untouched = boards[7];
    Statistics kept = statistics[7];
    QVERIFY(!history.StepBack(untouched, kept));
    QCOMPARE(untouched, boards[7]);
    QCOMPARE(Describe(kept), Describe(statistics[7]));
    QCOMPARE(history.Size(), 1);

    // Generation 4 was the same board as generation 1, but it is forgotten.
    QCOMPARE(history.Record(boards[1], statistics[1]), 0);
    QCOMPARE(history.Record(boards[2], statistics[2]), 0);
    QCOMPARE(history.Record(boards[3], statistics[3]), 3);
}

void TestHistory::capacityForgetsOldest_data()
{
    QTest::addColumn<bool>("oneHash");
    QTest::newRow("board hash") << false;
    QTest::newRow("one hash for all") << true;
}

// Boards 0..4095 fill the history; board 0 again is not found, as it is
// forgotten to make room, while board 2 again is found 4095 records back.
void TestHistory::capacityForgetsOldest()
{
    QFETCH(bool, oneHash);
    GenerationHistory history(oneHash ? OneHash : GenerationHistory::Hash);
    for (int n = 0; n < 4096; ++n) {
        if (history.Record(Numbered(n), NumberedStatistics(n)) != 0)
            QFAIL(qPrintable(QString("board %1 found again").arg(n)));
    }
    QCOMPARE(history.Size(), 4096);
    QCOMPARE(history.Record(Numbered(0), NumberedStatistics(5000)), 0);
    QCOMPARE(history.Record(Numbered(2), NumberedStatistics(5002)), 4095);
    QCOMPARE(history.Size(), 4096);

    // Now remembered: boards 2..4095, 0, 2. Back to the first board 2.
    BitBoard board;
    Statistics s;
    QVERIFY(history.StepBack(board, s));
    QCOMPARE(board, Numbered(0));
    QCOMPARE(Describe(s), Describe(NumberedStatistics(5000)));
    for (int n = 4095; n >= 2; --n) {
        if (!history.StepBack(board, s) || board != Numbered(n)
            || Describe(s) != Describe(NumberedStatistics(n)))
            QFAIL(qPrintable(QString("no step back to board %1").arg(n)));
    }
    QVERIFY(!history.CanStepBack());
    QCOMPARE(history.Size(), 1);
    QCOMPARE(history.Record(Numbered(3), NumberedStatistics(3)), 0);
    QCOMPARE(history.Record(Numbered(2), NumberedStatistics(2)), 2);
}

void TestHistory::clearForgetsEverything()
{
    const BitBoard across = ToBits(GridFromText("xxx", 10, 10));
    const BitBoard down = ToBits(GridFromText("x/x/x", 11, 9));
    GenerationHistory history;
    history.Record(across, {});
    history.Record(down, {});
    QCOMPARE(history.Record(across, {}), 2);

    history.Clear();
    QCOMPARE(history.Size(), 0);
    QCOMPARE(history.Period(), 0);
    QVERIFY(!history.CanStepBack());
    QCOMPARE(history.Record(down, {}), 0);
    QCOMPARE(history.Record(across, {}), 0);
    QCOMPARE(history.Record(down, {}), 2);
}

void TestHistory::limitFollowsTheBudget_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("spacing"); // of the boards the search for repeats keeps whole
    QTest::newRow("60 x 60: all 4096") << 60 << 60 << 4096 << 1;
    QTest::newRow("1000 x 3: all 4096") << 1000 << 3 << 4096 << 1;
    QTest::newRow("1024 x 1024: 512") << 1024 << 1024 << 512 << 32;
    QTest::newRow("4000 x 1000: 128 (a power of two)") << 4000 << 1000 << 128 << 32;
    QTest::newRow("4096 x 4096: 32") << 4096 << 4096 << 32 << 32;
}

// Boards larger than 60 x 60 keep as many generations as 64 MiB hold, and
// recording one more forgets the oldest. The search for repeats looks as
// far back, keeping whole boards within its budget.
void TestHistory::limitFollowsTheBudget()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, limit);
    QFETCH(int, spacing);
    GenerationHistory history(width, height);
    QCOMPARE(history.Limit(), limit);
    QVERIFY(history.MemoryBytes() <= GenerationHistory::MemoryBudget + (std::size_t{1} << 20));
    const BitStepper stepper(TableOfCounts("3"), TableOfCounts("23"), EightCell);
    const RepeatSearch search(stepper, width, height);
    QCOMPARE(search.Limit(), limit);
    QCOMPARE(search.Spacing(), spacing);
    if (limit > 512)
        return;
    // Boards told apart by a row of live cells: 0 .. limit - 1 fill it;
    // board 0 again is not found, as it is forgotten to make room, while
    // board 2 again is found limit - 1 records back.
    const auto board = [&](int n) {
        BitBoard bits(width, height);
        for (int x = 0; x < 12; ++x)
            bits.Set(x, 0, (n >> x) & 1);
        return bits;
    };
    for (int n = 0; n < limit; ++n)
        QCOMPARE(history.Record(board(n), Statistics{}), 0);
    QCOMPARE(history.Size(), limit);
    QCOMPARE(history.Record(board(0), Statistics{}), 0);
    QCOMPARE(history.Record(board(2), Statistics{}), limit - 1);
    QCOMPARE(history.Size(), limit);
}

QTEST_APPLESS_MAIN(TestHistory)
#include "tst_history.moc"
