// The population chart: the cells alive per generation as the main line, the
// births and deaths as lighter lines, with axes, tick numbers, axis titles and
// a legend, painted with QPainter.
//
// However many generations the series holds, each pixel column of the plot
// gets the least and the greatest value of the generations that fall in it,
// so a paint costs about the same for 600 generations as for 10,000.
// Qt Charts (Debian's qt6-charts-dev) would keep every generation's point in
// each line and map them all again on every change; three lines, axes and a
// legend are little to paint directly, at a cost fixed by the chart's width.
#pragma once

#include "engine/series.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>

#include <cstddef>
#include <cstdint>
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

// Paints the chart of a series; keeps the plot's picture and its working
// memory from one paint to the next.
class PopulationChart {
public:
    static constexpr std::size_t LineCount = 3; // alive, births, deaths

    // Paints the chart of `series` filling `area` (the background from
    // `palette`), with the painter's font, and nothing outside `area` as long
    // as it is at least PopulationChartMinimumSize. Returns the texts written.
    std::vector<ChartText> Paint(QPainter &painter, const QRect &area, const PopulationSeries &series,
                                 const QPalette &palette);

private:
    // The first, last, least and greatest value of each line in one pixel
    // column.
    struct Column {
        bool used = false;
        std::uint32_t first[LineCount], last[LineCount], least[LineCount], greatest[LineCount];
    };

    // The plot's background, grid lines and lines, painted pixel by pixel
    // into plot_: a few thousand pixels set, where the painter's line
    // drawing costs a set-up per line.
    void PaintPlot(QSize size, const PopulationSeries &series, std::uint64_t span,
                   std::uint64_t yTop, std::uint64_t yStep, const QPalette &palette);

    // A text laid out once: the same tick numbers, titles and legend come
    // back paint after paint, and laying text out costs more than drawing it.
    struct LaidOut {
        int width;
        QStaticText text;
    };
    const LaidOut &Text(const QString &text);

    QImage plot_;
    std::vector<Column> bins_;
    QFont font_;
    QHash<QString, LaidOut> texts_; // in font_, at most a few hundred
};
