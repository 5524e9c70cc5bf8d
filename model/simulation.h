// The program's model: the board with its start pattern, rule and
// statistics, the generations remembered, the population series, the random
// source, the stroke being painted, the undo stack and the name of the
// pattern loaded. The windows show what it signals and call its operations;
// it knows nothing of them. A step is a generation; an edit is an entry of
// the undo stack, which EditRecorder keeps.
#pragma once

#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "engine/apgcode.h"
#include "engine/history.h"
#include "engine/motion.h"
#include "engine/random.h"
#include "engine/series.h"
#include "engine/stroke.h"
#include "model/editrecorder.h"
#include "patterns/formats.h"
#include "patterns/rule.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <memory>
#include <optional>

struct LastBoard;

// What one generation did, for the run to tell the user.
struct StepOutcome {
    bool unchanged = false; // no cell changed
    bool empty = false;     // no cell is alive
    int newPeriod = 0;      // a period of 2 or more found by this generation, else 0
    // A spaceship found by this generation: it moves by (dx, dy) every
    // `period` generations (period 0: none).
    Motion newMotion;
};

// The index in PresetTable of the built-in rule with the counts of `rule`,
// or nullopt. Only the counts a cell can have in the rule's neighbourhood
// are compared (0..4 with four neighbours), since RLE leaves the others out
// of a four-cell rule.
std::optional<int> PresetIndexOf(const Rule &rule);

class Simulation : public QObject {
    Q_OBJECT

public:
    // Both boards empty, the rule "Game of life" with eight neighbours, every
    // counter of the run 0 and the cell counts those of the empty board.
    explicit Simulation(QObject *parent = nullptr);
    ~Simulation() override;

    // The board shown, with its start pattern, rule and statistics: after
    // stepSilently(), the newest generation computed, also before publish().
    const BoardState &state() const
    {
        catchUp();
        return state_;
    }
    // For tests that set cells up directly: nothing is signalled.
    BoardState &stateForTest()
    {
        catchUp();
        bitsHoldBoard_ = false;
        return state_;
    }
    Rule rule() const { return RuleOf(state_); }
    Topology topology() const { return TopologyOf(state_); }
    // The period of the board shown (see GenerationHistory::Period), 0 when
    // no repeat is known.
    int period() const;
    // What the board shown is: still life, oscillator or spaceship, found
    // among the generations remembered (from how the board repeats, in the
    // same place or moved); unknown on an empty board.
    Identity identity() const;
    // Its apgcode ("xq4_153"), empty while the class is unknown. Worked out
    // once for each pattern found, when first asked for.
    QString patternCode() const;
    bool canStepBack() const;
    // The population since the run's start pattern.
    const PopulationSeries &series() const { return series_; }
    // The name of the pattern last loaded ("glider.rle", "clipboard"),
    // empty before the first load.
    const QString &loadedName() const { return loadedName_; }
    // The window's caption: "Tessaly", or "Tessaly - [name]" after a load.
    QString caption() const;
    // The loaded name without its extension, for the RLE that Copy writes.
    QString patternName() const;

    // The live neighbours of cell (x, y) of the board shown, under the
    // neighbourhood and edges in force.
    int neighbours(int x, int y) const;

    // The selection: a rectangle of cells on the board, or none. Making or
    // removing it is not an edit; an edit's undo brings back the selection
    // it had.
    const std::optional<CellRect> &selection() const { return selection_; }
    // `area` cut at a bounded board's edges becomes the selection (none
    // when nothing of it is left).
    void select(const CellRect &area);
    void removeSelection();
    // The smallest rectangle holding every live cell (none on an empty
    // board), and that of the live cells within the selection.
    void selectAll();
    void shrinkSelection();
    // Commands on the selection, each one edit (nothing without one): its
    // cells cleared, those outside it cleared, its cells alive with the
    // probability `percent` / 100, flipped, turned a quarter about its
    // centre (false, changing nothing, when they would not fit a bounded
    // board). The selection follows its cells.
    void clearSelection();
    void clearOutsideSelection();
    void fillSelection(int percent);
    void flipSelection(bool leftRight);
    bool rotateSelection(bool clockwise);
    // The selection's cells moved by (dx, dy): the cells they leave become
    // dead, those they cover are replaced; cut off at a bounded board's
    // edges, across them on a torus. One edit; the selection follows (none
    // when nothing of it is left on the board).
    void moveSelection(int dx, int dy);
    // The selection's cells, for the clipboard (an empty grid without one).
    Grid selectedCells() const;
    // `pattern` put with its top-left cell at (x, y) in `mode`, as one edit
    // called "Paste"; cells off a bounded board are cut off. Its rectangle
    // (the part on the board) becomes the selection.
    void pasteAt(const Grid &pattern, int x, int y, PasteMode mode);

    // The edits to undo and redo; a stroke still going counts as one to undo.
    QUndoStack *undoStack() { return edits_.stack(); }
    const EditRecorder &edits() const { return edits_; }
    bool canUndo() const { return edits_.canUndo(); }
    bool canRedo() const { return edits_.canRedo(); }

    // The run. Start remembers the start pattern unless this run has one.
    void rememberStartPattern();
    // One generation: the board, the counters, the generations remembered
    // and the period. The same as stepSilently() and publish().
    StepOutcome step();
    // One generation without a word to the windows, for runs of many
    // generations between two paints: every generation is counted,
    // remembered and added to the population series as step() does, and the
    // windows learn of them all at once from publish().
    StepOutcome stepSilently();
    // Tells the windows of the generations stepSilently() computed since the last
    // publish: the board, the statistics, the series, the steps back.
    void publish();
    // Puts back the board of the generation before the one shown, with the
    // run's counters as they were then; false when none is remembered.
    bool stepBack();

    // Commands; each is one edit, none when it changes nothing.
    // Reset puts back the start pattern, New game empties the board (and the
    // start pattern), both with the counters of a run not yet started.
    void reset();
    void newGame();
    void randomSeed();
    // A cell flipped by a click; within a stroke part of the stroke's edit.
    void toggleCell(int x, int y);
    // A stroke of the pointer (engine/stroke.h), one edit from its start to
    // its end. Starting one finishes a stroke still going.
    void beginStroke(int x, int y);
    void continueStroke(int x, int y);
    void finishStroke();
    // The rule (counts and neighbourhood) in force from the next generation.
    void setRule(const Rule &rule);
    void setNeighbourhood(Neighbourhood neighbourhood);
    // The board's size (each side MinBoardSide..MaxBoardSide) and edges.
    // Both boards keep the cells that still fit, centred; the generations
    // remembered are forgotten and the cell counts follow the board.
    void setTopology(const Topology &topology);
    // The pattern's cells become the board, with the counters of a run not
    // yet started; its rule, when it names one, becomes the rule in force;
    // `name` is shown in the caption. The start pattern stays as it was
    // until the next Start.
    void loadPattern(const Pattern &pattern, const QString &name);
    // A pattern whose cells come on a board of another size, or with edges
    // of their own (a rule's ":T" suffix), brings that size and those edges.
    // The same, but as the state the program starts in: not an edit to undo.
    void startWith(const Pattern &pattern, const QString &name);
    // The board kept at a quit, loaded as `load` loads a pattern, with the
    // start pattern its run had (Reset goes back to it).
    void loadLastBoard(const LastBoard &last, const QString &name);
    void undo();
    void redo();

    // Runs `change`, calls of this model's commands, as one edit called
    // `text`; the edit is kept when something changed, also when `change`
    // ends in an exception.
    template <typename Change>
    void asOneEdit(const QString &text, Change &&change);

signals:
    // The cells of the board shown have changed.
    void boardChanged();
    // The statistics or the period have changed.
    void statisticsChanged();
    void ruleChanged();
    void topologyChanged();
    // A load applied the rule its pattern names.
    void ruleLoaded(const Rule &rule);
    void captionChanged(const QString &caption);
    void canStepBackChanged(bool canStepBack);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    // A row of the population series was added or changed.
    void seriesChanged();
    void selectionChanged();

private:
    ModelState capture() const;
    // Puts back what the state holds; the statistics follow the board.
    void restore(const ModelState &state);

    // After a change of the board other than a generation: the generations
    // remembered no longer lead to it, and the cell counts follow it.
    void cellsEdited();
    void clearBoard();
    void forgetGenerations();
    // After the generations remembered changed: the identity follows them.
    void identityUpdated();
    void placePattern(const Pattern &pattern, const QString &name);
    void setLoadedName(const QString &name);
    void setSelection(const std::optional<CellRect> &selection);
    // Runs `change` on the board's cells as one edit called `text`.
    template <typename Change>
    void editCells(const QString &text, Change &&change);
    // Tells the windows of new statistics, period and steps back.
    void statisticsUpdated();
    // Brings the cells of `current` up to the newest generation computed.
    // Cheap when they are: stepSilently() leaves them behind, so that the board
    // is turned into cells once for many generations, when it is read.
    void catchUp() const;
    const BitStepper &stepper();

    // Mutable for catchUp() only: its board may lag behind bits_ (see
    // boardBehind_), which every reader of the board brings up first.
    mutable BoardState state_{};
    // The latest generations, for their period and to step back; made by the
    // first generation computed.
    std::unique_ptr<GenerationHistory> history_;
    // The same generations' frames, to find patterns that move.
    std::unique_ptr<MotionSearch> motions_;
    // The identity of the board shown when the generations last changed,
    // and the apgcode of that pattern once asked for.
    Identity identity_;
    mutable std::optional<QString> code_;
    // The board in words while a generation is computed, and the step for
    // the rule and edges in force (kept, so that a run allocates nothing).
    BitBoard bits_;
    // bits_ holds the board: true after a generation, false after any other
    // change of the board (each signalled by boardChanged).
    bool bitsHoldBoard_ = false;
    // bits_ holds generations that state_.current does not show yet.
    mutable bool boardBehind_ = false;
    // stepSilently() changed the population series since it was last signalled.
    bool seriesMoved_ = false;
    std::optional<BitStepper> stepper_;
    Rule stepperRule_;
    bool stepperWraps_ = false;
    PopulationSeries series_;
    RandomSource random_;
    Stroke stroke_;
    QString loadedName_;
    std::optional<CellRect> selection_;
    EditRecorder edits_;
    bool couldStepBack_ = false;
};

template <typename Change>
void Simulation::editCells(const QString &text, Change &&change)
{
    asOneEdit(text, [&] {
        catchUp();
        change(state_.current);
        emit boardChanged();
        cellsEdited();
    });
}

template <typename Change>
void Simulation::asOneEdit(const QString &text, Change &&change)
{
    finishStroke();
    edits_.openChange();
    try {
        change();
    } catch (...) {
        edits_.closeChange(text);
        throw;
    }
    edits_.closeChange(text);
}
