#include "engine/apgcode.h"
#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "engine/motion.h"
#include "support/referencestep.h"

#include <QtTest>

#include <string>
#include <vector>

namespace {

// A board of width x height cells under Life, with `rows` ("x" alive, "."
// dead, rows separated by '/') drawn from (left, top).
BoardState LifeBoard(int width, int height, bool wrap, const QString &rows, int left, int top)
{
    BoardState state{};
    state.current = Grid(width, height);
    state.neighbourhood = EightCell;
    state.birth = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    state.survive = {0, 0, 1, 1, 0, 0, 0, 0, 0};
    state.wrap = wrap;
    const QStringList lines = rows.split('/');
    for (int y = 0; y < lines.size(); ++y)
        for (int x = 0; x < lines[y].size(); ++x)
            if (lines[y][x] != '.')
                state.current[state.current.Index((left + x) % width, (top + y) % height)] = 1;
    return state;
}

// The board's last two rows and columns, as rows of "x" and ".".
std::string CornerRows(const Grid &grid)
{
    std::string rows;
    for (int y = grid.Height() - 2; y < grid.Height(); ++y) {
        if (!rows.empty())
            rows += '/';
        for (int x = grid.Width() - 2; x < grid.Width(); ++x)
            rows += grid[grid.Index(x, y)] != 0 ? 'x' : '.';
    }
    return rows;
}

CellList CellsOf(const Grid &grid)
{
    CellList cells;
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (grid[grid.Index(x, y)] != 0)
                cells.emplace_back(x, y);
    return cells;
}

const char *const Pulsar = "..xxx...xxx../............./x....x.x....x/x....x.x....x/"
                           "x....x.x....x/..xxx...xxx../............./..xxx...xxx../"
                           "x....x.x....x/x....x.x....x/x....x.x....x/............./"
                           "..xxx...xxx..";
const char *const Glider = ".x./..x/xxx";
const char *const Lwss = ".x..x/x..../x...x/xxxx.";
const char *const Mwss = "...x../.x...x/x...../x....x/xxxxx.";
const char *const Hwss = "...xx../.x....x/x....../x.....x/xxxxxx.";

// Mirrored left to right.
QString Mirrored(const QString &rows)
{
    QStringList lines = rows.split('/');
    for (QString &line : lines)
        std::reverse(line.begin(), line.end());
    return lines.join('/');
}

// Mirrored top to bottom.
QString Flipped(const QString &rows)
{
    QStringList lines = rows.split('/');
    std::reverse(lines.begin(), lines.end());
    return lines.join('/');
}

} // namespace

class TestIdentify : public QObject {
    Q_OBJECT

private slots:
    void wechslerCode_data();
    void wechslerCode();
    void publishedCodes_data();
    void publishedCodes();
    void speedTexts_data();
    void speedTexts();
    void classFound_data();
    void classFound();
    void spaceshipAtBoundedEdge();
    void spaceshipRoundTorus();
    void forgetNewest();
    void emptyBoard_data();
    void emptyBoard();
};

// Cells placed by hand, the code worked out from the description of the
// format.
void TestIdentify::wechslerCode_data()
{
    QTest::addColumn<CellList>("cells");
    QTest::addColumn<QString>("code");
    QTest::newRow("one cell") << CellList{{7, 3}} << "1";
    QTest::newRow("a column of five") << CellList{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}} << "v";
    QTest::newRow("row 4 alone is 16") << CellList{{0, 4}, {1, 0}} << "g1";
    QTest::newRow("one blank column") << CellList{{0, 0}, {2, 0}} << "101";
    QTest::newRow("two") << CellList{{0, 0}, {3, 0}} << "1w1";
    QTest::newRow("three") << CellList{{0, 0}, {4, 0}} << "1x1";
    QTest::newRow("four") << CellList{{0, 0}, {5, 0}} << "1y01";
    QTest::newRow("five") << CellList{{0, 0}, {6, 0}} << "1y11";
    QTest::newRow("39") << CellList{{0, 0}, {40, 0}} << "1yz1";
    QTest::newRow("40") << CellList{{0, 0}, {41, 0}} << "1yz01";
    QTest::newRow("second strip, its blank end left out") << CellList{{0, 0}, {1, 0}, {2, 0}, {0, 5}} << "111z1";
    QTest::newRow("blank start of a strip kept") << CellList{{3, 0}, {0, 5}} << "x1z1";
    QTest::newRow("an empty strip between") << CellList{{0, 0}, {0, 10}} << "1zz1";
}

void TestIdentify::wechslerCode()
{
    QFETCH(CellList, cells);
    QFETCH(QString, code);
    QCOMPARE(QString::fromStdString(WechslerCode(cells)), code);
}

// Codes as the census sites publish them; the phases come from the plain
// step.
void TestIdentify::publishedCodes_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("code");
    const int still = int(PatternClass::StillLife);
    const int oscillator = int(PatternClass::Oscillator);
    const int ship = int(PatternClass::Spaceship);
    QTest::newRow("block") << "xx/xx" << still << 1 << "xs4_33";
    QTest::newRow("beehive") << ".xx./x..x/.xx." << still << 1 << "xs6_696";
    QTest::newRow("loaf") << ".xx./x..x/.x.x/..x." << still << 1 << "xs7_2596";
    QTest::newRow("boat") << "xx./x.x/.x." << still << 1 << "xs5_253";
    QTest::newRow("ship") << "xx./x.x/.xx" << still << 1 << "xs6_356";
    QTest::newRow("pond") << ".xx./x..x/x..x/.xx." << still << 1 << "xs8_6996";
    QTest::newRow("eater") << "xx../x.x./..x./..xx" << still << 1 << "xs7_178c";
    QTest::newRow("blinker") << "xxx" << oscillator << 2 << "xp2_7";
    QTest::newRow("toad") << ".xxx/xxx." << oscillator << 2 << "xp2_7e";
    QTest::newRow("beacon") << "xx../xx../..xx/..xx" << oscillator << 2 << "xp2_318c";
    QTest::newRow("pulsar") << Pulsar << oscillator << 3 << "xp3_co9nas0san9oczgoldlo0oldlogz1047210127401";
    QTest::newRow("pentadecathlon") << "..x....x../xx.xxxx.xx/..x....x.." << oscillator << 15 << "xp15_4r4z4r4";
    QTest::newRow("glider") << Glider << ship << 4 << "xq4_153";
    QTest::newRow("lightweight spaceship") << Lwss << ship << 4 << "xq4_6frc";
    QTest::newRow("middleweight spaceship") << Mwss << ship << 4 << "xq4_27dee6";
    QTest::newRow("heavyweight spaceship") << Hwss << ship << 4 << "xq4_27deee6";
}

void TestIdentify::publishedCodes()
{
    QFETCH(QString, rows);
    QFETCH(int, kind);
    QFETCH(int, period);
    QFETCH(QString, code);
    BoardState state = LifeBoard(60, 60, false, rows, 20, 20);
    std::vector<CellList> phases;
    for (int i = 0; i < period; ++i) {
        phases.push_back(CellsOf(state.current));
        ReferenceStep(state);
    }
    const Identity identity{PatternClass(kind), period, 0, 0};
    QCOMPARE(QString::fromStdString(ApgCode(identity, phases)), code);
}

void TestIdentify::speedTexts_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("text");
    QTest::newRow("glider") << 1 << 1 << 4 << "c/4 diagonal";
    QTest::newRow("glider up and left") << -1 << -1 << 4 << "c/4 diagonal";
    QTest::newRow("two cells in four") << 2 << 0 << 4 << "c/2 orthogonal";
    QTest::newRow("upwards") << 0 << -2 << 4 << "c/2 orthogonal";
    QTest::newRow("two in five") << 0 << 2 << 5 << "2c/5 orthogonal";
    QTest::newRow("three in twelve, diagonal") << 3 << -3 << 12 << "c/4 diagonal";
    QTest::newRow("two diagonally in five") << 2 << 2 << 5 << "2c/5 diagonal";
    QTest::newRow("knight's move") << 2 << 1 << 6 << "(2,1)c/6 oblique";
    QTest::newRow("knight's move, other way") << -1 << 2 << 6 << "(2,1)c/6 oblique";
    QTest::newRow("oblique, reduced") << 4 << 2 << 12 << "(2,1)c/6 oblique";
    QTest::newRow("one cell a generation") << 1 << 0 << 1 << "c orthogonal";
}

void TestIdentify::speedTexts()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, period);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(SpeedText(dx, dy, period)), text);
    const Identity ship{PatternClass::Spaceship, period, dx, dy};
    QCOMPARE(QString::fromStdString(ClassText(ship)), QStringLiteral("spaceship, period %1, ").arg(period) + text);
}

// Patterns run on boards of their own; the first generation found to
// repeat an earlier one, and how.
void TestIdentify::classFound_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("generation");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("block") << "xx/xx" << 60 << false << 20 << 20 << 1 << 1 << 0 << 0;
    QTest::newRow("L tromino, a block a generation later") << "xx/x." << 60 << false << 20 << 20 << 2 << 1 << 0 << 0;
    QTest::newRow("blinker") << "xxx" << 60 << false << 20 << 20 << 2 << 2 << 0 << 0;
    QTest::newRow("pentadecathlon") << "..x....x../xx.xxxx.xx/..x....x.." << 60 << false << 20 << 20 << 15 << 15 << 0
                                    << 0;
    QTest::newRow("glider down right") << Glider << 60 << false << 20 << 20 << 4 << 4 << 1 << 1;
    QTest::newRow("glider down left") << Mirrored(Glider) << 60 << false << 20 << 20 << 4 << 4 << -1 << 1;
    QTest::newRow("glider up right") << Flipped(Glider) << 60 << false << 20 << 20 << 4 << 4 << 1 << -1;
    QTest::newRow("glider up left") << Flipped(Mirrored(Glider)) << 60 << false << 20 << 20 << 4 << 4 << -1 << -1;
    QTest::newRow("lightweight, left") << Lwss << 60 << false << 30 << 20 << 4 << 4 << -2 << 0;
    QTest::newRow("lightweight, right") << Mirrored(Lwss) << 60 << false << 20 << 20 << 4 << 4 << 2 << 0;
    QTest::newRow("middleweight, left") << Mwss << 60 << false << 30 << 20 << 4 << 4 << -2 << 0;
    QTest::newRow("middleweight, right") << Mirrored(Mwss) << 60 << false << 20 << 20 << 4 << 4 << 2 << 0;
    QTest::newRow("heavyweight, left") << Hwss << 60 << false << 30 << 20 << 4 << 4 << -2 << 0;
    QTest::newRow("heavyweight, right") << Mirrored(Hwss) << 60 << false << 20 << 20 << 4 << 4 << 2 << 0;
    QTest::newRow("glider across a torus's corner") << Glider << 20 << true << 18 << 19 << 4 << 4 << 1 << 1;
    QTest::newRow("lightweight across a torus's edge") << Lwss << 20 << true << 18 << 5 << 4 << 4 << -2 << 0;
    QTest::newRow("pulsar across a torus's edges") << Pulsar << 30 << true << 24 << 25 << 3 << 3 << 0 << 0;
    QTest::newRow("on a wide board") << Glider << 150 << false << 100 << 20 << 4 << 4 << 1 << 1;
    QTest::newRow("lightweight, left into the first word of its rows") << Lwss << 150 << false << 65 << 20 << 4 << 4
                                                                       << -2 << 0;
    // Boards large enough to be stepped by several threads.
    QTest::newRow("glider round a large torus") << Flipped(Glider) << 256 << true << 254 << 1 << 4 << 4 << 1 << -1;
    QTest::newRow("lightweight on a large board") << Mirrored(Lwss) << 300 << false << 20 << 200 << 4 << 4 << 2 << 0;
    QTest::newRow("L tromino on a large board") << "xx/x." << 256 << false << 20 << 20 << 2 << 1 << 0 << 0;
}

void TestIdentify::classFound()
{
    QFETCH(QString, rows);
    QFETCH(int, side);
    QFETCH(bool, wrap);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, generation);
    QFETCH(int, period);
    QFETCH(int, dx);
    QFETCH(int, dy);
    BoardState state = LifeBoard(side, side, wrap, rows, left, top);
    // Reading every board whole, and only near the last frame, as Life
    // allows: the same answers.
    MotionSearch search(side, side, wrap), near(side, side, wrap, true);
    auto record = [&] {
        const BitBoard board = ToBits(state.current);
        const Motion found = search.Record(board);
        [&] { QCOMPARE(near.Record(board), found); }();
        return found;
    };
    QCOMPARE(record(), Motion{});
    for (int g = 1; g < generation; ++g) {
        ReferenceStep(state);
        QCOMPARE(record(), Motion{});
    }
    ReferenceStep(state);
    const Motion expected{period, dx, dy};
    QCOMPARE(record(), expected);
    QCOMPARE(search.Newest(), expected);
    QCOMPARE(near.Newest(), expected);
}

// A glider that reaches a bounded board's edge stops being a spaceship.
void TestIdentify::spaceshipAtBoundedEdge()
{
    BoardState state = LifeBoard(16, 16, false, Glider, 4, 4);
    MotionSearch search(16, 16, false, true);
    search.Record(ToBits(state.current));
    auto onEdge = [](const Grid &grid) {
        for (int i = 0; i < 16; ++i)
            if (grid[grid.Index(15, i)] != 0 || grid[grid.Index(i, 15)] != 0)
                return true;
        return false;
    };
    int reached = 0;
    Motion motion;
    for (int g = 1; g <= 60; ++g) {
        ReferenceStep(state);
        const Motion before = motion;
        motion = search.Record(ToBits(state.current));
        if (g == 4)
            QCOMPARE(motion, (Motion{4, 1, 1}));
        if (reached == 0 && onEdge(state.current)) {
            reached = g;
            QCOMPARE(before, (Motion{4, 1, 1}));
            QCOMPARE(motion, Motion{});
        }
    }
    QVERIFY(reached > 4);
    // What is left is a block in the corner, on the edges: the board's own
    // repeat names that.
    QCOMPARE(CornerRows(state.current), std::string("xx/xx"));
    QCOMPARE(motion, Motion{});
}

// Round a torus the glider stays a spaceship at every generation, across
// the edges too.
void TestIdentify::spaceshipRoundTorus()
{
    BoardState state = LifeBoard(12, 12, true, Glider, 2, 3);
    MotionSearch search(12, 12, true, true);
    search.Record(ToBits(state.current));
    for (int g = 1; g <= 100; ++g) {
        ReferenceStep(state);
        const Motion motion = search.Record(ToBits(state.current));
        if (g >= 4)
            QCOMPARE(motion, (Motion{4, 1, 1}));
    }
}

// Stepping back forgets the newest board; stepping on finds it again.
void TestIdentify::forgetNewest()
{
    BoardState state = LifeBoard(60, 60, false, Glider, 20, 20);
    MotionSearch search(60, 60, false, true);
    for (int g = 0; g < 4; ++g) {
        search.Record(ToBits(state.current));
        ReferenceStep(state);
    }
    QCOMPARE(search.Record(ToBits(state.current)), (Motion{4, 1, 1}));
    search.ForgetNewest();
    QCOMPARE(search.Newest(), Motion{});
    QCOMPARE(search.Size(), std::size_t{4});
    QCOMPARE(search.Record(ToBits(state.current)), (Motion{4, 1, 1}));
    search.Clear();
    QCOMPARE(search.Size(), std::size_t{0});
    QCOMPARE(search.Record(ToBits(state.current)), Motion{});
}

void TestIdentify::emptyBoard_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::newRow("bounded") << false;
    QTest::newRow("torus") << true;
}

void TestIdentify::emptyBoard()
{
    QFETCH(bool, wrap);
    const BitBoard empty(30, 20);
    QCOMPARE(FrameOf(empty, wrap).width, 0);
    QCOMPARE(FrameOf(empty, wrap).height, 0);
    QVERIFY(FramedCells(empty, wrap).empty());
    MotionSearch search(30, 20, wrap);
    QCOMPARE(search.Record(empty), Motion{});
    QCOMPARE(search.Record(empty), Motion{});
}

QTEST_APPLESS_MAIN(TestIdentify)
#include "tst_identify.moc"
