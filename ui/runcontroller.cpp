#include "ui/runcontroller.h"

#include "model/simulation.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr int FastestPosition = 1;  // 50 ms
constexpr int SlowestPosition = 20; // 1000 ms

} // namespace

RunSpeed Faster(RunSpeed speed)
{
    if (speed.position > FastestPosition)
        --speed.position;
    else if (speed.generations < RunController::MostGenerations)
        speed.generations *= 2;
    return speed;
}

RunSpeed Slower(RunSpeed speed)
{
    if (speed.generations > 1)
        speed.generations /= 2;
    else if (speed.position < SlowestPosition)
        ++speed.position;
    return speed;
}

QString IntervalText(int milliseconds, int generations, double perSecond)
{
    QString text = QStringLiteral("Time interval: %1ms").arg(milliseconds);
    if (generations > 1) {
        text += QStringLiteral(", %1 generations a tick").arg(generations);
        if (perSecond > 0)
            text += QStringLiteral(" (%1/s)").arg(QLocale(QLocale::English).toString(std::llround(perSecond)));
    }
    return text;
}

RunController::RunController(Simulation &simulation, QObject *parent)
    : QObject(parent), simulation_(simulation)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(StartInterval);
    connect(&timer_, &QTimer::timeout, this, &RunController::tick);
    // The rest of a tick comes once the window's own events are handled.
    sliceTimer_.setSingleShot(true);
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, &RunController::computeSlice);
}

void RunController::setGenerationsPerTick(int generations)
{
    generations_ = std::clamp(generations, 1, MostGenerations);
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
    // A tick still computing gives way: nothing is carried over.
    if (ticking())
        endTick();
    left_ = stepPending_ ? 1 : generations_;
    tickClock_.start();
    tickEnd_ = left_ > 1 ? std::llround(timer_.interval() * TickShare) : 0;
    computeSlice();
}

void RunController::computeSlice()
{
    if (!ticking())
        return;
    const qint64 sliceEnd = std::min(tickEnd_, tickClock_.elapsed() + sliceLength_);
    int computed = 0;
    do {
        const StepOutcome outcome = simulation_.stepSilently();
        --left_;
        ++computed;
        if (stopsRun(outcome)) {
            measureRate(computed);
            return;
        }
    } while (left_ > 0 && tickClock_.elapsed() < sliceEnd);
    measureRate(computed);
    if (left_ > 0 && tickClock_.elapsed() < tickEnd_) {
        sliceTimer_.start();
        return;
    }
    endTick();
}

bool RunController::stopsRun(const StepOutcome &outcome)
{
    QString text;
    if (outcome.unchanged && notifyStable_) {
        text = outcome.empty ? QStringLiteral("All cells are dead and there will be no futher changes.")
                             : QStringLiteral("That state is stable and there will be no futher changes.");
    } else if (outcome.newMotion.period != 0 && notifyRepeat_) {
        // Told once, when the move is found, as a repeat is.
        const Motion &motion = outcome.newMotion;
        text = QStringLiteral("The pattern moves by (%1, %2) every %3 generations.")
                   .arg(motion.dx)
                   .arg(motion.dy)
                   .arg(motion.period);
    } else if (outcome.newPeriod != 0 && notifyRepeat_) {
        // Told once, when the repeat is found: a run started again goes on.
        text = QStringLiteral("The pattern repeats every %1 generations.").arg(outcome.newPeriod);
    } else {
        return false;
    }
    // Shown at the generation that stopped the run.
    finishTick();
    stop();
    emit notice(text);
    return true;
}

void RunController::finishTick()
{
    left_ = 0;
    sliceTimer_.stop();
    simulation_.publish();
}

void RunController::endTick()
{
    finishTick();
    if (stepPending_) {
        stop();
        stepPending_ = false;
    }
}

void RunController::measureRate(int generations)
{
    counted_ += generations;
    if (!rateClock_.isValid()) {
        rateClock_.start();
        counted_ = 0;
        return;
    }
    const qint64 elapsed = rateClock_.elapsed();
    if (elapsed < 1000)
        return;
    rate_ = double(counted_) * 1000.0 / double(elapsed);
    rateClock_.start();
    counted_ = 0;
    emit rateChanged(rate_);
}

void RunController::stop()
{
    timer_.stop();
    // The generations of a tick cut short are shown as far as they went.
    if (ticking())
        finishTick();
    // A single step must not wait past a stop that is not its own tick, or
    // the next Start would run one generation only.
    stepPending_ = false;
    rateClock_.invalidate();
    if (rate_ != 0) {
        rate_ = 0;
        emit rateChanged(0);
    }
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
