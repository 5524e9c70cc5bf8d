// The statistics window: the counters of the last generation and since the
// last full reset, the board's period and the rule in force, as labelled
// values that follow the model.
#pragma once

#include <QChar>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class Simulation;

class StatisticsWindow : public QWidget {
    Q_OBJECT

public:
    explicit StatisticsWindow(const Simulation &simulation, QWidget *parent = nullptr);

    QLabel *totalValue;
    QLabel *aliveValue;
    QLabel *deadValue;
    QLabel *birthsValue;
    QLabel *deathsValue;
    QLabel *factorValue;
    QLabel *stepsValue;
    QLabel *changesValue;
    QLabel *periodValue; // "-" while no repeat is known
    // "still life", "oscillator, period 15", "spaceship, period 4, c/4
    // diagonal"; "-" while unknown.
    QLabel *patternValue;
    // In its place while the window shows a code: the class and the
    // apgcode ("spaceship, period 4, c/4 diagonal, xq4_153"), selectable.
    QLineEdit *patternField = nullptr;
    // The row's text as shown, and the widget that shows it.
    QString patternText() const;
    QWidget *patternShown() const;
    QLabel *ruleValue;   // the rule in force: "B36/S23", "B3/S23V" with four neighbours

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showStatistics();
    void showRule();
    // Wide enough for every value.
    void fitValues();
    QLineEdit *makePatternField();

    const Simulation &simulation_;
};

// The population factor as shown: fixed point with exactly five decimals
// after rounding to five significant digits, or a short scientific form
// ("1.2346E5") from 100000 up.
QString FormatFactor(double factor, QChar separator);
