// What an undo or redo puts back, and the undo stack's command that holds
// the model.
#pragma once

#include "engine/bitboard.h"
#include "engine/boardstate.h"

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <cstdint>
#include <functional>

// The board, the start pattern and whether it belongs to the run, the
// statistics, the rule and the neighbourhood, the board's size and edges,
// and the name of the pattern loaded. Boards are kept one bit per cell.
struct UndoSnapshot {
    BitBoard current;
    BitBoard saved;
    Statistics statistics;
    RuleTable birth;
    RuleTable survive;
    Neighbourhood neighbourhood;
    std::uint8_t started;
    bool wrap;
    QString loadedName;

    friend bool operator==(const UndoSnapshot &, const UndoSnapshot &) = default;
};

// One step of the model: what it held before and after, and how the model
// puts a snapshot back.
class SimulationStep : public QUndoCommand {
public:
    using Restore = std::function<void(const UndoSnapshot &)>;

    // A step that has been made already: the first redo, which QUndoStack
    // runs when the step is pushed, does nothing.
    SimulationStep(Restore restore, const QString &text, UndoSnapshot before, UndoSnapshot after);

    void undo() override;
    void redo() override;

    // The memory its boards take.
    std::size_t Bytes() const;
    // The same step, for another stack.
    SimulationStep *Clone() const;

private:
    Restore restore_;
    UndoSnapshot before_;
    UndoSnapshot after_;
    bool done_ = true;
};
