// The run: the step timer, a single step waiting for its tick, Start and
// Pause, the speed, and the two notices that stop a run. Commands that pause
// the run before they change the board go through here too.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class Simulation;

class RunController : public QObject {
    Q_OBJECT

public:
    static constexpr int StartInterval = 200; // ms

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

    // Start and Pause: pauses a running automaton; otherwise remembers the
    // start pattern unless this run has one, and runs.
    void toggleRun();
    // One step forward, at the next tick: from a pause one interval later,
    // while running at the tick already due.
    void stepOnce();
    // One generation, then the notices, then the end of a single step.
    void tick();
    // Stops the timer and forgets a single step still waiting.
    void stop();
    // Starts the timer unless it runs already (its countdown is kept).
    void start();
    // Only a new interval restarts a running timer.
    void setInterval(int milliseconds);

    // Commands that pause the run first.
    void reset();
    void newGame();
    void randomSeed();
    void stepBack();
    void undo();
    void redo();

signals:
    void runningChanged(bool running);
    // A notice to show once the run has stopped for it.
    void notice(const QString &text);

private:
    Simulation &simulation_;
    QTimer timer_;
    bool stepPending_ = false;
    bool notifyStable_ = true;
    bool notifyRepeat_ = false;
};
