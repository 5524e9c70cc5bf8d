// The population chart: the cells alive per generation as the main line, the
// births and deaths as lighter lines, with axes, tick numbers, axis titles and
// a legend, painted with QPainter.
//
// However many generations the series holds, each pixel column of the plot
// gets the least and the greatest value of the generations that fall in it,
// so a paint costs about the same for 600 generations as for 10,000.
#pragma once

#include "engine/series.h"

#include <QColor>
#include <QFontMetrics>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

constexpr QRgb AliveLineColour = qRgb(0, 64, 160);
constexpr QRgb BirthsLineColour = qRgb(120, 200, 120);
constexpr QRgb DeathsLineColour = qRgb(235, 140, 140);

// A text the chart wrote, and where.
struct ChartText {
    QRect rect;
    QString text;
};

// The smallest size the chart fits in whole with the font of `metrics`:
// the legend and the axis titles in full, a plot of a useful size.
QSize PopulationChartMinimumSize(const QFontMetrics &metrics);

// Paints the chart of `series` filling `area` (the background from
// `palette`), with the painter's font, and nothing outside `area` as long as
// it is at least PopulationChartMinimumSize. Returns the texts written.
std::vector<ChartText> PaintPopulationChart(QPainter &painter, const QRect &area, const PopulationSeries &series,
                                            const QPalette &palette);
