// File → Examples: each example loads with its rule and board and does what
// it is known for, checked with the plain reference step or against figures
// from bgolly on the same board; the menu item is one step to undo and
// leaves the user's files alone.
#include "engine/bitboard.h"
#include "patterns/rule.h"
#include "support/boardtext.h"
#include "support/program.h"
#include "support/referencestep.h"
#include "ui/examples.h"
#include "ui/recentfiles.h"

#include <QMenu>
#include <QtTest>

#include <vector>

namespace {

// File → "Examples" as when it opens: its items exist from then on.
void OpenExamplesMenu()
{
    emit Window()->examplesMenu->aboutToShow();
}

// The board as the example's menu item leaves it.
BoardState LoadExample(const QString &objectName)
{
    OpenExamplesMenu();
    Trigger(qPrintable(objectName));
    return Model().state();
}

// The smallest rectangle around the live cells; null when there is none.
QRect LiveBox(const Grid &grid)
{
    QRect box;
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (grid[grid.Index(x, y)])
                box |= QRect(x, y, 1, 1);
    return box;
}

// `grid` moved by (dx, dy) on a board of its size; cells moved off it are lost.
Grid Shifted(const Grid &grid, int dx, int dy)
{
    Grid moved(grid.Width(), grid.Height());
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (grid[grid.Index(x, y)] && moved.Contains(x + dx, y + dy))
                moved[moved.Index(x + dx, y + dy)] = 1;
    return moved;
}

// The live cells' rows within their box, wherever the box is.
std::string Shape(const Grid &grid)
{
    const QRect box = LiveBox(grid);
    return RowsOf(grid, box.x(), box.y(), box.width(), box.height());
}

// The boards of generations 0..last by the reference step.
std::vector<Grid> ReferenceRun(BoardState state, int last)
{
    std::vector<Grid> boards{state.current};
    for (int generation = 1; generation <= last; ++generation) {
        ReferenceStep(state);
        boards.push_back(state.current);
    }
    return boards;
}

} // namespace

class TestExamples : public QObject {
    Q_OBJECT

private slots:
    void loads_data();
    void loads();
    void stillLifes_data();
    void stillLifes();
    void oscillators_data();
    void oscillators();
    void spaceships_data();
    void spaceships();
    void methuselahs_data();
    void methuselahs();
    void gunFiresEveryThirtyGenerations();
    void ruleExamples_data();
    void ruleExamples();
    void replicatorMakesEightCopies();
    void menuItemLoadsOneStep_data();
    void menuItemLoadsOneStep();
};

void TestExamples::loads_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QSize>("board");
    QTest::addColumn<int>("population");
    QTest::addColumn<QRect>("cells"); // around the live cells, centred on the board
    const QSize start(60, 60);
    auto row = [&](const char *item, const char *kind, const char *name, const char *rule, QSize board,
                   int population, QRect cells) {
        QTest::newRow(item) << item << kind << name << rule << board << population << cells;
    };
    row("blockExampleAction", "Still lifes", "Block", "B3/S23", start, 4, QRect(29, 29, 2, 2));
    row("beehiveExampleAction", "Still lifes", "Beehive", "B3/S23", start, 6, QRect(28, 28, 4, 3));
    row("loafExampleAction", "Still lifes", "Loaf", "B3/S23", start, 7, QRect(28, 28, 4, 4));
    row("blinkerExampleAction", "Oscillators", "Blinker", "B3/S23", start, 3, QRect(28, 29, 3, 1));
    row("toadExampleAction", "Oscillators", "Toad", "B3/S23", start, 6, QRect(28, 29, 4, 2));
    row("beaconExampleAction", "Oscillators", "Beacon", "B3/S23", start, 8, QRect(28, 28, 4, 4));
    row("pulsarExampleAction", "Oscillators", "Pulsar", "B3/S23", start, 48, QRect(23, 23, 13, 13));
    row("pentadecathlonExampleAction", "Oscillators", "Pentadecathlon", "B3/S23", start, 12, QRect(25, 28, 10, 3));
    row("figureEightExampleAction", "Oscillators", "Figure eight", "B3/S23", start, 18, QRect(27, 27, 6, 6));
    row("gliderExampleAction", "Spaceships", "Glider", "B3/S23", start, 5, QRect(28, 28, 3, 3));
    row("lwssExampleAction", "Spaceships", "Lightweight spaceship", "B3/S23", start, 9, QRect(27, 28, 5, 4));
    row("mwssExampleAction", "Spaceships", "Middleweight spaceship", "B3/S23", start, 11, QRect(27, 27, 6, 5));
    row("hwssExampleAction", "Spaceships", "Heavyweight spaceship", "B3/S23", start, 13, QRect(26, 27, 7, 5));
    row("rPentominoExampleAction", "Methuselahs", "R-pentomino", "B3/S23", QSize(200, 200), 5,
        QRect(98, 98, 3, 3));
    row("acornExampleAction", "Methuselahs", "Acorn", "B3/S23", QSize(300, 300), 7, QRect(146, 148, 7, 3));
    row("diehardExampleAction", "Methuselahs", "Diehard", "B3/S23", start, 7, QRect(26, 28, 8, 3));
    // The gun in the top left corner, so that its gliders fly the longest.
    row("gosperGliderGunExampleAction", "Guns", "Gosper glider gun", "B3/S23", QSize(160, 120), 36,
        QRect(2, 2, 36, 9));
    row("tenInARowExampleAction", "Rules", "Ten in a row (Game of life)", "B3/S23", start, 10, QRect(25, 29, 10, 1));
    row("mazeExampleAction", "Rules", "Maze (Labirynth)", "B3/S12345", start, 5, QRect(28, 28, 3, 3));
    row("walledCityExampleAction", "Rules", "Walled city (Cities and walls)", "B45678/S2345", start, 195,
        QRect(20, 20, 20, 20));
    row("eightCopiesExampleAction", "Rules", "Eight copies (Replicator)", "B1357/S1357", start, 5,
        QRect(28, 28, 3, 3));
    row("explosionExampleAction", "Rules", "Explosion (Seeds)", "B2/S", start, 3, QRect(29, 29, 2, 2));
    row("laceExampleAction", "Rules", "Lace (Tableclothes)", "B234/S", start, 2, QRect(29, 29, 2, 1));
    row("nestedSquaresExampleAction", "Rules", "Nested squares (Pyramides)", "B12/S12345", start, 1,
        QRect(29, 29, 1, 1));
    row("latticeExampleAction", "Rules", "Lattice (Growth)", "B1/S1", start, 1, QRect(29, 29, 1, 1));
}

void TestExamples::loads()
{
    QFETCH(QString, item);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, rule);
    QFETCH(QSize, board);
    QFETCH(int, population);
    QFETCH(QRect, cells);
    Program program;
    OpenExamplesMenu();
    auto *action = Window()->findChild<QAction *>(item);
    QVERIFY(action);
    QCOMPARE(action->text(), name);
    auto *kindMenu = qobject_cast<QMenu *>(action->parent());
    QVERIFY(kindMenu);
    QCOMPARE(kindMenu->title(), kind);
    QCOMPARE(kindMenu->parent(), Window()->examplesMenu);

    const BoardState state = LoadExample(item);
    QCOMPARE(QString::fromStdString(RuleText(Model().rule())), rule);
    QCOMPARE(Model().topology(), (Topology{board.width(), board.height(), false}));
    QCOMPARE(LiveCells(state.current), population);
    QCOMPARE(LiveBox(state.current), cells);
    QCOMPARE(Window()->windowTitle(), "Tessaly - [" + name + "]");
}

void TestExamples::stillLifes_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("block") << "blockExampleAction";
    QTest::newRow("beehive") << "beehiveExampleAction";
    QTest::newRow("loaf") << "loafExampleAction";
}

void TestExamples::stillLifes()
{
    QFETCH(QString, item);
    Program program;
    BoardState state = LoadExample(item);
    const Grid start = state.current;
    ReferenceStep(state);
    QCOMPARE(state.current, start);
}

void TestExamples::oscillators_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("period");
    QTest::newRow("blinker") << "blinkerExampleAction" << 2;
    QTest::newRow("toad") << "toadExampleAction" << 2;
    QTest::newRow("beacon") << "beaconExampleAction" << 2;
    QTest::newRow("pulsar") << "pulsarExampleAction" << 3;
    QTest::newRow("pentadecathlon") << "pentadecathlonExampleAction" << 15;
    QTest::newRow("figure eight") << "figureEightExampleAction" << 8;
}

void TestExamples::oscillators()
{
    QFETCH(QString, item);
    QFETCH(int, period);
    Program program;
    const std::vector<Grid> boards = ReferenceRun(LoadExample(item), period);
    for (int generation = 1; generation < period; ++generation)
        QVERIFY2(boards[generation] != boards[0], qPrintable(QString("back at %1").arg(generation)));
    QCOMPARE(boards[period], boards[0]);
}

void TestExamples::spaceships_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QPoint>("move"); // in 4 generations
    QTest::newRow("glider") << "gliderExampleAction" << QPoint(1, 1);
    QTest::newRow("LWSS") << "lwssExampleAction" << QPoint(-2, 0);
    QTest::newRow("MWSS") << "mwssExampleAction" << QPoint(-2, 0);
    QTest::newRow("HWSS") << "hwssExampleAction" << QPoint(-2, 0);
}

void TestExamples::spaceships()
{
    QFETCH(QString, item);
    QFETCH(QPoint, move);
    Program program;
    const std::vector<Grid> boards = ReferenceRun(LoadExample(item), 8);
    for (int generation = 1; generation < 4; ++generation)
        QVERIFY(Shape(boards[generation]) != Shape(boards[0]));
    QCOMPARE(boards[4], Shifted(boards[0], move.x(), move.y()));
    QCOMPARE(boards[8], Shifted(boards[0], 2 * move.x(), 2 * move.y()));
}

void TestExamples::methuselahs_data()
{
    // The generation from which the board repeats every 2 (blinkers) or is
    // empty, and its population, from bgolly on the same bounded board. On
    // an open plane the R-pentomino ends with 116 cells and the acorn with
    // 633, gliders included; here each glider ends as a block at an edge.
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("settled");
    QTest::addColumn<int>("population");
    QTest::newRow("R-pentomino") << "rPentominoExampleAction" << 1103 << 110;
    QTest::newRow("acorn") << "acornExampleAction" << 5206 << 620;
    QTest::newRow("diehard") << "diehardExampleAction" << 130 << 0;
}

void TestExamples::methuselahs()
{
    // The engine's word-wide step, checked against the reference step in its
    // own suite: thousands of generations on boards this large would take
    // the reference step minutes.
    QFETCH(QString, item);
    QFETCH(int, settled);
    QFETCH(int, population);
    Program program;
    const BoardState state = LoadExample(item);
    const BitStepper stepper(state.birth, state.survive, state.neighbourhood, state.wrap);
    BitBoard board = ToBits(state.current);
    std::vector<BitBoard> boards; // generations settled - 1 .. settled + 2
    std::uint32_t alive = 0;
    for (int generation = 1; generation <= settled + 2; ++generation) {
        const StepCounts counts = stepper.Step(board);
        if (generation == settled)
            alive = counts.alive;
        if (generation >= settled - 1)
            boards.push_back(board);
    }
    QCOMPARE(int(alive), population);
    QCOMPARE(boards[3], boards[1]);
    QVERIFY(boards[2] != boards[0]);
}

void TestExamples::gunFiresEveryThirtyGenerations()
{
    Program program;
    const std::vector<Grid> boards = ReferenceRun(LoadExample("gosperGliderGunExampleAction"), 360);
    for (int glider = 0; glider <= 12; ++glider)
        QCOMPARE(LiveCells(boards[30 * glider]), 36 + 5 * glider);
    // The gun itself is back each time.
    const QRect gun(2, 2, 36, 9);
    for (int x = gun.left(); x <= gun.right(); ++x)
        for (int y = gun.top(); y <= gun.bottom(); ++y)
            QCOMPARE(boards[360][boards[360].Index(x, y)], boards[0][boards[0].Index(x, y)]);
}

void TestExamples::ruleExamples_data()
{
    // What each rule's example shows, by the reference step on its 60 x 60
    // board: at `generation` the population and the box of live cells, and
    // from there a repeat every `period` generations that starts there (0:
    // the board is still changing).
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("generation");
    QTest::addColumn<int>("population");
    QTest::addColumn<QRect>("cells");
    QTest::addColumn<int>("period");
    // A pentadecathlon from generation 2.
    QTest::newRow("Game of life") << "tenInARowExampleAction" << 2 << 18 << QRect(25, 27, 10, 5) << 15;
    // Corridors over the whole board, still from generation 146.
    QTest::newRow("Labirynth") << "mazeExampleAction" << 146 << 1745 << QRect(0, 0, 60, 60) << 1;
    // Still busy after 300 generations, within the patch's own box.
    QTest::newRow("Cities and walls") << "walledCityExampleAction" << 300 << 242 << QRect(20, 20, 20, 20) << 0;
    QTest::newRow("Replicator") << "eightCopiesExampleAction" << 4 << 40 << QRect(24, 24, 11, 11) << 0;
    // Three cells become 130 in 20 generations, though no cell survives one.
    QTest::newRow("Seeds") << "explosionExampleAction" << 20 << 130 << QRect(18, 18, 33, 33) << 0;
    QTest::newRow("Tableclothes") << "laceExampleAction" << 20 << 194 << QRect(19, 9, 22, 41) << 0;
    // Frames out to the edges, still from generation 33.
    QTest::newRow("Pyramides") << "nestedSquaresExampleAction" << 33 << 1911 << QRect(0, 0, 60, 60) << 1;
    // Four cells 16 away diagonally after 16 generations.
    QTest::newRow("Growth") << "latticeExampleAction" << 16 << 4 << QRect(13, 13, 33, 33) << 0;
}

void TestExamples::ruleExamples()
{
    QFETCH(QString, item);
    QFETCH(int, generation);
    QFETCH(int, population);
    QFETCH(QRect, cells);
    QFETCH(int, period);
    Program program;
    const std::vector<Grid> boards = ReferenceRun(LoadExample(item), generation + std::max(period, 1));
    QCOMPARE(LiveCells(boards[generation]), population);
    QCOMPARE(LiveBox(boards[generation]), cells);
    if (period == 0) {
        QVERIFY(boards[generation + 1] != boards[generation]);
        return;
    }
    for (int shorter = 1; shorter < period; ++shorter)
        QVERIFY(boards[generation + shorter] != boards[generation]);
    QCOMPARE(boards[generation + period], boards[generation]);
    QVERIFY(boards[generation - 1 + period] != boards[generation - 1]);
}

void TestExamples::replicatorMakesEightCopies()
{
    Program program;
    const std::vector<Grid> boards = ReferenceRun(LoadExample("eightCopiesExampleAction"), 8);
    for (const int far : {4, 8}) {
        Grid copies(60, 60);
        for (int dx : {-far, 0, far})
            for (int dy : {-far, 0, far})
                if (dx || dy) {
                    const Grid copy = Shifted(boards[0], dx, dy);
                    for (std::size_t i = 0; i < copy.size(); ++i)
                        copies[i] |= copy[i];
                }
        QCOMPARE(boards[far], copies);
    }
}

void TestExamples::menuItemLoadsOneStep_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("description");
    QTest::newRow("same board") << "gliderExampleAction" << "Tessaly - [Glider]"
                                << "The smallest spaceship: one cell diagonally every 4 generations.";
    QTest::newRow("its own board") << "gosperGliderGunExampleAction" << "Tessaly - [Gosper glider gun]"
                                   << "The first pattern found to grow without end: a glider every 30 generations.";
    QTest::newRow("its own rule") << "mazeExampleAction" << "Tessaly - [Maze (Labirynth)]"
                                  << "Labirynth: five cells grow corridors that fill the board, then stand still.";
}

void TestExamples::menuItemLoadsOneStep()
{
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, description);
    Program program;
    Model().toggleCell(3, 4);
    Model().toggleCell(5, 6);
    const BoardState before = Model().state();
    const QString openName = Files().openDialog->fileName;
    const QString saveName = Files().saveDialog->fileName;

    OpenExamplesMenu();
    Trigger(qPrintable(item));
    QVERIFY(Model().state().current != before.current);
    QCOMPARE(Model().state().current[Model().state().current.Index(3, 4)], std::uint8_t(0));
    QCOMPARE(Window()->windowTitle(), caption);
    QCOMPARE(Window()->statusArea->currentMessage(), description);
    QVERIFY(program.messages.empty());
    // Not a file of the user's: no recent file, no folder remembered.
    QCOMPARE(RecentFiles(), QStringList());
    QCOMPARE(Files().openDialog->fileName, openName);
    QCOMPARE(Files().saveDialog->fileName, saveName);
    // Save asks for a name, as after any load; cancelled, it writes nothing.
    FileDialog::nextAnswers = {std::nullopt};
    Trigger("saveAction");
    QVERIFY(FileDialog::nextAnswers.empty());

    Trigger("undoAction");
    QCOMPARE(Model().state().current, before.current);
    QCOMPARE(Model().topology(), (Topology{60, 60, false}));
    QCOMPARE(QString::fromStdString(RuleText(Model().rule())), QString("B3/S23"));
    QCOMPARE(Window()->windowTitle(), QString("Tessaly"));
    QCOMPARE(Window()->statusArea->currentMessage(), QString());
    Trigger("undoAction");
    QCOMPARE(Model().state().current[Model().state().current.Index(5, 6)], std::uint8_t(0));
    QCOMPARE(Model().state().current[Model().state().current.Index(3, 4)], std::uint8_t(1));
}

QTEST_MAIN(TestExamples)
#include "tst_examples.moc"
