#include "engine/series.h"
#include "engine/step.h"
#include "support/boardtext.h"

#include <QtTest>

#include <string>

namespace {

Statistics At(int steps, int alive, std::uint32_t births, std::uint32_t deaths)
{
    Statistics s{};
    s.steps = steps;
    s.alive = std::uint16_t(alive);
    s.births = static_cast<std::int32_t>(births);
    s.deaths = static_cast<std::int32_t>(deaths);
    return s;
}

std::string Rows(const PopulationSeries &series)
{
    const std::string csv = series.Csv();
    return csv.substr(csv.find('\n') + 1);
}

} // namespace

class TestSeries : public QObject {
    Q_OBJECT

private slots:
    void blinkerRun();
    void follow_data();
    void follow();
    void oldestDroppedPastCapacity();
    void clearForgetsEverything();
};

// The statistics of a real run, as the step counts them.
void TestSeries::blinkerRun()
{
    BoardState state{};
    ApplyStartupDefaults(state);
    state.current = GridFromRows({"xxx"}, 10, 10);
    CountCells(state);
    PopulationSeries series;
    QVERIFY(series.Follow(state.statistics));
    for (int i = 0; i < 3; ++i) {
        StepGeneration(state);
        QVERIFY(series.Follow(state.statistics));
    }
    QCOMPARE(series.Csv(), std::string("generation,alive,births,deaths,changes\n"
                                       "0,3,0,0,0\n"
                                       "1,3,2,2,4\n"
                                       "2,3,2,2,4\n"
                                       "3,3,2,2,4\n"));
}

// Statistics given one after another, and the rows they leave.
void TestSeries::follow_data()
{
    QTest::addColumn<QList<Statistics>>("given");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("lastChanged");
    const Statistics g0 = At(0, 5, 0, 0), g1 = At(1, 7, 4, 2), g2 = At(2, 6, 5, 4);
    QTest::newRow("run") << QList{g0, g1, g2} << "0,5,0,0,0\n1,7,4,2,6\n2,6,1,2,3\n" << true;
    QTest::newRow("cells drawn before the first generation")
        << QList{g0, At(0, 9, 0, 0), g1} << "0,9,0,0,0\n1,7,4,2,6\n" << true;
    QTest::newRow("cells drawn while paused")
        << QList{g0, g1, At(1, 8, 4, 2)} << "0,5,0,0,0\n1,8,4,2,6\n" << true;
    QTest::newRow("the same again") << QList{g0, g1, g1} << "0,5,0,0,0\n1,7,4,2,6\n" << false;
    QTest::newRow("reset") << QList{g0, g1, g2, At(0, 3, 0, 0)} << "0,3,0,0,0\n" << true;
    QTest::newRow("step back, then on")
        << QList{g0, g1, g2, g1, At(2, 8, 9, 4)} << "0,5,0,0,0\n1,7,4,2,6\n2,8,5,2,7\n" << true;
    QTest::newRow("gap starts afresh") << QList{g0, g1, At(7, 4, 40, 30)} << "7,4,0,0,0\n" << true;
    QTest::newRow("undo to a later run") << QList{g0, At(57, 4, 40, 30), At(58, 6, 43, 31)}
                                         << "57,4,0,0,0\n58,6,3,1,4\n" << true;
    // The counters wrap modulo 2^32; the births and deaths of one
    // generation do not.
    QTest::newRow("counters wrap") << QList{At(0, 5, 0xFFFFFFFEu, 0xFFFFFFFFu), At(1, 6, 3, 2)}
                                   << "0,5,0,0,0\n1,6,5,3,8\n" << true;
    // The step counter too: generation 2^31 and on, not negative numbers.
    QTest::newRow("steps past 2^31") << QList{At(-2147483647 - 1, 5, 0, 0), At(-2147483647, 4, 0, 1)}
                                     << "2147483648,5,0,0,0\n2147483649,4,0,1,1\n" << true;
}

void TestSeries::follow()
{
    QFETCH(QList<Statistics>, given);
    QFETCH(QString, rows);
    QFETCH(bool, lastChanged);
    PopulationSeries series;
    bool changed = false;
    for (const Statistics &s : given)
        changed = series.Follow(s);
    QCOMPARE(QString::fromStdString(Rows(series)), rows);
    QCOMPARE(changed, lastChanged);
}

void TestSeries::oldestDroppedPastCapacity()
{
    PopulationSeries series;
    for (int g = 0; g <= 10004; ++g)
        series.Follow(At(g, g % 100, std::uint32_t(2 * g), std::uint32_t(g)));
    QCOMPARE(series.Size(), std::size_t(10000));
    QCOMPARE(series.At(0).generation, std::uint64_t(5));
    QCOMPARE(series.Newest().generation, std::uint64_t(10004));
    QCOMPARE(series.At(9999).alive, 4u);
    const std::string rows = Rows(series);
    QVERIFY(rows.starts_with("5,5,2,1,3\n6,6,2,1,3\n"));
    QVERIFY(rows.ends_with("10003,3,2,1,3\n10004,4,2,1,3\n"));
    // A step back within the ring, then on: the rows held stay in order.
    series.Follow(At(10000, 0, 20000, 10000));
    series.Follow(At(10001, 9, 20003, 10000));
    QCOMPARE(series.Size(), std::size_t(9997));
    QVERIFY(Rows(series).ends_with("9999,99,2,1,3\n10000,0,2,1,3\n10001,9,3,0,3\n"));
    // Back to a generation no longer held: afresh.
    series.Follow(At(0, 5, 0, 0));
    QCOMPARE(Rows(series), std::string("0,5,0,0,0\n"));
}

void TestSeries::clearForgetsEverything()
{
    PopulationSeries series;
    series.Follow(At(3, 5, 10, 10));
    series.Follow(At(4, 6, 12, 11));
    series.Clear();
    QVERIFY(series.Empty());
    QCOMPARE(series.Csv(), std::string("generation,alive,births,deaths,changes\n"));
    series.Follow(At(5, 2, 20, 20));
    QCOMPARE(Rows(series), std::string("5,2,0,0,0\n"));
}

QTEST_APPLESS_MAIN(TestSeries)
#include "tst_series.moc"
