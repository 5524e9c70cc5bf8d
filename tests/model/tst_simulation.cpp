// The model on its own: no window, no event loop but Qt Core's.
#include "engine/presets.h"
#include "model/simulation.h"
#include "model/edit.h"
#include "patterns/fileerror.h"
#include "patterns/formats.h"
#include "patterns/rlecells.h"
#include "patterns/rule.h"
#include "support/boardtext.h"
#include "support/referencestep.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Loads `rows` at (left, top) as the state the program starts in.
void Start(Simulation &simulation, const QString &rows, int left, int top, const QString &rule = "B3/S23")
{
    simulation.startWith({GridFromText(rows, left, top), ParseRule(rule.toStdString()), std::nullopt}, "test.rle");
}

// Everything an undo puts back and the windows show, as text.
QString Observed(const Simulation &simulation)
{
    const BoardState &state = simulation.state();
    const Statistics &s = state.statistics;
    return QStringList{
        "board " + QString::fromStdString(RowsOf(state.current, 0, 0, 60, 60)),
        "saved " + QString::fromStdString(RowsOf(state.saved, 0, 0, 60, 60)),
        "rule " + QString::fromStdString(RuleText(simulation.rule())),
        QString("started %1, alive %2, steps %3, births %4").arg(state.started).arg(s.alive).arg(s.steps).arg(s.births),
        simulation.caption(),
    }.join('\n');
}

} // namespace

class TestSimulation : public QObject {
    Q_OBJECT

private slots:
    void selectionCommands_data();
    void selectionCommands();
    void selectingIsNoEdit();
    void moveAndPaste_data();
    void moveAndPaste();
    void startUp();
    void step_data();
    void step();
    void stepBack();
    void everyKindOfStepUndoneAndRedone_data();
    void everyKindOfStepUndoneAndRedone();
    void unchangedCommandsAddNoStep_data();
    void unchangedCommandsAddNoStep();
    void strokeIsOneStep();
    void loadTakesPresetTables();
    void presetIndex_data();
    void presetIndex();
    void startPattern();
    void boardSize();
    void wrappingRun();
    void largeBoardUndoKeepsWithinBudget_data();
    void largeBoardUndoKeepsWithinBudget();
    void runsGollyPatternsAsBgolly_data();
    void runsGollyPatternsAsBgolly();
    void undoStaysWithinBudgetAcrossSizes();
    void generationAfterAnEdit_data();
    void generationAfterAnEdit();
    void commandsAfterUntoldGenerations_data();
    void commandsAfterUntoldGenerations();
};

void TestSimulation::startUp()
{
    Simulation simulation;
    const Statistics &s = simulation.state().statistics;
    QCOMPARE(LiveCells(simulation.state().current), 0);
    QCOMPARE(QString::fromStdString(RuleText(simulation.rule())), QString("B3/S23"));
    QCOMPARE(int(s.total), 3600);
    QCOMPARE(int(s.dead), 3600);
    QCOMPARE(s.steps, 0);
    QCOMPARE(simulation.caption(), QString("Tessaly"));
    QVERIFY(!simulation.canUndo());
    QVERIFY(!simulation.canRedo());
    QVERIFY(!simulation.canStepBack());
    QCOMPARE(simulation.series().Size(), std::size_t(1));
}

// What `generations` generations give, and what the last of them told.
void TestSimulation::step_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("generations");
    QTest::addColumn<QString>("after"); // rows at (9, 9), 5 x 5; the pattern starts at (10, 10)
    QTest::addColumn<QString>("told");  // unchanged, empty, period k, or -
    QTest::newRow("block") << "xx/xx" << "B3/S23" << 1 << "...../.xx../.xx../...../....." << "unchanged";
    QTest::newRow("lone cell, dead") << "x" << "B3/S23" << 1 << "...../...../...../...../....." << "empty";
    QTest::newRow("lone cell, then nothing") << "x" << "B3/S23" << 2 << "...../...../...../...../....." << "unchanged, empty";
    QTest::newRow("blinker, first") << "xxx" << "B3/S23" << 1 << "..x../..x../..x../...../....." << "-";
    QTest::newRow("blinker, second") << "xxx" << "B3/S23" << 2 << "...../.xxx./...../...../....." << "period 2";
    QTest::newRow("blinker, third") << "xxx" << "B3/S23" << 3 << "..x../..x../..x../...../....." << "-";
    QTest::newRow("glider") << ".x./..x/xxx" << "B3/S23" << 4 << "...../...../...x./....x/..xxx" << "-";
    QTest::newRow("four neighbours") << "xxx" << "B1/SV" << 1 << ".xxx./x...x/.xxx./...../....." << "-";
    QTest::newRow("seeds") << "xx" << "B2/S" << 1 << ".xx../...../.xx../...../....." << "-";
}

void TestSimulation::step()
{
    QFETCH(QString, rows);
    QFETCH(QString, rule);
    QFETCH(int, generations);
    QFETCH(QString, after);
    QFETCH(QString, told);
    Simulation simulation;
    Start(simulation, rows, 10, 10, rule);
    QSignalSpy board(&simulation, &Simulation::boardChanged);
    QSignalSpy statistics(&simulation, &Simulation::statisticsChanged);
    StepOutcome outcome;
    for (int g = 0; g < generations; ++g)
        outcome = simulation.step();
    QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 9, 9, 5, 5)), after);
    QStringList said;
    if (outcome.unchanged)
        said << "unchanged";
    if (outcome.empty)
        said << "empty";
    if (outcome.newPeriod)
        said << QString("period %1").arg(outcome.newPeriod);
    QCOMPARE(said.isEmpty() ? QString("-") : said.join(", "), told);
    QCOMPARE(simulation.state().statistics.steps, generations);
    QCOMPARE(board.size(), generations);
    QCOMPARE(statistics.size(), generations);
    QCOMPARE(simulation.series().Newest().generation, std::uint64_t(generations));
}

void TestSimulation::stepBack()
{
    Simulation simulation;
    Start(simulation, "xxx", 10, 10);
    QSignalSpy canStepBack(&simulation, &Simulation::canStepBackChanged);
    QVERIFY(!simulation.stepBack());
    simulation.step();
    simulation.step();
    simulation.step();
    QCOMPARE(canStepBack.size(), 1);
    QVERIFY(simulation.stepBack());
    QCOMPARE(simulation.state().statistics.steps, 2);
    QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 9, 9, 5, 5)),
             QString("...../.xxx./...../...../....."));
    QCOMPARE(simulation.period(), 2);
    QVERIFY(simulation.stepBack());
    QVERIFY(simulation.stepBack());
    QCOMPARE(simulation.state().statistics.steps, 0);
    QVERIFY(!simulation.canStepBack());
    QCOMPARE(canStepBack.size(), 2);
    QCOMPARE(canStepBack.last().first().toBool(), false);
    // An edit forgets the generations.
    simulation.step();
    QVERIFY(simulation.canStepBack());
    simulation.toggleCell(0, 0);
    QVERIFY(!simulation.canStepBack());
    QCOMPARE(simulation.period(), 0);
}

void TestSimulation::everyKindOfStepUndoneAndRedone_data()
{
    using Command = std::function<void(Simulation &)>;
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("name");
    QTest::newRow("click") << Command([](Simulation &s) { s.toggleCell(3, 4); }) << "Draw";
    QTest::newRow("stroke") << Command([](Simulation &s) {
        s.beginStroke(1, 1);
        s.continueStroke(5, 1);
        s.finishStroke();
    }) << "Draw";
    QTest::newRow("Random seed") << Command([](Simulation &s) { s.randomSeed(); }) << "Random seed";
    QTest::newRow("New game") << Command([](Simulation &s) { s.newGame(); }) << "New game";
    QTest::newRow("Reset") << Command([](Simulation &s) { s.reset(); }) << "Reset";
    QTest::newRow("rule") << Command([](Simulation &s) { s.setRule(ParseRule("B36/S23")); }) << "Rule";
    QTest::newRow("neighbourhood") << Command([](Simulation &s) { s.setNeighbourhood(FourCell); })
                                   << "Neighbourhood";
    QTest::newRow("load") << Command([](Simulation &s) {
        s.loadPattern({GridFromText("x.x", 1, 1), ParseRule("B2/S"), std::nullopt}, "/tmp/seeds.rle");
    }) << "Load";
    QTest::newRow("two as one") << Command([](Simulation &s) {
        s.asOneEdit("Both", [&] {
            s.toggleCell(0, 0);
            s.setNeighbourhood(FourCell);
        });
    }) << "Both";
}

// From a run that started from a glider and went two generations, each
// command and then undo gives exactly what was there before, redo exactly
// what was there after.
void TestSimulation::everyKindOfStepUndoneAndRedone()
{
    using Command = std::function<void(Simulation &)>;
    QFETCH(Command, command);
    QFETCH(QString, name);
    Simulation simulation;
    Start(simulation, ".x./..x/xxx", 20, 20);
    simulation.rememberStartPattern();
    simulation.step();
    simulation.step();
    QSignalSpy undo(&simulation, &Simulation::canUndoChanged);
    QSignalSpy redo(&simulation, &Simulation::canRedoChanged);
    const QString before = Observed(simulation);
    command(simulation);
    const QString after = Observed(simulation);
    QVERIFY(after != before);
    QCOMPARE(simulation.undoStack()->count(), 1);
    QCOMPARE(simulation.undoStack()->undoText(), name);
    QCOMPARE(undo.size(), 1);

    simulation.undo();
    QCOMPARE(Observed(simulation), before);
    QVERIFY(!simulation.canUndo());
    QVERIFY(simulation.canRedo());
    QCOMPARE(redo.size(), 1);
    simulation.redo();
    QCOMPARE(Observed(simulation), after);
    QVERIFY(!simulation.canRedo());
}

void TestSimulation::unchangedCommandsAddNoStep_data()
{
    using Command = std::function<void(Simulation &)>;
    QTest::addColumn<Command>("command");
    QTest::newRow("Reset at the start pattern") << Command([](Simulation &s) { s.reset(); });
    QTest::newRow("New game on an empty board") << Command([](Simulation &s) { s.newGame(); });
    QTest::newRow("the rule in force") << Command([](Simulation &s) { s.setRule(ParseRule("B3/S23")); });
    QTest::newRow("the neighbourhood in force") << Command([](Simulation &s) { s.setNeighbourhood(EightCell); });
    QTest::newRow("a click off the board") << Command([](Simulation &s) { s.toggleCell(60, 0); });
    QTest::newRow("generations") << Command([](Simulation &s) { s.step(); });
}

void TestSimulation::unchangedCommandsAddNoStep()
{
    using Command = std::function<void(Simulation &)>;
    QFETCH(Command, command);
    Simulation simulation;
    QSignalSpy undo(&simulation, &Simulation::canUndoChanged);
    command(simulation);
    QCOMPARE(simulation.undoStack()->count(), 0);
    QVERIFY(undo.isEmpty());
}

// Undo is offered from the stroke's start, which ends what there was to
// redo; the stroke is one step however long.
void TestSimulation::strokeIsOneStep()
{
    Simulation simulation;
    simulation.toggleCell(9, 9);
    simulation.undo();
    QVERIFY(simulation.canRedo());
    simulation.beginStroke(0, 0);
    QVERIFY(simulation.canUndo());
    QVERIFY(!simulation.canRedo());
    simulation.continueStroke(3, 0);
    simulation.toggleCell(5, 5); // another button during the stroke
    simulation.continueStroke(3, 2);
    QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 0, 0, 6, 6)),
             QString("xxxx../...x../...x../....../....../.....x"));
    QCOMPARE(int(simulation.state().statistics.alive), 7);
    simulation.finishStroke();
    QCOMPARE(simulation.undoStack()->count(), 1);
    simulation.undo();
    QCOMPARE(LiveCells(simulation.state().current), 0);

    // A press whose release never came (a dialog took it) is finished by the
    // next press: two strokes, two steps.
    simulation.beginStroke(0, 0);
    simulation.beginStroke(9, 9);
    simulation.finishStroke();
    QCOMPARE(simulation.undoStack()->count(), 2);
    simulation.undo();
    QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 0, 0, 1, 1)), QString("x"));
    QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 9, 9, 1, 1)), QString("."));
}

// A pattern's rule that a built-in rule has in the counts its neighbourhood
// knows becomes that rule's own tables; the custom rule's boxes are told the
// rule as the file wrote it.
void TestSimulation::loadTakesPresetTables()
{
    Simulation simulation;
    QSignalSpy loaded(&simulation, &Simulation::ruleLoaded);
    QSignalSpy caption(&simulation, &Simulation::captionChanged);
    simulation.loadPattern({GridFromText("x", 5, 5), ParseRule("B4/S234V"), std::nullopt}, "/some/where/walls.v2.rle");
    QCOMPARE(TableText(simulation.state().birth), QString("000011111"));
    QCOMPARE(TableText(simulation.state().survive), QString("001111000"));
    QCOMPARE(simulation.state().neighbourhood, FourCell);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(TableText(loaded.first().first().value<Rule>().birth), QString("000010000"));
    QCOMPARE(caption.size(), 1);
    QCOMPARE(caption.first().first().toString(), QString("Tessaly - [walls.v2.rle]"));
    QCOMPARE(simulation.patternName(), QString("walls.v2"));
    QCOMPARE(int(simulation.state().statistics.alive), 1);

    // A pattern without a rule keeps the rule in force.
    simulation.loadPattern({GridFromText("x", 6, 6), std::nullopt, std::nullopt}, "plain.life");
    QCOMPARE(simulation.state().neighbourhood, FourCell);
    QCOMPARE(loaded.size(), 1);
}

void TestSimulation::presetIndex_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("index"); // -1: none
    QTest::newRow("Game of life") << "B3/S23" << 0;
    QTest::newRow("Game of life, four neighbours") << "B3/S23V" << 0;
    QTest::newRow("Labirynth") << "B3/S12345" << 1;
    QTest::newRow("Cities and walls, four neighbours") << "B4/S234V" << 2;
    QTest::newRow("Cities and walls without 8") << "B4567/S2345" << -1;
    QTest::newRow("Seeds") << "B2/S" << 4;
    QTest::newRow("Growth") << "B1/S1" << 7;
    QTest::newRow("HighLife") << "B36/S23" << -1;
    QTest::newRow("nothing") << "B/S" << -1;
}

void TestSimulation::presetIndex()
{
    QFETCH(QString, rule);
    QFETCH(int, index);
    QCOMPARE(PresetIndexOf(ParseRule(rule.toStdString())).value_or(-1), index);
}

// Start remembers the start pattern once per run; Reset brings it back,
// New game empties it.
void TestSimulation::startPattern()
{
    Simulation simulation;
    Start(simulation, "xxx", 10, 10);
    QCOMPARE(LiveCells(simulation.state().saved), 0);
    simulation.rememberStartPattern();
    simulation.step();
    simulation.toggleCell(0, 0);
    simulation.rememberStartPattern(); // the same run
    simulation.reset();
    QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 9, 9, 5, 5)),
             QString("...../.xxx./...../...../....."));
    QCOMPARE(LiveCells(simulation.state().current), 3);
    QCOMPARE(int(simulation.state().started), 0);
    QCOMPARE(simulation.state().statistics.steps, 0);
    simulation.newGame();
    QCOMPARE(LiveCells(simulation.state().saved), 0);
}

// A new size keeps the cells that fit, centred, on both boards; it is one
// step, and the statistics count the new board.
void TestSimulation::boardSize()
{
    Simulation simulation;
    Start(simulation, ".x./..x/xxx", 0, 0);
    simulation.rememberStartPattern();
    QSignalSpy topology(&simulation, &Simulation::topologyChanged);
    simulation.setTopology({101, 80, true});
    const BoardState &state = simulation.state();
    QCOMPARE(state.current.Width(), 101);
    QCOMPARE(state.current.Height(), 80);
    QVERIFY(state.wrap);
    QCOMPARE(QString::fromStdString(RowsOf(state.current, 20, 10, 3, 3)), QString(".x./..x/xxx"));
    QCOMPARE(QString::fromStdString(RowsOf(state.saved, 20, 10, 3, 3)), QString(".x./..x/xxx"));
    QCOMPARE(int(state.statistics.total), 8080);
    QCOMPARE(int(state.statistics.alive), 5);
    QCOMPARE(topology.size(), 1);
    QCOMPARE(simulation.undoStack()->undoText(), QString("Board size"));

    // Smaller again: what lies outside goes.
    simulation.setTopology({10, 10, false});
    QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 0, 0, 10, 10)),
             QString("........../........../........../........../........../"
                     "........../........../........../........../.........."));
    simulation.undo();
    simulation.undo();
    QCOMPARE(simulation.topology(), Topology{});
    QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 0, 0, 3, 3)), QString(".x./..x/xxx"));
    QCOMPARE(int(simulation.state().statistics.total), 3600);
    QCOMPARE(topology.size(), 4);

    // The same size and edges again change nothing.
    simulation.setTopology({60, 60, false});
    QCOMPARE(simulation.undoStack()->index(), 0);
}

// On a 10 x 10 torus a glider leaving at the bottom right comes back at the
// top left, and after 40 generations it is where it started.
void TestSimulation::wrappingRun()
{
    Simulation simulation;
    Grid glider(10, 10);
    for (const auto &[x, y] : {std::pair{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
        glider[glider.Index(x, y)] = 1;
    simulation.loadPattern({glider, std::nullopt, Topology{10, 10, true}}, "glider.rle");
    QCOMPARE(simulation.topology(), (Topology{10, 10, true}));
    const Grid start = simulation.state().current;
    for (int generation = 1; generation <= 40; ++generation) {
        simulation.step();
        QCOMPARE(int(simulation.state().statistics.alive), 5);
        if (generation == 28)
            QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 7, 7, 3, 3)), QString(".x./..x/xxx"));
    }
    QVERIFY(simulation.state().current == start);
    QCOMPARE(simulation.period(), 40);
}

Q_DECLARE_METATYPE(CellRect)

void TestSimulation::selectionCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<CellRect>("selection");
    QTest::addColumn<QString>("after");        // the cells of (10, 9) to (13, 12)
    QTest::addColumn<CellRect>("selectionAfter");
    // The start: an L of four cells at (10, 10), "..../xx../x.../x..." in
    // the same window.
    QTest::newRow("clear") << "clear" << CellRect{10, 10, 1, 2} << "..../.x../..../x..." << CellRect{10, 10, 1, 2};
    QTest::newRow("clear outside") << "clear outside" << CellRect{10, 10, 2, 2} << "..../xx../x.../...."
                                   << CellRect{10, 10, 2, 2};
    QTest::newRow("random fill, 100 %") << "fill" << CellRect{11, 11, 3, 2} << "..../xx../xxxx/xxxx"
                                        << CellRect{11, 11, 3, 2};
    QTest::newRow("flip left-right") << "flip left-right" << CellRect{10, 10, 4, 3} << "..../..xx/...x/...x"
                                     << CellRect{10, 10, 4, 3};
    QTest::newRow("flip top-bottom") << "flip top-bottom" << CellRect{10, 10, 4, 3} << "..../x.../x.../xx.."
                                     << CellRect{10, 10, 4, 3};
    QTest::newRow("rotate clockwise, square") << "rotate clockwise" << CellRect{10, 10, 3, 3}
                                              << "..../xxx./..x./...." << CellRect{10, 10, 3, 3};
    QTest::newRow("rotate anticlockwise, square") << "rotate anticlockwise" << CellRect{10, 10, 3, 3}
                                                  << "..../..../x.../xxx." << CellRect{10, 10, 3, 3};
    // 4 x 3 turns into 3 x 4 about the same centre, half a cell up rounded
    // to a whole one.
    QTest::newRow("rotate clockwise, 4 x 3") << "rotate clockwise" << CellRect{10, 10, 4, 3}
                                             << "xxx./..x./..../...." << CellRect{10, 9, 3, 4};
}

// Each command on the selection changes the cells it should, as one edit
// whose undo brings back the cells and the selection, and whose redo the
// result.
void TestSimulation::selectionCommands()
{
    QFETCH(QString, command);
    QFETCH(CellRect, selection);
    QFETCH(QString, after);
    QFETCH(CellRect, selectionAfter);
    Simulation simulation;
    simulation.startWith({GridFromText("xx/x./x.", 10, 10), std::nullopt, std::nullopt}, "l.rle");
    simulation.select(selection);
    const auto cells = [&] { return QString::fromStdString(RowsOf(simulation.state().current, 10, 9, 4, 4)); };
    const QString before = cells();
    QCOMPARE(before, QString("..../xx../x.../x..."));
    if (command == "clear")
        simulation.clearSelection();
    else if (command == "clear outside")
        simulation.clearOutsideSelection();
    else if (command == "fill")
        simulation.fillSelection(100);
    else if (command.startsWith("flip"))
        simulation.flipSelection(command == "flip left-right");
    else
        QVERIFY(simulation.rotateSelection(command == "rotate clockwise"));
    QCOMPARE(cells(), after);
    QCOMPARE(*simulation.selection(), selectionAfter);
    QCOMPARE(simulation.undoStack()->count(), 1);
    QCOMPARE(LiveCells(simulation.state().current), after.count('x'));
    simulation.undo();
    QCOMPARE(cells(), before);
    QCOMPARE(*simulation.selection(), selection);
    simulation.redo();
    QCOMPARE(cells(), after);
    QCOMPARE(*simulation.selection(), selectionAfter);
}

// Making, growing, shrinking and removing a selection are no edits; a turn
// that would leave a bounded board changes nothing; without a selection the
// commands do nothing.
void TestSimulation::selectingIsNoEdit()
{
    Simulation simulation;
    simulation.startWith({GridFromText("xx/x./x.", 10, 10), std::nullopt, std::nullopt}, "l.rle");
    QSignalSpy changed(&simulation, &Simulation::selectionChanged);
    simulation.selectAll();
    QCOMPARE(*simulation.selection(), (CellRect{10, 10, 2, 3}));
    simulation.select({5, 5, 20, 20});
    simulation.shrinkSelection();
    QCOMPARE(*simulation.selection(), (CellRect{10, 10, 2, 3}));
    // Only the live cells within it count: the L's stem below its top row.
    simulation.select({9, 11, 5, 5});
    simulation.shrinkSelection();
    QCOMPARE(*simulation.selection(), (CellRect{10, 11, 1, 2}));
    simulation.select({55, 58, 10, 10});
    QCOMPARE(*simulation.selection(), (CellRect{55, 58, 5, 2}));
    // 5 x 2 at the bottom edge would become 2 x 5 reaching below it.
    QVERIFY(!simulation.rotateSelection(true));
    simulation.removeSelection();
    QVERIFY(!simulation.selection());
    simulation.clearSelection();
    simulation.flipSelection(true);
    QVERIFY(!simulation.rotateSelection(false));
    QCOMPARE(changed.count(), 7);
    QCOMPARE(simulation.undoStack()->count(), 0);
    QCOMPARE(LiveCells(simulation.state().current), 4);

    // A board of another size or edges drops the selection; its undo
    // brings it back.
    simulation.selectAll();
    simulation.setTopology({80, 60, false});
    QVERIFY(!simulation.selection());
    simulation.undo();
    QCOMPARE(*simulation.selection(), (CellRect{10, 10, 2, 3}));
    Simulation empty;
    empty.selectAll();
    QVERIFY(!empty.selection());
}

void TestSimulation::moveAndPaste_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("command"); // "move dx dy" or "paste x y mode" (the L copied from its selection)
    QTest::addColumn<QPoint>("window");   // the top left of the 6 x 4 cells compared
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("alive");
    QTest::addColumn<CellRect>("selection"); // after the command: the cells moved, or those pasted
    // The L of four cells at (10, 10), selected as 2 x 3.
    QTest::newRow("move, overlapping") << false << "move 1 1" << QPoint(10, 10) << "....../.xx.../.x..../.x...."
                                       << 4 << CellRect{11, 11, 2, 3};
    // Column 60 lies off the board: its cell is lost, or comes in at 0.
    QTest::newRow("move, partly off the board") << false << "move 49 0" << QPoint(56, 10)
                                                << "...x../...x../...x../......" << 3 << CellRect{59, 10, 1, 3};
    QTest::newRow("move, across a torus edge") << true << "move 49 0" << QPoint(56, 10)
                                               << "...x../...x../...x../......" << 4 << CellRect{59, 10, 2, 3};
    QTest::newRow("paste or") << false << "paste 11 10 or" << QPoint(10, 10) << "xxx.../xx..../xx..../......"
                              << 7 << CellRect{11, 10, 2, 3};
    QTest::newRow("paste copy") << false << "paste 11 10 copy" << QPoint(10, 10) << "xxx.../xx..../xx..../......"
                                << 7 << CellRect{11, 10, 2, 3};
    QTest::newRow("paste xor") << false << "paste 11 10 xor" << QPoint(10, 10) << "x.x.../xx..../xx..../......"
                               << 6 << CellRect{11, 10, 2, 3};
    QTest::newRow("paste xor onto itself") << false << "paste 10 10 xor" << QPoint(10, 10)
                                           << "....../....../....../......" << 0 << CellRect{10, 10, 2, 3};
    QTest::newRow("paste off the bottom right") << false << "paste 59 58 or" << QPoint(54, 56)
                                                << "....../....../.....x/.....x" << 6 << CellRect{59, 58, 1, 2};
    QTest::newRow("paste across a torus corner") << true << "paste 59 58 or" << QPoint(54, 56)
                                                 << "....../....../.....x/.....x" << 8 << CellRect{59, 58, 2, 3};
}

// Moving the selection's cells and pasting a copy of them: one edit each,
// cut off at a bounded board's edges and wrapping on a torus; undo brings
// the L back.
void TestSimulation::moveAndPaste()
{
    QFETCH(bool, wrap);
    QFETCH(QString, command);
    QFETCH(QPoint, window);
    QFETCH(QString, after);
    QFETCH(int, alive);
    QFETCH(CellRect, selection);
    Simulation simulation;
    simulation.startWith({GridFromText("xx/x./x.", 10, 10), std::nullopt, std::nullopt}, "l.rle");
    if (wrap) {
        simulation.setTopology({60, 60, true});
        simulation.undoStack()->clear();
    }
    simulation.select({10, 10, 2, 3});
    const QStringList words = command.split(' ');
    if (words[0] == "move") {
        simulation.moveSelection(words[1].toInt(), words[2].toInt());
    } else {
        const Grid copied = simulation.selectedCells();
        QCOMPARE(QString::fromStdString(RowsOf(copied, 0, 0, 2, 3)), QString("xx/x./x."));
        const PasteMode mode = words[3] == "or" ? PasteMode::Or : words[3] == "copy" ? PasteMode::Copy : PasteMode::Xor;
        simulation.pasteAt(copied, words[1].toInt(), words[2].toInt(), mode);
    }
    QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, window.x(), window.y(), 6, 4)), after);
    QCOMPARE(LiveCells(simulation.state().current), alive);
    QCOMPARE(*simulation.selection(), selection);
    if (wrap && words[0] == "move")
        QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 0, 10, 1, 1)), QString("x"));
    QCOMPARE(simulation.undoStack()->count(), 1);
    simulation.undo();
    QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 10, 10, 2, 3)), QString("xx/x./x."));
    QCOMPARE(LiveCells(simulation.state().current), 4);
}

void TestSimulation::largeBoardUndoKeepsWithinBudget_data()
{
    QTest::addColumn<int>("side");     // of the areas filled, 0 for Random seed on the whole board
    QTest::addColumn<int>("edits");
    QTest::addColumn<int>("kept");
    // Each 100 x 100 area takes 2 words a row, 3.2 KB before and after: the
    // budget holds thousands (the stack's limit, 1000, comes first).
    QTest::newRow("100 x 100 areas: every edit kept") << 100 << 4 << 4;
    // Each Random seed changes cells all over the board: 2 MiB before and
    // 2 MiB after, so 16 fit in 64 MiB.
    QTest::newRow("whole boards: the newest 16") << 0 << 17 << 16;
}

// At 4096 x 4096 an edit holds the cells of the rectangle it changed, before
// and after: many small edits are kept and undone to the board they started
// from, and edits of the whole board are kept as far as the budget goes.
void TestSimulation::largeBoardUndoKeepsWithinBudget()
{
    QFETCH(int, side);
    QFETCH(int, edits);
    QFETCH(int, kept);
    Simulation simulation;
    simulation.setTopology({4096, 4096, false});
    simulation.undoStack()->clear();
    // The boards before and after each edit, by their hashes (whole boards
    // of 16 MiB would be too many).
    const auto hash = [&] { return HashOf(ToBits(simulation.state().current)); };
    std::vector<std::uint64_t> boards{hash()};
    for (int i = 0; i < edits; ++i) {
        if (side == 0) {
            simulation.randomSeed();
        } else {
            // Areas along a diagonal, each a checkerboard of its own phase; the
            // first one cell right of a word's start, so that its first 64
            // cells lie across two words of the board.
            simulation.asOneEdit(QStringLiteral("Fill"), [&] {
                Grid &cells = simulation.stateForTest().current;
                const int left = (37 * i + 1) % (4096 - side), top = (53 * i) % (4096 - side);
                for (int x = left; x < left + side; ++x)
                    for (int y = top; y < top + side; ++y)
                        cells[cells.Index(x, y)] = std::uint8_t((x + y + i) % 2);
            });
        }
        boards.push_back(hash());
    }
    QCOMPARE(simulation.undoStack()->count(), kept);
    QVERIFY(simulation.edits().Bytes() <= EditRecorder::Budget);
    if (side != 0)
        QCOMPARE(simulation.edits().Bytes(), std::size_t(edits) * 2 * 2 * 8 * side);
    for (int undone = 1; undone <= kept; ++undone) {
        simulation.undo();
        QVERIFY2(hash() == boards[std::size_t(edits - undone)], qPrintable(QString("undo %1").arg(undone)));
    }
    QVERIFY(!simulation.canUndo());
    for (int i = 1; i <= kept; ++i)
        simulation.redo();
    QCOMPARE(hash(), boards.back());
}

void TestSimulation::runsGollyPatternsAsBgolly_data()
{
    QTest::addColumn<QString>("file"); // in golly's collection
    QTest::addColumn<int>("width");    // the board it opens on
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("generations");

    // Tori named by the files' rules.
    QTest::newRow("agar on a 72 x 48 torus") << "Life/Bounded-Grids/agar-p3.rle" << 72 << 48 << true << 30;
    QTest::newRow("herringbone agar, 48 x 48 torus")
        << "Life/Bounded-Grids/herringbone-agar-p14.rle" << 48 << 48 << true << 60;
    QTest::newRow("rows of ten words around a 600 x 136 torus")
        << "Life/Bounded-Grids/lightspeed-bubble.rle" << 600 << 136 << true << 200;
    // Larger than the start-up board: fitted, bounded; the gliders leave
    // the gun and pile up at the edges.
    QTest::newRow("a glider gun, fitted") << "Life/Guns/period-52-glider-gun.rle" << 0 << 0 << false << 400;
    QTest::newRow("a wide ticker, fitted") << "Life/Guns/golly-ticker.rle" << 0 << 0 << false << 40;
}

// A file from golly's collection, opened on a board that holds it, loaded
// into the model and run: the board and population after the run are the
// ones bgolly gives for the same cells, size and edges.
void TestSimulation::runsGollyPatternsAsBgolly()
{
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, wrap);
    QFETCH(int, generations);
    const QString path = "/usr/share/golly/Patterns/" + file;
    const QString bgolly = "/usr/bin/bgolly";
    if (!QFileInfo::exists(path) || !QFileInfo(bgolly).isExecutable())
        QSKIP("golly is not installed");

    Simulation simulation;
    Pattern pattern;
    try {
        pattern = ReadPatternAny(path.toStdString(), Placement{BoardSize, BoardSize, true});
    } catch (const FileError &error) {
        QFAIL(error.what());
    }
    simulation.loadPattern(pattern, path);
    if (width != 0)
        QCOMPARE(simulation.topology(), (Topology{width, height, wrap}));
    QVERIFY(simulation.topology().width > BoardSize || simulation.topology().height > BoardSize || wrap);
    QCOMPARE(int(simulation.state().statistics.total), simulation.topology().width * simulation.topology().height);

    // The board as loaded, for bgolly, with the size and edges in its rule.
    QTemporaryDir folder;
    const QString start = folder.filePath("start.rle");
    const QString end = folder.filePath("end.rle");
    {
        QFile out(start);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(EncodeRle(simulation.state().current, simulation.rule(), "start",
                                                      simulation.topology().wrap)));
    }
    QProcess run;
    run.start(bgolly, {"-q", "-q", "-m", QString::number(generations), "-o", end, start});
    QVERIFY(run.waitForFinished(60000) && run.exitCode() == 0);
    QFile out(end);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const Cells expected = Normalised(RleCells(out.readAll()));

    for (int generation = 0; generation < generations; ++generation)
        simulation.step();
    Cells ours;
    const Grid &board = simulation.state().current;
    for (int x = 0; x < board.Width(); ++x)
        for (int y = 0; y < board.Height(); ++y)
            if (board[board.Index(x, y)] != 0)
                ours.insert({x, y});
    QCOMPARE(int(simulation.state().statistics.alive), int(expected.size()));
    QVERIFY(Normalised(ours) == expected);
}

void TestSimulation::generationAfterAnEdit_data()
{
    QTest::addColumn<QString>("edit");
    for (const char *edit : {"toggle", "stroke", "load", "undo", "reset", "random seed", "step back", "resize"})
        QTest::newRow(edit) << QString(edit);
}

// A generation after any other change of the board starts from the board
// as changed, as the plain step does: whatever the model keeps between
// generations is never taken for the board after an edit.
void TestSimulation::generationAfterAnEdit()
{
    QFETCH(QString, edit);
    Simulation simulation;
    Start(simulation, "xxx/x../.x.", 20, 20);
    simulation.rememberStartPattern();
    simulation.step();
    simulation.step();
    // Three cells in a row: a blinker, which turns in the next generation.
    const auto blinker = [&] {
        for (int x = 5; x < 8; ++x)
            simulation.toggleCell(x, 5);
    };
    if (edit == "toggle") {
        blinker();
    } else if (edit == "stroke") {
        simulation.beginStroke(40, 40);
        simulation.continueStroke(44, 40);
        simulation.finishStroke();
    } else if (edit == "load") {
        simulation.loadPattern({GridFromText("xx/xx/..x", 3, 3), std::nullopt, std::nullopt}, "b.rle");
    } else if (edit == "undo") {
        blinker();
        simulation.toggleCell(6, 6);
        simulation.undo();
    } else if (edit == "reset") {
        simulation.reset();
    } else if (edit == "random seed") {
        simulation.randomSeed();
    } else if (edit == "step back") {
        QVERIFY(simulation.stepBack());
    } else if (edit == "resize") {
        simulation.setTopology({70, 64, true});
    }
    BoardState expected = simulation.state();
    ReferenceStep(expected);
    simulation.step();
    QVERIFY(simulation.state().current == expected.current);
    QCOMPARE(simulation.state().statistics.alive, expected.statistics.alive);
}

// Steps of a large board followed by a small one: the stack keeps only the
// newest steps whose boards fit the budget together.
void TestSimulation::undoStaysWithinBudgetAcrossSizes()
{
    Simulation simulation;
    simulation.setTopology({4096, 4096, false});
    for (int i = 0; i < 8; ++i)
        simulation.toggleCell(i, 0);
    simulation.setTopology({60, 60, false});
    const std::size_t held = simulation.edits().Bytes();
    const QUndoStack *stack = simulation.undoStack();
    QVERIFY2(held <= EditRecorder::Budget, qPrintable(QString("%1 MiB held").arg(held >> 20)));
    QVERIFY(stack->count() >= 2);
    // The newest come back: the resize, then the last toggle.
    simulation.undo();
    QCOMPARE(simulation.topology().width, 4096);
    simulation.undo();
    QCOMPARE(QString::fromStdString(RowsOf(simulation.state().current, 0, 0, 8, 1)), QString("xxxxxxx."));
}

void TestSimulation::commandsAfterUntoldGenerations_data()
{
    using Command = std::function<void(Simulation &)>;
    QTest::addColumn<Command>("command");
    QTest::newRow("step back") << Command([](Simulation &model) { model.stepBack(); });
    QTest::newRow("undo") << Command([](Simulation &model) { model.undo(); });
    QTest::newRow("draw") << Command([](Simulation &model) { model.toggleCell(3, 3); });
    QTest::newRow("stroke") << Command([](Simulation &model) {
        model.beginStroke(2, 2);
        model.step();
        model.continueStroke(4, 2);
        model.finishStroke();
    });
    QTest::newRow("random seed") << Command([](Simulation &model) { model.randomSeed(); });
    QTest::newRow("reset") << Command([](Simulation &model) { model.reset(); });
    QTest::newRow("new game, undone") << Command([](Simulation &model) {
        model.newGame();
        model.undo();
    });
    QTest::newRow("rule, undone") << Command([](Simulation &model) {
        model.setRule(ParseRule("B36/S23"));
        model.undo();
    });
    QTest::newRow("board size") << Command([](Simulation &model) { model.setTopology({70, 50, false}); });
    QTest::newRow("start with a pattern") << Command([](Simulation &model) {
        model.startWith({GridFromText("xxx", 5, 5), std::nullopt, std::nullopt}, "blinker.rle");
    });
}

// Generations computed but not yet told to the windows (a tick still
// going) are the board every command works on, as if each had been told.
void TestSimulation::commandsAfterUntoldGenerations()
{
    using Command = std::function<void(Simulation &)>;
    QFETCH(Command, command);
    Simulation untold;
    Simulation told;
    for (Simulation *simulation : {&untold, &told}) {
        Start(*simulation, ".xx/xx./.x.", 28, 28);
        simulation->toggleCell(0, 0); // a step to undo
        simulation->rememberStartPattern();
    }
    for (int i = 0; i < 5; ++i) {
        untold.stepSilently();
        told.step();
    }
    command(untold);
    command(told);
    QCOMPARE(Observed(untold), Observed(told));
    QVERIFY(untold.state().current == told.state().current);
    // And the generation after it.
    untold.stepSilently();
    untold.publish();
    told.step();
    QCOMPARE(Observed(untold), Observed(told));
    QVERIFY(untold.state().current == told.state().current);
}

QTEST_GUILESS_MAIN(TestSimulation)
#include "tst_simulation.moc"
