/*
 * Records model changes for undo by capturing the state before and after, and pushing an Edit when
 * they differ. Short changes lie between openChange and closeChange, which may nest; lasting ones
 * run from begin to finish. position_ holds the full state the stack's position stands for, which
 * putBack patches and passes to the restore callback.
 */
#include "model/editrecorder.h"

#include <QSignalBlocker>

#include <utility>
#include <vector>

EditRecorder::EditRecorder(Capture read, Restore write, QObject *parent)
    : QObject(parent), capture_(std::move(read)), restore_(std::move(write))
{
    stack_.setUndoLimit(Limit);
    connect(&stack_, &QUndoStack::indexChanged, this, &EditRecorder::updated);
    connect(&stack_, &QUndoStack::cleanChanged, this, &EditRecorder::updated);
}

void EditRecorder::openChange()
{
    if (depth_++ > 0)
        return;
    finish();
    before_ = capture_();
}

void EditRecorder::closeChange(const QString &text)
{
    // Only the outermost close records. before_ has a value just between the outermost open and
    // its close, so the calls must pair up.
    if (--depth_ > 0)
        return;
    const ModelState before = std::move(*before_);
    before_ = std::nullopt;
    record(text, before);
}

void EditRecorder::begin(const QString &text)
{
    finish();
    lasting_ = capture_();
    lastingText_ = text;
    updated();
}

void EditRecorder::finish()
{
    if (!lasting_)
        return;
    const ModelState before = std::move(*lasting_);
    // Emptied before recording, so a finish reached through the push's signals returns at once.
    lasting_ = std::nullopt;
    record(lastingText_, before);
    updated();
}

void EditRecorder::undoLast()
{
    // This may push the lasting change, which is then the edit undone.
    finish();
    if (stack_.canUndo())
        stack_.setIndex(stack_.index() - 1);
}

void EditRecorder::redoNext()
{
    finish();
    if (stack_.canRedo())
        stack_.setIndex(stack_.index() + 1);
}

std::size_t EditRecorder::Bytes() const
{
    std::size_t bytes = 0;
    for (int i = 0; i < stack_.count(); ++i)
        bytes += static_cast<const Edit *>(stack_.command(i))->Bytes();
    return bytes;
}

void EditRecorder::record(const QString &text, const ModelState &before)
{
    ModelState after = capture_();
    if (before == after)
        return;
    auto *edit = new Edit([this](const EditSide *first, const EditSide &shown,
                                 const EditSide *then) { putBack(first, shown, then); },
                          text, position_ ? &*position_ : nullptr, before, after);
    // The edit was built while position_ still held the state after the edit before it; only then
    // may position_ move on.
    fitBudget(edit->Bytes());
    position_ = std::move(after);
    stack_.push(edit);
}

void EditRecorder::putBack(const EditSide *first, const EditSide &shown, const EditSide *then)
{
    if (first)
        first->PutInto(*position_);
    shown.PutInto(*position_);
    restore_(*position_);
    // Runs after the restore, so the model doesn't show this state; the next undo starts from it.
    if (then)
        then->PutInto(*position_);
}

void EditRecorder::fitBudget(std::size_t bytes)
{
    // The edits undone go with the new one; the older ones stay while they
    // fit beside it.
    std::size_t held = bytes;
    int keep = 0;
    // Counts back from the newest done edit. If Budget were 10, a new edit of 4 with older ones of
    // 5 and 3 would keep one: 9 fits, 12 doesn't.
    for (int i = stack_.index() - 1; i >= 0; --i) {
        const std::size_t edit = static_cast<const Edit *>(stack_.command(i))->Bytes();
        if (held + edit > Budget)
            break;
        held += edit;
        ++keep;
    }
    if (keep == stack_.index())
        return;
    // QUndoStack forgets its oldest commands only past its limit: the newest
    // that fit go on a cleared stack again.
    std::vector<Edit *> kept;
    // Cloned because clearing the stack deletes its commands. These edits are all done, and the
    // clones copy that flag, so pushing them again leaves the model alone.
    for (int i = stack_.index() - keep; i < stack_.index(); ++i)
        kept.push_back(static_cast<const Edit *>(stack_.command(i))->Clone());
    const QSignalBlocker blocker(&stack_);
    stack_.clear();
    for (Edit *edit : kept)
        stack_.push(edit);
}

void EditRecorder::updated()
{
    const bool undoable = canUndo();
    const bool redoable = canRedo();
    if (undoable != couldUndo_) {
        couldUndo_ = undoable;
        emit undoableChanged(undoable);
    }
    if (redoable != couldRedo_) {
        couldRedo_ = redoable;
        emit redoableChanged(redoable);
    }
}
