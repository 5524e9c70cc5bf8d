#include "model/snapshot.h"

#include <utility>

SimulationStep::SimulationStep(Restore restore, const QString &text, UndoSnapshot before, UndoSnapshot after)
    : QUndoCommand(text), restore_(std::move(restore)), before_(std::move(before)), after_(std::move(after))
{
}

void SimulationStep::undo()
{
    restore_(before_);
    done_ = false;
}

void SimulationStep::redo()
{
    if (!done_)
        restore_(after_);
    done_ = true;
}

std::size_t SimulationStep::Bytes() const
{
    return before_.current.Bytes() + before_.saved.Bytes() + after_.current.Bytes() + after_.saved.Bytes();
}

SimulationStep *SimulationStep::Clone() const
{
    return new SimulationStep(restore_, text(), before_, after_);
}
