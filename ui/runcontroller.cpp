#include "ui/runcontroller.h"

#include "model/simulation.h"

RunController::RunController(Simulation &simulation, QObject *parent)
    : QObject(parent), simulation_(simulation)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(StartInterval);
    connect(&timer_, &QTimer::timeout, this, &RunController::tick);
}

void RunController::toggleRun()
{
    if (isRunning()) {
        stop();
        return;
    }
    simulation_.rememberStartPattern();
    start();
}

void RunController::stepOnce()
{
    stepPending_ = true;
    start();
}

void RunController::tick()
{
    const StepOutcome outcome = simulation_.step();
    if (outcome.unchanged && notifyStable_) {
        stop();
        emit notice(outcome.empty ? QStringLiteral("All cells are dead and there will be no futher changes.")
                                  : QStringLiteral("That state is stable and there will be no futher changes."));
    } else if (outcome.newPeriod != 0 && notifyRepeat_) {
        // Told once, when the repeat is found: a run started again goes on.
        stop();
        emit notice(QStringLiteral("The pattern repeats every %1 generations.").arg(outcome.newPeriod));
    }
    if (stepPending_) {
        stop();
        stepPending_ = false;
    }
}

void RunController::stop()
{
    timer_.stop();
    // A single step must not wait past a stop that is not its own tick, or
    // the next Start would run one generation only.
    stepPending_ = false;
    emit runningChanged(false);
}

void RunController::start()
{
    if (!timer_.isActive())
        timer_.start();
    emit runningChanged(true);
}

void RunController::setInterval(int milliseconds)
{
    if (timer_.interval() != milliseconds)
        timer_.setInterval(milliseconds);
}

void RunController::reset()
{
    stop();
    simulation_.reset();
}

void RunController::newGame()
{
    stop();
    simulation_.newGame();
}

void RunController::randomSeed()
{
    stop();
    simulation_.randomSeed();
}

void RunController::stepBack()
{
    stop();
    simulation_.stepBack();
}

void RunController::undo()
{
    stop();
    simulation_.undo();
}

void RunController::redo()
{
    stop();
    simulation_.redo();
}
