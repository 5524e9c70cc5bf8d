// The population window: the chart of the run's cells alive, born and dead
// per generation (view/populationchart.h), kept up to date while the run goes
// on, and a button that saves the series as CSV.
#pragma once

#include "engine/series.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>

class FileDialog;

// The series of the board the main window shows, from the start pattern of
// the run on.
extern PopulationSeries populationSeries;

// Keeps populationSeries in step with `statistics` (see
// PopulationSeries::Follow) and lets the window, when it exists, know of a
// change.
void FollowPopulation(const Statistics &statistics);

class TPopulation_Form : public QWidget {
    Q_OBJECT

public:
    explicit TPopulation_Form(const PopulationSeries &series, QWidget *parent = nullptr);

    // The series has changed. While the window is shown, the chart is
    // painted again RepaintDelay ms later, once for all the changes in
    // between: at most two and a half times a second however fast the run
    // goes (each repaint of the window costs about a millisecond of Qt and X).
    void SeriesChanged();
    static constexpr int RepaintDelay = 400;

    // Places the window under `above` (the statistics window's place), as
    // wide as the screen leaves room for beside the main window, down to its
    // minimum width, and whole on the screen.
    void PlaceUnder(const QRect &above);

    // Asks for a file name and writes the series there as CSV, with ".csv"
    // added unless the name ends in it. Errors go to the error box.
    void SaveCsvClick();

    QWidget *Chart;
    QPushButton *SaveCsv_Button;
    QTimer *RepaintTimer;
    FileDialog *SaveCsv; // its dialog built on first use

private:
    const PopulationSeries &series_;
};

// Created when first opened (ShowPopulation in the main window).
extern TPopulation_Form *Population_Form;
