// The main window's undoable steps: each keeps what the window showed before
// and after it, and puts one or the other back.
#pragma once

#include "engine/bitboard.h"
#include "engine/boardstate.h"

#include <QString>
#include <QUndoCommand>

#include <cstdint>
#include <functional>

// What an undo or redo puts back: the board, the remembered start pattern
// and whether it belongs to the run, the statistics, the rule and the
// neighbourhood with the rule list's entry, and the window's caption. Boards
// are kept one bit per cell.
struct UndoSnapshot {
    BitBoard current;
    BitBoard saved;
    Statistics statistics;
    RuleTable birth;
    RuleTable survive;
    Neighbourhood neighbourhood;
    std::uint8_t started;
    std::uint8_t ruleEntry;
    QString caption;
};

UndoSnapshot TakeSnapshot(const BoardState &state, int ruleEntry, const QString &caption);
// Writes the snapshot's part of the board state; a single step waiting for
// the next tick is the run's business and stays as it is.
void PutBack(const UndoSnapshot &snapshot, BoardState &state);
bool SameSnapshot(const UndoSnapshot &a, const UndoSnapshot &b);

class UndoStep : public QUndoCommand {
public:
    using Restore = std::function<void(const UndoSnapshot &)>;

    // A step that has been made already: the first redo, which QUndoStack
    // runs when the step is pushed, does nothing.
    UndoStep(const QString &text, UndoSnapshot before, UndoSnapshot after, Restore restore);

    void undo() override;
    void redo() override;

private:
    UndoSnapshot before_;
    UndoSnapshot after_;
    Restore restore_;
    bool done_ = true;
};
