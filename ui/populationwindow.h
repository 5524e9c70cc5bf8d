// The population window: the chart of the run's cells alive, born and dead
// per generation (view/populationchart.h), kept up to date while the run goes
// on, and a button that saves the series as CSV.
#pragma once

#include <QPushButton>
#include <QTimer>
#include <QWidget>

class FileDialog;
class Simulation;

class PopulationWindow : public QWidget {
    Q_OBJECT

public:
    explicit PopulationWindow(const Simulation &simulation, QWidget *parent = nullptr);

    // While the window is shown, the chart is painted again RepaintDelay ms
    // after the series changed, once for all the changes in between: at most
    // two and a half times a second however fast the run goes (each repaint
    // of the window costs about a millisecond of Qt and X).
    static constexpr int RepaintDelay = 400;

    // Places the window under `above` (the statistics window's place), as
    // wide as the screen leaves room for beside the main window, down to its
    // minimum width, and whole on the screen.
    void placeUnder(const QRect &above);

    // Asks for a file name and writes the series there as CSV, with ".csv"
    // added unless the name ends in it. Errors go to the error box.
    void saveCsv();

    QWidget *chart;
    QPushButton *saveCsvButton;
    QTimer *repaintTimer;
    FileDialog *saveCsvDialog; // its dialog built on first use

private:
    // Schedules a repaint of the chart for a series that moved on.
    void scheduleRepaint();

    const Simulation &simulation_;
};
