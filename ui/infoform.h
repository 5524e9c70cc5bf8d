// The statistics window: the counters of the last generation and since the
// last full reset, and the board's period, as labelled numbers.
#pragma once

#include "engine/boardstate.h"

#include <QChar>
#include <QLabel>
#include <QWidget>

class TInfo_Form : public QWidget {
    Q_OBJECT

public:
    explicit TInfo_Form(QWidget *parent = nullptr);

    // Shows the counters in the value labels, and the period of the board
    // shown ("-" for 0: no repeat known).
    void ShowStatistics(const Statistics &statistics, int period);

    QLabel *Label9;  // total
    QLabel *Label10; // alive
    QLabel *Label11; // dead
    QLabel *Label12; // births
    QLabel *Label13; // deaths
    QLabel *Label14; // factor
    QLabel *Label15; // steps
    QLabel *Label16; // changes
    QLabel *Label17; // period
};

extern TInfo_Form *Info_Form;

// The population factor as shown: fixed point with exactly five decimals
// after rounding to five significant digits, or a short scientific form
// ("1.2346E5") from 100000 up.
QString FormatFactor(double factor, QChar separator);
