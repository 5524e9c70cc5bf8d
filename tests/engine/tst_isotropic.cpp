#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "engine/isotropic.h"
#include "engine/random.h"
#include "support/referencestep.h"

#include <QtTest>

#include <bit>
#include <string>

namespace {

// The neighbours drawn in a picture of DrawnShapes' form, as NeighbourBit:
// the eight squares around the centre read row by row.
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

QTEST_APPLESS_MAIN(TestIsotropic)
#include "tst_isotropic.moc"
