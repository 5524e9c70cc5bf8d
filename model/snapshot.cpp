#include "model/snapshot.h"

#include "model/simulation.h"

#include <utility>

SimulationStep::SimulationStep(Simulation &simulation, const QString &text, UndoSnapshot before, UndoSnapshot after)
    : QUndoCommand(text), simulation_(simulation), before_(std::move(before)), after_(std::move(after))
{
}

void SimulationStep::undo()
{
    simulation_.restore(before_);
    done_ = false;
}

void SimulationStep::redo()
{
    if (!done_)
        simulation_.restore(after_);
    done_ = true;
}

std::size_t SimulationStep::Bytes() const
{
    return before_.current.Bytes() + before_.saved.Bytes() + after_.current.Bytes() + after_.saved.Bytes();
}

SimulationStep *SimulationStep::Clone() const
{
    return new SimulationStep(simulation_, text(), before_, after_);
}
