#include "engine/boardstate.h"
#include "engine/presets.h"

#include "support/boardtext.h"

#include <QtTest>

class TestPresets : public QObject {
    Q_OBJECT

    BoardState state{};

private slots:
    // Every test starts from a fresh board state.
    void init()
    {
        state = BoardState{};
    }
    void applyPreset_data();
    void applyPreset();
    void badIndexChangesNothing_data();
    void badIndexChangesNothing();
    void selectNeighbourhood();
};

void TestPresets::applyPreset_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("survive");
    QTest::addColumn<QString>("birth");
    QTest::newRow("0") << 0 << "Game of life [23/3]" << "001100000" << "000100000";
    QTest::newRow("1") << 1 << "Labirynth [12345/3]" << "011111000" << "000100000";
    QTest::newRow("2") << 2 << "Cities and walls [2345/45678]" << "001111000" << "000011111";
    QTest::newRow("3") << 3 << "Replicator [1357/1357]" << "010101010" << "010101010";
    QTest::newRow("4") << 4 << "Seeds [/2]" << "000000000" << "001000000";
    QTest::newRow("5") << 5 << "Tableclothes [/234]" << "000000000" << "001110000";
    QTest::newRow("6") << 6 << "Pyramides (by Pelmar) [12345/12]" << "011111000" << "011000000";
    QTest::newRow("7") << 7 << "Growth [1/1]" << "010000000" << "010000000";
}

void TestPresets::applyPreset()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, survive);
    QFETCH(QString, birth);
    QCOMPARE(QString::fromUtf8(PresetTable[index].caption.data(), PresetTable[index].caption.size()),
             caption);
    // Every entry is rewritten, whatever the tables held before.
    for (const int fill : {0, 1}) {
        state.birth.fill(fill);
        state.survive.fill(fill);
        state.neighbourhood = FourCell;
        ApplyPreset(state, index);
        QCOMPARE(TableText(state.survive), survive);
        QCOMPARE(TableText(state.birth), birth);
        QCOMPARE(state.neighbourhood, FourCell);
    }
}

void TestPresets::badIndexChangesNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("custom entry") << CustomIndex;
    QTest::newRow("minus one") << -1;
    QTest::newRow("large") << 1000;
}

void TestPresets::badIndexChangesNothing()
{
    QFETCH(int, index);
    state.birth = {1, 0, 1, 0, 1, 0, 1, 0, 1};
    state.survive = {0, 1, 0, 1, 0, 1, 0, 1, 0};
    ApplyPreset(state, index);
    QCOMPARE(TableText(state.birth), QString("101010101"));
    QCOMPARE(TableText(state.survive), QString("010101010"));
}

void TestPresets::selectNeighbourhood()
{
    QCOMPARE(NeighbourhoodList[0], std::string_view("Moore's"));
    QCOMPARE(NeighbourhoodList[1], std::string_view("von Neumann's"));
    ApplyPreset(state, 3);
    const RuleTable birth = state.birth;
    SelectNeighbourhood(state, 1);
    QCOMPARE(state.neighbourhood, FourCell);
    SelectNeighbourhood(state, 2);
    SelectNeighbourhood(state, -1);
    QCOMPARE(state.neighbourhood, FourCell);
    SelectNeighbourhood(state, 0);
    QCOMPARE(state.neighbourhood, EightCell);
    QCOMPARE(state.birth, birth);
}

QTEST_APPLESS_MAIN(TestPresets)
#include "tst_presets.moc"
