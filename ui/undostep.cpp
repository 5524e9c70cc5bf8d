#include "ui/undostep.h"

#include <utility>

UndoSnapshot TakeSnapshot(const BoardState &state, int ruleEntry, const QString &caption)
{
    return {ToBits(state.current), ToBits(state.saved),   state.statistics,
            state.birth,           state.survive,         state.neighbourhood,
            state.started,         std::uint8_t(ruleEntry), caption};
}

void PutBack(const UndoSnapshot &snapshot, BoardState &state)
{
    state.current = FromBits(snapshot.current);
    state.saved = FromBits(snapshot.saved);
    state.statistics = snapshot.statistics;
    state.birth = snapshot.birth;
    state.survive = snapshot.survive;
    state.neighbourhood = snapshot.neighbourhood;
    state.started = snapshot.started;
}

bool SameSnapshot(const UndoSnapshot &a, const UndoSnapshot &b)
{
    const Statistics &s = a.statistics;
    const Statistics &t = b.statistics;
    return a.current == b.current && a.saved == b.saved && s.total == t.total && s.alive == t.alive
           && s.dead == t.dead && s.births == t.births && s.deaths == t.deaths && s.factor == t.factor
           && s.steps == t.steps && s.changes == t.changes && a.birth == b.birth && a.survive == b.survive
           && a.neighbourhood == b.neighbourhood && a.started == b.started && a.ruleEntry == b.ruleEntry
           && a.caption == b.caption;
}

UndoStep::UndoStep(const QString &text, UndoSnapshot before, UndoSnapshot after, Restore restore)
    : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)), restore_(std::move(restore))
{
}

void UndoStep::undo()
{
    restore_(before_);
    done_ = false;
}

void UndoStep::redo()
{
    if (!done_)
        restore_(after_);
    done_ = true;
}
