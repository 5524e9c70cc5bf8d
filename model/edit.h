// An edit: one entry of the undo stack, holding what one change of the model
// changed, and the state the edits are applied to.
#pragma once

#include "engine/bitboard.h"
#include "engine/boardstate.h"
#include "engine/edits.h"

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// What the model holds that an edit may change: the board, the start
// pattern and whether it belongs to the run, the statistics, the rule and
// the neighbourhood, the board's size and edges, and the name of the pattern
// loaded, and the selection. Boards are kept one bit per cell.
struct ModelState {
    BitBoard current;
    BitBoard saved;
    Statistics statistics;
    RuleTable birth;
    RuleTable survive;
    ShapeSet birthShapes;
    ShapeSet surviveShapes;
    Neighbourhood neighbourhood;
    std::uint8_t started;
    bool wrap;
    QString loadedName;
    std::optional<CellRect> selection;

    friend bool operator==(const ModelState &, const ModelState &) = default;
};

// Cells of a board an edit changed: those of the smallest rectangle holding
// every changed cell, with its top-left cell at (x, y), or the whole board
// when the edit changed the board's size.
struct CellsPatch {
    bool whole = false;
    int x = 0;
    int y = 0;
    BitBoard cells{0, 0};

    std::size_t Bytes() const { return cells.Bytes(); }
};

// One side of an edit, before or after it: the model's state less the cells
// the edit left alone.
struct EditSide {
    CellsPatch current;
    CellsPatch saved;
    ModelState values; // its boards left empty

    // The side of `state` that an edit from or to `other` needs.
    static EditSide Between(const ModelState &state, const ModelState &other);
    // `state` with this side's values and cells put in.
    void PutInto(ModelState &state) const;
    std::size_t Bytes() const { return current.Bytes() + saved.Bytes(); }
};

// An edit that has been made already: the first redo, which QUndoStack
// runs when it is pushed, does nothing. The model may have moved on between
// the edit before it and this one (a run's generations are not edits): the
// gap between them is kept as well, so that an undo shows the state before
// this edit and leaves the one after the edit before it for the next undo.
class Edit : public QUndoCommand {
public:
    // Puts `first` (when given) and then `shown` into the state the stack's
    // position stands for, shows the model that state, then puts `then`
    // (when given) into it.
    using PutBack = std::function<void(const EditSide *first, const EditSide &shown, const EditSide *then)>;

    // `previous`: the state after the edit before it, when known.
    Edit(PutBack putBack, const QString &text, const ModelState *previous, const ModelState &before,
         const ModelState &after);

    void undo() override;
    void redo() override;

    // The memory its cells take.
    std::size_t Bytes() const;
    // The same edit, for another stack.
    Edit *Clone() const;

private:
    // A copy of `other`, which QUndoCommand does not make itself.
    explicit Edit(const Edit *other);

    PutBack putBack_;
    EditSide before_;
    EditSide after_;
    // The gap: the state after the edit before it, and this edit's before
    // state from there; none when the two are the same.
    std::optional<EditSide> previous_;
    std::optional<EditSide> fromPrevious_;
    bool done_ = true;
};
