#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "engine/choices.h"
#include "engine/isotropic.h"
#include "support/bgollycells.h"
#include "engine/random.h"
#include "support/referencestep.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <bit>
#include <climits>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The neighbours drawn in a picture of DrawnShapes' form, as ShapeOf takes
// them: the eight squares around the centre read row by row.
std::uint8_t NeighboursOf(const std::string &picture)
{
    std::uint8_t neighbours = 0;
    int bit = 0;
    for (int place : {0, 1, 2, 4, 6, 8, 9, 10})
        neighbours = std::uint8_t(neighbours | (picture[std::size_t(place)] == 'x') << bit++);
    return neighbours;
}

// A half of a rule in Hensel's letters, such as "2-a" or "2ce3" (no 'B' or
// 'S'): each count, then the letters it is taken for, or a '-' and the
// letters it is not; a count alone is taken for every letter.
ShapeSet Shapes(const QString &text)
{
    ShapeSet shapes{};
    for (int i = 0; i < text.size();) {
        const int count = text[i++].digitValue();
        const bool except = i < text.size() && text[i] == '-';
        i += except;
        std::uint16_t letters = 0;
        for (; i < text.size() && text[i].isLetter(); ++i)
            letters |= std::uint16_t(1u << ShapeLetters[count].find(char(text[i].toLatin1())));
        const std::uint16_t all = std::uint16_t((1u << std::max<std::size_t>(ShapeLetters[count].size(), 1)) - 1);
        shapes[std::size_t(count)] = letters == 0 ? all : except ? all & ~letters : letters;
    }
    return shapes;
}

// A random isotropic rule: each arrangement taken for births and for
// survivals with even odds.
std::pair<ShapeSet, ShapeSet> RandomRule(RandomSource &random)
{
    ShapeSet birth{}, survive{};
    for (std::size_t n = 0; n < 9; ++n) {
        const std::uint32_t letters = std::uint32_t(std::max<std::size_t>(ShapeLetters[n].size(), 1));
        birth[n] = std::uint16_t(random.Next() & ((1u << letters) - 1));
        survive[n] = std::uint16_t(random.Next() & ((1u << letters) - 1));
    }
    return {birth, survive};
}

Grid RandomGrid(int width, int height, std::uint32_t percent, RandomSource &random)
{
    Grid grid(width, height);
    for (auto &cell : grid)
        cell = random.Below(100) < percent ? 1 : 0;
    return grid;
}


} // namespace

class TestIsotropic : public QObject {
    Q_OBJECT

private slots:
    void shapeInEveryPosition_data();
    void shapeInEveryPosition();
    void oppositeShapes_data();
    void oppositeShapes();
    void tableOfRule_data();
    void tableOfRule();
    void totalisticTable_data();
    void totalisticTable();
    void choicesGiveTheTable();
    void stepMatchesPlainStep_data();
    void stepMatchesPlainStep();
    void threadsMatchOneThread_data();
    void threadsMatchOneThread();
    void countRulesAsTables_data();
    void countRulesAsTables();
    void matchesBgolly_data();
    void matchesBgolly();
};

void TestIsotropic::shapeInEveryPosition_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("picture");
    for (const DrawnShape &drawn : DrawnShapes)
        QTest::addRow("%d%c %s", drawn.count, drawn.letter, drawn.picture)
            << drawn.count << QChar(drawn.letter) << QString(drawn.picture);
}

// Each drawing turned and mirrored into all eight positions has the
// drawing's count and letter.
void TestIsotropic::shapeInEveryPosition()
{
    QFETCH(int, count);
    QFETCH(QChar, letter);
    QFETCH(QString, picture);
    const int index = letter == ' ' ? 0 : int(ShapeLetters[count].find(char(letter.toLatin1())));
    QVERIFY(index >= 0);
    std::string turned = picture.toStdString();
    for (int turn = 0; turn < 4; ++turn) {
        for (const std::string &position : {turned, MirroredPicture(turned)})
            QVERIFY2((ShapeOf(NeighboursOf(position)) == Shape{count, index}), position.c_str());
        turned = TurnedPicture(turned);
    }
}

void TestIsotropic::oppositeShapes_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("picture");
    for (const DrawnShape &drawn : DrawnShapes)
        if (drawn.count != 4)
            QTest::addRow("%d%c %s", drawn.count, drawn.letter, drawn.picture)
                << drawn.count << QChar(drawn.letter) << QString(drawn.picture);
}

// Apart from the fours, the arrangement where exactly the other neighbours
// live has the same letter: 5c is 3c's opposite, 7e 1e's, 8 0's.
void TestIsotropic::oppositeShapes()
{
    QFETCH(int, count);
    QFETCH(QChar, letter);
    QFETCH(QString, picture);
    const int index = letter == ' ' ? 0 : int(ShapeLetters[count].find(char(letter.toLatin1())));
    const std::uint8_t neighbours = NeighboursOf(picture.toStdString());
    QCOMPARE(ShapeOf(std::uint8_t(~neighbours)), (Shape{8 - count, index}));
}

void TestIsotropic::tableOfRule_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::newRow("B3/S23") << "3" << "23";
    QTest::newRow("B2-a/S12") << "2-a" << "12";
    QTest::newRow("B3/S2-i34q") << "3" << "2-i34q";
    QTest::newRow("B2ce3ai4z5y6k7e/S1c2n3qr4tw5-j6i7c8") << "2ce3ai4z5y6k7e" << "1c2n3qr4tw5-j6i7c8";
    QTest::newRow("B0/S012345678") << "0" << "012345678";
}

// Every entry of the table against the drawings: the next state of a dead
// and of a live cell for each arrangement of its neighbours.
void TestIsotropic::tableOfRule()
{
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    const ShapeSet born = Shapes(birth);
    const ShapeSet stays = Shapes(survive);
    const NeighbourhoodTable table = TableOf(born, stays);
    for (int neighbours = 0; neighbours < 256; ++neighbours) {
        std::string picture = ".../.o./...";
        int bit = 0;
        for (int place : {0, 1, 2, 4, 6, 8, 9, 10})
            if (neighbours >> bit++ & 1)
                picture[std::size_t(place)] = 'x';
        const auto [count, letter] = ShapesByPicture().at(picture);
        const std::size_t index = letter == ' ' ? 0 : ShapeLetters[count].find(letter);
        QCOMPARE(table[std::size_t(neighbours)], bool(born[std::size_t(count)] >> index & 1));
        QCOMPARE(table[std::size_t(256 + neighbours)], bool(stays[std::size_t(count)] >> index & 1));
    }
}

void TestIsotropic::totalisticTable_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::newRow("B3/S23") << "3" << "23";
    QTest::newRow("B0/S8") << "0" << "8";
    QTest::newRow("B1357/S02468") << "1357" << "02468";
}

// A totalistic rule's table depends on the number of live neighbours
// alone.
void TestIsotropic::totalisticTable()
{
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    RuleTable born{}, stays{};
    for (QChar n : birth)
        born[std::size_t(n.digitValue())] = 1;
    for (QChar n : survive)
        stays[std::size_t(n.digitValue())] = 1;
    const NeighbourhoodTable table = TableOf(ShapesOfCounts(born), ShapesOfCounts(stays));
    for (int neighbours = 0; neighbours < 256; ++neighbours) {
        const int count = std::popcount(unsigned(neighbours));
        QCOMPARE(table[std::size_t(neighbours)], born[std::size_t(count)] == 1);
        QCOMPARE(table[std::size_t(256 + neighbours)], stays[std::size_t(count)] == 1);
    }
}

// The choices evaluated for all 512 entries at once, 64 to a word, give
// the table back: random tables, isotropic rules, constants and tables
// that copy or invert one input.
void TestIsotropic::choicesGiveTheTable()
{
    RandomSource random(29);
    std::vector<NeighbourhoodTable> tables;
    for (int i = 0; i < 12; ++i) {
        NeighbourhoodTable table;
        for (std::size_t entry = 0; entry < 512; ++entry)
            table[entry] = random.Next() & 1;
        tables.push_back(table);
        const auto [birth, survive] = RandomRule(random);
        tables.push_back(TableOf(birth, survive));
    }
    tables.push_back(NeighbourhoodTable());
    tables.push_back(~NeighbourhoodTable());
    for (int input = 0; input < 9; ++input) {
        NeighbourhoodTable copies;
        for (std::size_t entry = 0; entry < 512; ++entry)
            copies[entry] = entry >> input & 1;
        tables.push_back(copies);
        tables.push_back(~copies);
    }
    for (const NeighbourhoodTable &table : tables) {
        const ChoiceProgram program(table);
        QVERIFY(program.Buffers() <= ChoiceProgram::MaxBuffers);
        std::vector<std::array<std::uint64_t, 8>> values(ChoiceProgram::FirstBuffer + program.Buffers());
        values[ChoiceProgram::Ones].fill(~std::uint64_t{0});
        for (int input = 0; input < 9; ++input)
            for (std::size_t entry = 0; entry < 512; ++entry)
                values[ChoiceProgram::FirstInput + input][entry / 64] |= std::uint64_t(entry >> input & 1) << (entry % 64);
        std::vector<bool> written(values.size(), false);
        for (int v = 0; v < ChoiceProgram::FirstBuffer; ++v)
            written[std::size_t(v)] = true;
        using Word = std::array<std::uint64_t, 8>;
        // A side: a value written before, or the inner choice given.
        const auto side = [&](std::uint16_t value, const ChoiceProgram::Mux *inner, const auto &mux) -> Word {
            if (value != ChoiceProgram::Inner) {
                if (!written[value])
                    QTest::qFail("a value read before it is written", __FILE__, __LINE__);
                return values[value];
            }
            if (!inner) {
                QTest::qFail("an inner choice inside an inner choice", __FILE__, __LINE__);
                return Word{};
            }
            return mux(*inner, mux);
        };
        const auto mux = [&](const ChoiceProgram::Mux &choice, const auto &self) -> Word {
            if (choice.input < ChoiceProgram::FirstInput || choice.input >= ChoiceProgram::FirstBuffer)
                QTest::qFail("a choice that is not by an input", __FILE__, __LINE__);
            // An inner choice has no inner choices of its own.
            const Word high = side(choice.high, nullptr, self);
            const Word low = side(choice.low, nullptr, self);
            Word result;
            for (int w = 0; w < 8; ++w)
                result[w] = (values[choice.input][w] & high[w]) | (~values[choice.input][w] & low[w]);
            return result;
        };
        for (const ChoiceProgram::Choice &choice : program.Choices()) {
            const Word high = side(choice.node.high, &choice.high, mux);
            const Word low = side(choice.node.low, &choice.low, mux);
            QVERIFY(choice.result >= ChoiceProgram::FirstBuffer);
            const Word input = values[choice.node.input];
            for (int w = 0; w < 8; ++w)
                values[choice.result][w] = (input[w] & high[w]) | (~input[w] & low[w]);
            written[choice.result] = true;
        }
        QVERIFY(written[program.Result()]);
        for (std::size_t entry = 0; entry < 512; ++entry)
            QCOMPARE(bool(values[program.Result()][entry / 64] >> (entry % 64) & 1), bool(table[entry]));
    }
}

void TestIsotropic::stepMatchesPlainStep_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("wrap");
    // Within a word, a word, a word and a cell over, two words less a cell
    // and more, a few rows of many words and a few columns of many rows.
    const QList<QPair<int, int>> sizes = {{10, 10}, {63, 50}, {64, 64}, {65, 31}, {127, 20}, {130, 130},
                                          {200, 13}, {33, 200}, {1000, 3}, {3, 40}};
    for (const auto &[width, height] : sizes)
        for (bool wrap : {false, true})
            QTest::addRow("%d x %d, %s", width, height, wrap ? "wrapping" : "bounded") << width << height << wrap;
}

// Random boards and random isotropic rules, with and without a birth on 0,
// and B2-a/S12, several generations each against the plain step: boards,
// births, deaths and live cells, the hash given with a step.
void TestIsotropic::stepMatchesPlainStep()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, wrap);
    RandomSource random(std::uint64_t(width) * 1009 + std::uint64_t(height) * 2 + wrap);
    for (int trial = 0; trial < 4; ++trial) {
        auto [birth, survive] = trial == 3 ? std::pair{Shapes("2-a"), Shapes("12")} : RandomRule(random);
        birth[0] = trial == 1;
        Grid expected = RandomGrid(width, height, 15 + 20 * std::uint32_t(trial), random);
        const BitStepper stepper(TableOf(birth, survive), wrap);
        BitBoard bits = ToBits(expected);
        for (int generation = 0; generation < 4; ++generation) {
            const ReferenceCounts plain = ReferenceStep(expected, birth, survive, wrap);
            std::uint64_t hash = 0;
            const StepCounts counts = stepper.Step(bits, hash);
            QVERIFY2(FromBits(bits) == expected, qPrintable(QString("trial %1, generation %2").arg(trial).arg(generation)));
            QCOMPARE(counts, (StepCounts{plain.births, plain.deaths, plain.alive}));
            QCOMPARE(hash, HashOf(bits));
        }
    }
}

void TestIsotropic::threadsMatchOneThread_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("wrap");
    // The smallest boards split among threads, one a cell over a word
    // wide, one a word wide and one within a word.
    const QList<QPair<int, int>> sizes = {{257, 300}, {256, 256}, {64, 1100}, {40, 2000}};
    for (const auto &[width, height] : sizes)
        for (bool wrap : {false, true})
            QTest::addRow("%d x %d, %s", width, height, wrap ? "wrapping" : "bounded") << width << height << wrap;
}

// Large boards stepped by two and three threads against one thread and
// the plain step, for a random isotropic rule; the hash given with a step
// is the board's, and the copy asked for is the board.
void TestIsotropic::threadsMatchOneThread()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, wrap);
    RandomSource random(std::uint64_t(width) * 65537 + std::uint64_t(height) + wrap);
    const auto [birth, survive] = RandomRule(random);
    Grid expected = RandomGrid(width, height, 40, random);
    const NeighbourhoodTable table = TableOf(birth, survive);
    const BitStepper one(table, wrap, 1), two(table, wrap, 2), three(table, wrap, 3);
    QCOMPARE(two.ThreadsFor(width, height), 2);
    BitBoard byOne = ToBits(expected);
    BitBoard byTwo = byOne, byThree = byOne;
    for (int generation = 0; generation < 3; ++generation) {
        const ReferenceCounts plain = ReferenceStep(expected, birth, survive, wrap);
        const StepCounts counts = one.Step(byOne);
        std::uint64_t hash = 0;
        std::vector<std::uint64_t> copy(byTwo.Words().size(), ~std::uint64_t{0});
        QCOMPARE(two.Step(byTwo, hash, copy.data()), counts);
        QCOMPARE(hash, HashOf(byTwo));
        QVERIFY(copy == byTwo.Words());
        QCOMPARE(three.Step(byThree), counts);
        QVERIFY2(FromBits(byOne) == expected, qPrintable(QString("generation %1").arg(generation)));
        QVERIFY(byTwo == byOne);
        QVERIFY(byThree == byOne);
        QCOMPARE(counts, (StepCounts{plain.births, plain.deaths, plain.alive}));
    }
}

void TestIsotropic::countRulesAsTables_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("wrap");
    const QList<QPair<int, int>> sizes = {{60, 60}, {130, 70}, {300, 260}};
    for (const auto &[width, height] : sizes)
        for (bool wrap : {false, true})
            QTest::addRow("%d x %d, %s", width, height, wrap ? "wrapping" : "bounded") << width << height << wrap;
}

// A rule of counts given as its table of neighbourhoods gives what the
// stepper of counts gives: boards, counts, hashes, on one thread and two.
void TestIsotropic::countRulesAsTables()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, wrap);
    RandomSource random(std::uint64_t(width) * 31 + std::uint64_t(height) + wrap);
    for (int trial = 0; trial < 3; ++trial) {
        RuleTable birth{}, survive{};
        for (std::size_t n = 0; n < 9; ++n) {
            birth[n] = std::uint8_t(random.Below(2));
            survive[n] = std::uint8_t(random.Below(2));
        }
        if (trial == 2) {
            birth = {0, 0, 0, 1, 0, 0, 0, 0, 0};
            survive = {0, 0, 1, 1, 0, 0, 0, 0, 0};
        }
        const NeighbourhoodTable table = TableOf(ShapesOfCounts(birth), ShapesOfCounts(survive));
        for (int threads : {1, 2}) {
            const BitStepper byCounts(birth, survive, EightCell, wrap, threads);
            const BitStepper byTable(table, wrap, threads);
            BitBoard counted = ToBits(RandomGrid(width, height, 45, random));
            BitBoard looked = counted;
            for (int generation = 0; generation < 4; ++generation) {
                std::uint64_t countedHash = 0, lookedHash = 0;
                QCOMPARE(byTable.Step(looked, lookedHash), byCounts.Step(counted, countedHash));
                QCOMPARE(lookedHash, countedHash);
                QVERIFY(looked == counted);
            }
        }
    }
}

void TestIsotropic::matchesBgolly_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survive");
    QTest::addColumn<bool>("wrap");
    const QList<QPair<QString, QString>> rules = {
        {"2-a", "12"}, {"3", "2-i34q"}, {"2ce3ai4z5y6k7e", "1c2n3qr4tw5-j6i7c8"}, {"2i34c5-ak6e7c", "3-ce4knrw5y6ci8"}};
    for (const auto &[birth, survive] : rules)
        for (bool wrap : {false, true})
            QTest::addRow("B%s/S%s, %s", qPrintable(birth), qPrintable(survive), wrap ? "torus" : "bounded")
                << birth << survive << wrap;
}

// A 100 x 80 soup under isotropic rules, bounded and on a torus, against
// Debian's bgolly (QuickLife): the same live cells after 1, 5 and 40
// generations.
void TestIsotropic::matchesBgolly()
{
    QFETCH(QString, birth);
    QFETCH(QString, survive);
    QFETCH(bool, wrap);
    const QString bgolly = QStandardPaths::findExecutable("bgolly");
    if (bgolly.isEmpty())
        QSKIP("bgolly (Debian's golly package) is not installed");
    constexpr int Width = 100, Height = 80;
    RandomSource random(qHash(birth + survive));
    const Grid soup = RandomGrid(Width, Height, 40, random);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString start = folder.filePath("soup.rle");
    {
        std::ofstream file(start.toStdString());
        file << "x = " << Width << ", y = " << Height << ", rule = B" << birth.toStdString() << "/S"
             << survive.toStdString() << (wrap ? ":T" : ":P") << Width << "," << Height << "\n";
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x)
                file << (soup[soup.Index(x, y)] ? 'o' : 'b');
            file << (y + 1 < Height ? "$\n" : "!\n");
        }
    }
    const BitStepper stepper(TableOf(Shapes(birth), Shapes(survive)), wrap);
    BitBoard board = ToBits(soup);
    int done = 0;
    for (int generations : {1, 5, 40}) {
        for (; done < generations; ++done)
            stepper.Step(board);
        const QString last = folder.filePath(QString("after%1.rle").arg(generations));
        QProcess run;
        run.start(bgolly, {"-q", "-q", "-a", "QuickLife", "-m", QString::number(generations), "-o", last, start});
        QVERIFY(run.waitForFinished(-1));
        QCOMPARE(run.exitCode(), 0);
        QVERIFY2(LiveCellsOfFile(last.toStdString()) == LiveCells(board), qPrintable(QString("generation %1").arg(generations)));
    }
}

QTEST_APPLESS_MAIN(TestIsotropic)
#include "tst_isotropic.moc"
