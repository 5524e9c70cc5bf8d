// The undo stack of a model and the recording of its edits: a change opened
// and closed (nested changes make one edit), or a change that lasts (a
// stroke of the pointer, one edit from its start to its end). Each edit
// holds only the cells it changed; the recorder keeps the whole state the
// stack's position stands for, and an undo or redo puts back that state
// with the edit's side of it, whatever happened to the model meanwhile (a
// run's generations are not edits).
#pragma once

#include "model/edit.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <optional>

class EditRecorder : public QObject {
    Q_OBJECT

public:
    // Edits to undo: Limit, or fewer where their cells would take more than
    // Budget together (the newest are kept).
    static constexpr int Limit = 1000;
    static constexpr std::size_t Budget = std::size_t{64} << 20;

    using Capture = std::function<ModelState()>;
    using Restore = std::function<void(const ModelState &)>;

    // `read` gives the model's state, `write` puts a state back.
    EditRecorder(Capture read, Restore write, QObject *parent = nullptr);

    QUndoStack *stack() { return &stack_; }
    // A lasting change counts as one edit to undo, and leaves none to redo.
    bool canUndo() const { return lasting_.has_value() || stack_.canUndo(); }
    bool canRedo() const { return !lasting_ && stack_.canRedo(); }

    // A change between openChange() and closeChange(): one edit called
    // `text`, kept when something changed; opening within an open change
    // only nests. Opening ends a lasting change first.
    void openChange();
    void closeChange(const QString &text);
    // A change that lasts until finish(): one edit called `text`.
    void begin(const QString &text);
    bool lasting() const { return lasting_.has_value(); }
    void finish();

    // Undoes the newest edit not undone, redoes the oldest undone.
    void undoLast();
    void redoNext();

    // The memory the edits on the stack take.
    std::size_t Bytes() const;

signals:
    void undoableChanged(bool canUndo);
    void redoableChanged(bool canRedo);

private:
    void record(const QString &text, const ModelState &before);
    // See Edit::PutBack.
    void putBack(const EditSide *first, const EditSide &shown, const EditSide *then);
    // Makes room for an edit of `bytes` within the budget.
    void fitBudget(std::size_t bytes);
    void updated();

    Capture capture_;
    Restore restore_;
    QUndoStack stack_;
    // The whole state the stack's position stands for: after the newest
    // edit not undone.
    std::optional<ModelState> position_;
    // The outermost open change's state before it, and the depth.
    std::optional<ModelState> before_;
    int depth_ = 0;
    // A lasting change's state before it and its name.
    std::optional<ModelState> lasting_;
    QString lastingText_;
    bool couldUndo_ = false;
    bool couldRedo_ = false;
};
