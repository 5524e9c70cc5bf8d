// The run: the step timer, a single step waiting for its tick, Start and
// Pause, the speed (the interval and the generations a tick), and the two
// notices that stop a run.
#pragma once

#include "ui/messages.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <utility>

class Simulation;
struct StepOutcome;

// The speed the window sets: the slider's position (the interval in steps of
// 50 ms, 1..20) and the generations computed a tick.
struct RunSpeed {
    int position = 4;
    int generations = 1;

    friend bool operator==(const RunSpeed &, const RunSpeed &) = default;
};

// One step faster: the interval down by 50 ms, and at 50 ms twice the
// generations a tick, up to RunController::MostGenerations. Slower retraces
// the path. Either gives the speed unchanged at its end of the path.
RunSpeed Faster(RunSpeed speed);
RunSpeed Slower(RunSpeed speed);

// The interval panel: "Time interval: 200ms"; with more than one generation
// a tick "Time interval: 50ms, 64 generations a tick", followed by the rate
// reached, " (12,800/s)", when `perSecond` is given (above 0).
QString IntervalText(int milliseconds, int generations, double perSecond = 0);

class RunController : public QObject {
    Q_OBJECT

public:
    static constexpr int StartInterval = 200; // ms
    static constexpr int MostGenerations = 65536; // a tick
    // The share of the interval a tick of several generations computes for
    // at most: the rest is the window's, and no work is carried over.
    static constexpr double TickShare = 0.8;

    explicit RunController(Simulation &simulation, QObject *parent = nullptr);

    bool isRunning() const { return timer_.isActive(); }
    const QTimer &timer() const { return timer_; }
    // A single step waits for the next tick.
    bool stepPending() const { return stepPending_; }

    // Whether a board that no longer changes stops the run with a notice
    // (on at start-up), and whether a repeat of period 2 or more does (off).
    bool notifiesStable() const { return notifyStable_; }
    bool notifiesRepeat() const { return notifyRepeat_; }
    void setNotifyStable(bool on) { notifyStable_ = on; }
    void setNotifyRepeat(bool on) { notifyRepeat_ = on; }

    // The generations a tick computes at most (1 at start-up), each seen by
    // the notices, the statistics and the population series. A tick of
    // more than one stops at TickShare of the interval, and lets the window
    // handle its events every 10 ms (the slice length).
    int generationsPerTick() const { return generations_; }
    void setGenerationsPerTick(int generations);
    // Tests set 0: every generation but a tick's first after the window's
    // events.
    void setSliceLength(int milliseconds) { sliceLength_ = milliseconds; }
    // A tick's generations are still being computed, between slices.
    bool ticking() const { return left_ > 0; }
    // The generations a second reached while running, measured about every
    // second; 0 until measured and while paused.
    double rate() const { return rate_; }

    // Start and Pause: pauses a running automaton; otherwise remembers the
    // start pattern unless this run has one, and runs.
    void toggleRun();
    // One step forward, at the next tick: from a pause one interval later,
    // while running at the tick already due.
    void stepOnce();
    // The tick: its generations (one for a single step), each followed by
    // the notices, then the end of a single step.
    void tick();
    // Stops the timer and forgets a single step still waiting. A tick's
    // generations still to come are not computed; those computed are shown.
    void stop();
    // Starts the timer unless it runs already (its countdown is kept).
    void start();
    // Only a new interval restarts a running timer.
    void setInterval(int milliseconds);

    // `command` as a slot that pauses the run first, before the next
    // generation: how every command that works on a paused board is
    // connected. A command the user declines (Declined) lets a run it
    // paused go on.
    template <typename Command>
    auto pausing(Command command)
    {
        return [this, command = std::move(command)](auto &&...) {
            const bool running = isRunning();
            stop();
            try {
                command();
            } catch (const Declined &) {
                if (running)
                    start();
                throw;
            }
        };
    }

signals:
    void runningChanged(bool running);
    // A notice to show once the run has stopped for it.
    void notice(const QString &text);
    // rate() was measured again, or fell to 0 at a pause.
    void rateChanged(double perSecond);

private:
    // Computes the tick's generations until the slice's time is up, then
    // lets the window's events in, or ends the tick.
    void computeSlice();
    // The tick computes no more; the generations computed are shown.
    void finishTick();
    // finishTick(), and a single step ends.
    void endTick();
    // Whether the generation's outcome stops the run: then it is shown,
    // the run stops and the notice is told.
    bool stopsRun(const StepOutcome &outcome);
    void measureRate(int generations);

    Simulation &simulation_;
    QTimer timer_;
    QTimer sliceTimer_; // the rest of a tick, after the window's events
    bool stepPending_ = false;
    bool notifyStable_ = true;
    bool notifyRepeat_ = false;
    int generations_ = 1;
    int sliceLength_ = 10; // ms
    int left_ = 0;         // the tick's generations still to compute
    QElapsedTimer tickClock_;
    qint64 tickEnd_ = 0;   // on tickClock_, when the tick stops computing
    QElapsedTimer rateClock_;
    qint64 counted_ = 0;   // generations since rateClock_ started
    double rate_ = 0;
};
