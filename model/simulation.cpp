#include "model/simulation.h"

#include "engine/presets.h"
#include "engine/step.h"
#include "patterns/lastboard.h"

#include <QFileInfo>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>
#include <vector>

std::optional<int> PresetIndexOf(const Rule &rule)
{
    // The built-in rules count neighbours only.
    if (HasShapes(rule))
        return std::nullopt;
    const int counts = rule.neighbourhood == FourCell ? 5 : 9;
    for (int i = 0; i < int(PresetTable.size()); ++i) {
        const Preset &preset = PresetTable[i];
        if (std::equal(rule.birth.begin(), rule.birth.begin() + counts, preset.birth.begin())
            && std::equal(rule.survive.begin(), rule.survive.begin() + counts, preset.survive.begin()))
            return i;
    }
    return std::nullopt;
}

Simulation::Simulation(QObject *parent)
    : QObject(parent), edits_([this] { return capture(); }, [this](const ModelState &state) { restore(state); })
{
    ClearGrid(state_);
    RememberStartPattern(state_);
    ApplyStartupDefaults(state_);
    CountCells(state_);
    series_.Follow(state_.statistics);
    connect(&edits_, &EditRecorder::undoableChanged, this, &Simulation::canUndoChanged);
    connect(&edits_, &EditRecorder::redoableChanged, this, &Simulation::canRedoChanged);
    connect(this, &Simulation::boardChanged, this, [this] { bitsHoldBoard_ = false; });
}

Simulation::~Simulation() = default;

int Simulation::period() const
{
    return history_ ? history_->Period() : 0;
}

Identity Simulation::identity() const
{
    return identity_;
}

void Simulation::identityUpdated()
{
    Identity now;
    if (state_.statistics.alive != 0 && history_ && motions_)
        now = IdentityOf(history_->Period(), motions_->Newest());
    if (now != identity_)
        code_.reset();
    identity_ = now;
}

QString Simulation::patternCode() const
{
    if (identity_.kind == PatternClass::Unknown)
        return {};
    if (!code_) {
        // The pattern's phases are the newest boards, one period of them.
        const int width = state_.current.Width();
        const int height = state_.current.Height();
        BitBoard board(width, height);
        std::vector<CellList> phases;
        for (int back = 0; back < identity_.period; ++back) {
            const std::uint64_t *words = history_->Recorded(back);
            std::copy(words, words + BitBoard::WordsFor(width, height), board.Row(0));
            phases.push_back(FramedCells(board, state_.wrap));
        }
        code_ = QString::fromStdString(ApgCode(identity_, phases));
    }
    return *code_;
}

bool Simulation::canStepBack() const
{
    return history_ && history_->CanStepBack();
}

QString Simulation::caption() const
{
    if (loadedName_.isEmpty())
        return QStringLiteral("Tessaly");
    return QStringLiteral("Tessaly - [") + loadedName_ + ']';
}

QString Simulation::patternName() const
{
    return QFileInfo(loadedName_).completeBaseName();
}

void Simulation::rememberStartPattern()
{
    if (state_.started)
        return;
    catchUp();
    RememberStartPattern(state_);
    state_.started = 1;
}

StepOutcome Simulation::step()
{
    const StepOutcome outcome = stepSilently();
    publish();
    return outcome;
}

StepOutcome Simulation::stepSilently()
{
    const int width = state_.current.Width();
    const int height = state_.current.Height();
    if (!history_ || !history_->Holds(width, height))
        history_ = std::make_unique<GenerationHistory>(width, height);
    const bool bornNearLive = BornNearLive(RuleOf(state_));
    if (!motions_ || !motions_->Holds(width, height, state_.wrap, bornNearLive)) {
        motions_ = std::make_unique<MotionSearch>(width, height, state_.wrap, bornNearLive);
        history_->Clear();
    }
    // The bits hold the board already when nothing but generations changed
    // it since the last one.
    if (bits_.Width() != width || bits_.Height() != height) {
        bits_ = BitBoard(width, height);
        bitsHoldBoard_ = false;
    }
    if (!bitsHoldBoard_) {
        CopyToBits(state_.current, bits_);
        bitsHoldBoard_ = true;
    }
    // The board a generation starts from, the first time since the boards
    // were last forgotten.
    if (history_->Size() == 0) {
        history_->Record(bits_, state_.statistics);
        motions_->Clear();
        motions_->Record(bits_);
    }
    const int periodBefore = history_->Period();
    const Identity identityBefore = identity_;
    // The step writes the new board into the history as well, with its hash.
    std::uint64_t hash = 0;
    const StepCounts counts = stepper().Step(bits_, hash, history_->NextBoard());
    boardBehind_ = true;
    CountGeneration(state_.statistics, counts.births, counts.deaths, counts.alive,
                    static_cast<std::uint32_t>(state_.current.size()));
    history_->RecordWritten(state_.statistics, hash);
    motions_->Record(bits_);
    identityUpdated();
    seriesMoved_ = series_.Follow(state_.statistics) || seriesMoved_;

    const Statistics &s = state_.statistics;
    const int period = history_->Period();
    StepOutcome outcome;
    outcome.unchanged = s.changes == 0;
    outcome.empty = s.alive == 0;
    if (period >= 2 && period != periodBefore)
        outcome.newPeriod = period;
    if (identity_.kind == PatternClass::Spaceship && identity_ != identityBefore)
        outcome.newMotion = {identity_.period, identity_.dx, identity_.dy};
    return outcome;
}

void Simulation::publish()
{
    catchUp();
    const bool held = bitsHoldBoard_;
    emit boardChanged();
    // Telling the windows changes nothing the bits hold.
    bitsHoldBoard_ = held;
    statisticsUpdated();
}

void Simulation::catchUp() const
{
    if (!boardBehind_)
        return;
    boardBehind_ = false;
    CopyBits(bits_, state_.current);
}

const BitStepper &Simulation::stepper()
{
    const Rule rule = RuleOf(state_);
    if (!stepper_ || rule != stepperRule_ || state_.wrap != stepperWraps_) {
        stepper_.emplace(StepperOf(rule, state_.wrap));
        stepperRule_ = rule;
        stepperWraps_ = state_.wrap;
    }
    return *stepper_;
}

bool Simulation::stepBack()
{
    finishStroke();
    catchUp();
    if (!history_ || !history_->StepBack(state_.current, state_.statistics))
        return false;
    motions_->ForgetNewest();
    identityUpdated();
    emit boardChanged();
    statisticsUpdated();
    return true;
}

void Simulation::reset()
{
    asOneEdit(QStringLiteral("Reset"), [this] {
        clearBoard();
        RestoreStartPattern(state_);
        emit boardChanged();
        cellsEdited();
    });
}

void Simulation::newGame()
{
    asOneEdit(QStringLiteral("New game"), [this] {
        clearBoard();
        RememberStartPattern(state_);
    });
}

void Simulation::randomSeed()
{
    asOneEdit(QStringLiteral("Random seed"), [this] {
        RandomFill(state_, random_);
        emit boardChanged();
        cellsEdited();
    });
}

void Simulation::toggleCell(int x, int y)
{
    catchUp();
    auto flip = [&] {
        ToggleCell(state_, x, y);
        emit boardChanged();
        cellsEdited();
    };
    if (edits_.lasting())
        flip();
    else
        asOneEdit(QStringLiteral("Draw"), flip);
}

void Simulation::beginStroke(int x, int y)
{
    finishStroke();
    edits_.begin(QStringLiteral("Draw"));
    stroke_.Start(state_, x, y);
    emit boardChanged();
    cellsEdited();
}

void Simulation::continueStroke(int x, int y)
{
    catchUp();
    if (stroke_.MoveTo(state_, x, y)) {
        emit boardChanged();
        cellsEdited();
    }
}

void Simulation::finishStroke()
{
    stroke_.Finish();
    edits_.finish();
}

void Simulation::setRule(const Rule &rule)
{
    asOneEdit(QStringLiteral("Rule"), [&] {
        ApplyRule(state_, rule);
        emit ruleChanged();
        forgetGenerations();
        statisticsUpdated();
    });
}

void Simulation::setNeighbourhood(Neighbourhood neighbourhood)
{
    asOneEdit(QStringLiteral("Neighbourhood"), [&] {
        state_.neighbourhood = neighbourhood;
        emit ruleChanged();
        forgetGenerations();
        statisticsUpdated();
    });
}

void Simulation::setTopology(const Topology &topology)
{
    asOneEdit(QStringLiteral("Board size"), [&] {
        if (topology == TopologyOf(state_))
            return;
        const int width = std::clamp(topology.width, MinBoardSide, MaxBoardSide);
        const int height = std::clamp(topology.height, MinBoardSide, MaxBoardSide);
        if (width != state_.current.Width() || height != state_.current.Height())
            ResizeBoards(state_, width, height);
        state_.wrap = topology.wrap;
        removeSelection(); // it may no longer lie on the board
        emit topologyChanged();
        emit boardChanged();
        cellsEdited();
    });
}

void Simulation::loadPattern(const Pattern &pattern, const QString &name)
{
    asOneEdit(QStringLiteral("Load"), [&] { placePattern(pattern, name); });
}

void Simulation::loadLastBoard(const LastBoard &last, const QString &name)
{
    asOneEdit(QStringLiteral("Load"), [&] {
        placePattern(last.board, name);
        if (last.start) {
            state_.saved = *last.start;
            state_.started = 1;
        }
    });
}

void Simulation::startWith(const Pattern &pattern, const QString &name)
{
    placePattern(pattern, name);
}

void Simulation::placePattern(const Pattern &pattern, const QString &name)
{
    const Topology before = TopologyOf(state_);
    if (pattern.grid.Width() != before.width || pattern.grid.Height() != before.height)
        ResizeBoards(state_, pattern.grid.Width(), pattern.grid.Height());
    if (pattern.topology)
        state_.wrap = pattern.topology->wrap;
    if (TopologyOf(state_) != before) {
        removeSelection();
        emit topologyChanged();
    }
    clearBoard();
    state_.current = pattern.grid;
    if (pattern.rule) {
        Rule rule = *pattern.rule;
        // A built-in rule's own tables, so that its list entry says exactly
        // what is in force, also for the counts a four-cell rule leaves out.
        if (const std::optional<int> preset = PresetIndexOf(rule)) {
            rule.birth = PresetTable[*preset].birth;
            rule.survive = PresetTable[*preset].survive;
        }
        ApplyRule(state_, rule);
        emit ruleChanged();
        emit ruleLoaded(*pattern.rule);
    }
    emit boardChanged();
    cellsEdited();
    setLoadedName(QFileInfo(name).fileName());
}

void Simulation::undo()
{
    finishStroke();
    edits_.undoLast();
}

void Simulation::redo()
{
    finishStroke();
    edits_.redoNext();
}

ModelState Simulation::capture() const
{
    catchUp();
    return {ToBits(state_.current), ToBits(state_.saved), state_.statistics, state_.birth, state_.survive,
            state_.birthShapes,     state_.surviveShapes, state_.neighbourhood, state_.started, state_.wrap,
            loadedName_,            selection_};
}

void Simulation::restore(const ModelState &state)
{
    const Topology before = TopologyOf(state_);
    boardBehind_ = false; // the generations computed give way to the step's board
    state_.current = FromBits(state.current);
    state_.saved = FromBits(state.saved);
    state_.statistics = state.statistics;
    state_.birth = state.birth;
    state_.survive = state.survive;
    state_.birthShapes = state.birthShapes;
    state_.surviveShapes = state.surviveShapes;
    state_.neighbourhood = state.neighbourhood;
    state_.started = state.started;
    state_.wrap = state.wrap;
    if (TopologyOf(state_) != before)
        emit topologyChanged();
    emit ruleChanged();
    setLoadedName(state.loadedName);
    setSelection(state.selection);
    emit boardChanged();
    cellsEdited();
}

void Simulation::cellsEdited()
{
    forgetGenerations();
    CountCells(state_);
    statisticsUpdated();
}

void Simulation::clearBoard()
{
    boardBehind_ = false;
    ClearGrid(state_);
    ResetStatistics(state_);
    forgetGenerations();
    state_.started = 0;
    emit boardChanged();
    statisticsUpdated();
}

void Simulation::forgetGenerations()
{
    if (history_)
        history_->Clear();
    if (motions_)
        motions_->Clear();
    identityUpdated();
}

void Simulation::setLoadedName(const QString &name)
{
    if (name == loadedName_)
        return;
    loadedName_ = name;
    emit captionChanged(caption());
}

void Simulation::setSelection(const std::optional<CellRect> &selection)
{
    if (selection == selection_)
        return;
    selection_ = selection;
    emit selectionChanged();
}

int Simulation::neighbours(int x, int y) const
{
    return CountNeighbours(state(), x, y);
}

void Simulation::select(const CellRect &area)
{
    const CellRect kept =
        state_.wrap ? area : ClippedArea(area, state_.current.Width(), state_.current.Height());
    setSelection(kept.Empty() ? std::nullopt : std::optional<CellRect>(kept));
}

void Simulation::removeSelection()
{
    setSelection(std::nullopt);
}

void Simulation::selectAll()
{
    catchUp();
    setSelection(LiveBounds(state_.current));
}

void Simulation::shrinkSelection()
{
    if (!selection_)
        return;
    catchUp();
    setSelection(LiveBounds(state_.current, *selection_));
}

void Simulation::clearSelection()
{
    if (selection_)
        editCells(QStringLiteral("Clear"), [&](Grid &cells) { ClearCells(cells, *selection_, state_.wrap); });
}

void Simulation::clearOutsideSelection()
{
    if (selection_)
        editCells(QStringLiteral("Clear outside"),
                  [&](Grid &cells) { ClearOutside(cells, *selection_, state_.wrap); });
}

void Simulation::fillSelection(int percent)
{
    if (selection_)
        editCells(QStringLiteral("Random fill"), [&](Grid &cells) {
            FillRandomly(cells, *selection_, std::clamp(percent, 0, 100), random_, state_.wrap);
        });
}

void Simulation::flipSelection(bool leftRight)
{
    if (selection_)
        editCells(leftRight ? QStringLiteral("Flip left-right") : QStringLiteral("Flip top-bottom"),
                  [&](Grid &cells) { FlipCells(cells, *selection_, leftRight, state_.wrap); });
}

bool Simulation::rotateSelection(bool clockwise)
{
    if (!selection_
        || !RotatedArea(*selection_, state_.current.Width(), state_.current.Height(), state_.wrap))
        return false;
    editCells(clockwise ? QStringLiteral("Rotate clockwise") : QStringLiteral("Rotate anticlockwise"),
              [&](Grid &cells) { setSelection(RotateCells(cells, *selection_, clockwise, state_.wrap)); });
    return true;
}

void Simulation::moveSelection(int dx, int dy)
{
    if (!selection_ || (dx == 0 && dy == 0))
        return;
    editCells(QStringLiteral("Move"), [&](Grid &cells) {
        const CellRect moved = MoveCells(cells, *selection_, dx, dy, state_.wrap);
        setSelection(moved.Empty() ? std::nullopt : std::optional<CellRect>(moved));
    });
}

Grid Simulation::selectedCells() const
{
    if (!selection_)
        return Grid(0, 0);
    return CopyCells(state().current, *selection_, state_.wrap);
}

void Simulation::pasteAt(const Grid &pattern, int x, int y, PasteMode mode)
{
    editCells(QStringLiteral("Paste"), [&](Grid &cells) {
        PasteCells(cells, pattern, x, y, mode, state_.wrap);
        // The pasted cells are selected, to be turned or moved on.
        const int width = cells.Width();
        const int height = cells.Height();
        select(state_.wrap ? CellRect{(x % width + width) % width, (y % height + height) % height,
                                      std::min(pattern.Width(), width), std::min(pattern.Height(), height)}
                           : CellRect{x, y, pattern.Width(), pattern.Height()});
    });
}

void Simulation::statisticsUpdated()
{
    emit statisticsChanged();
    const bool moved = series_.Follow(state_.statistics) || seriesMoved_;
    seriesMoved_ = false;
    if (moved)
        emit seriesChanged();
    const bool can = canStepBack();
    if (can != couldStepBack_) {
        couldStepBack_ = can;
        emit canStepBackChanged(can);
    }
}
