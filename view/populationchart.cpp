#include "view/populationchart.h"

#include <QPainter>
#include <QPen>
#include <QPoint>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr int Padding = 6;
constexpr int TickLength = 4;
constexpr int SwatchWidth = 16;
constexpr int SwatchGap = 4;
constexpr int LegendGap = 12;
constexpr int LabelGap = 16;     // at least between two tick numbers side by side
constexpr int MinimumPlot = 80;  // pixels each way at the smallest size
constexpr std::uint64_t MinimumSpan = 10; // generations shown at least

const QString CellsTitle = QStringLiteral("Cells");
const QString GenerationTitle = QStringLiteral("Generation");

struct Line {
    const char *name;
    QRgb colour;
    int width;
    std::uint32_t PopulationRow::*value;
};

// Drawn in this order, the main line last, on top.
const std::array<Line, 3> Lines = {{
    {"Births", BirthsLineColour, 1, &PopulationRow::births},
    {"Deaths", DeathsLineColour, 1, &PopulationRow::deaths},
    {"Alive", AliveLineColour, 2, &PopulationRow::alive},
}};
// The legend lists the main line first.
constexpr std::array<int, 3> LegendOrder = {2, 0, 1};

int LegendWidth(const QFontMetrics &metrics)
{
    int width = 0;
    for (const Line &line : Lines)
        width += SwatchWidth + SwatchGap + metrics.horizontalAdvance(QString::fromLatin1(line.name));
    return width + LegendGap * (int(Lines.size()) - 1);
}

// The distance between ticks for `span` units over `pixels`, with at least
// `extent` pixels per tick: 1, 2 or 5 times a power of ten.
std::uint64_t TickStep(std::uint64_t span, int pixels, int extent)
{
    const std::uint64_t fitting = std::uint64_t(std::max(1, pixels / std::max(1, extent)));
    for (std::uint64_t power = 1;; power *= 10)
        for (const std::uint64_t factor : {1, 2, 5})
            if (power * factor * fitting >= span)
                return power * factor;
}

// The least, greatest, first and last value of one pixel column.
struct Column {
    bool used = false;
    std::uint32_t first = 0, last = 0, least = 0, greatest = 0;

    void Add(std::uint32_t value)
    {
        if (!used) {
            used = true;
            first = least = greatest = value;
        }
        last = value;
        least = std::min(least, value);
        greatest = std::max(greatest, value);
    }
};

// A text placed within `area` horizontally (moved in where it would stick out).
ChartText Place(const QFontMetrics &metrics, const QString &text, int left, int top, const QRect &area)
{
    const int width = metrics.horizontalAdvance(text);
    left = std::clamp(left, area.left(), area.right() + 1 - width);
    return {QRect(left, top, width, metrics.height()), text};
}

} // namespace

QSize PopulationChartMinimumSize(const QFontMetrics &metrics)
{
    const int line = metrics.height();
    const int top = Padding + metrics.horizontalAdvance(CellsTitle) + LegendGap + LegendWidth(metrics) + Padding;
    const int axes = Padding + metrics.horizontalAdvance(QStringLiteral("8888")) + TickLength + 2 + MinimumPlot
                     + metrics.horizontalAdvance(QStringLiteral("88888")) / 2 + Padding;
    const int height = Padding + line + Padding + line / 2 + MinimumPlot + TickLength + 1 + 2 * line + Padding;
    return {std::max(top, axes), height};
}

std::vector<ChartText> PaintPopulationChart(QPainter &painter, const QRect &area, const PopulationSeries &series,
                                            const QPalette &palette)
{
    const QFontMetrics metrics(painter.font());
    const int line = metrics.height();
    std::vector<ChartText> texts;

    // The generations shown, from the oldest held on.
    const std::uint64_t x0 = series.Empty() ? 0 : series.At(0).generation;
    const std::uint64_t newest = series.Empty() ? 0 : series.Newest().generation;
    const std::uint64_t span = std::max(newest - x0, MinimumSpan);
    const std::uint64_t x1 = x0 + span;

    const int xLabelWidth = metrics.horizontalAdvance(QString::number(x1));
    QRect plot;
    plot.setTop(area.top() + Padding + line + Padding + line / 2);
    plot.setBottom(area.bottom() - Padding - 2 * line - TickLength - 1);
    plot.setRight(area.right() - Padding - xLabelWidth / 2);

    // The cells' range, from the data; the plot's left edge follows from the
    // widest tick number. The columns are taken for the widest possible plot
    // and mapped onto the narrower one.
    const int yPixels = std::max(1, plot.height());
    std::uint32_t greatest = 1;
    for (std::size_t i = 0; i < series.Size(); ++i)
        for (const Line &l : Lines)
            greatest = std::max(greatest, series.At(i).*l.value);
    const std::uint64_t yStep = TickStep(greatest, yPixels, 2 * line);
    const std::uint64_t yTop = (greatest + yStep - 1) / yStep * yStep;
    const int yLabelWidth = metrics.horizontalAdvance(QString::number(yTop));
    plot.setLeft(area.left() + Padding + yLabelWidth + TickLength + 2);

    painter.fillRect(area, palette.window());
    painter.fillRect(plot, palette.base());

    const auto xAt = [&](std::uint64_t generation) {
        return plot.left() + int((generation - x0) * std::uint64_t(std::max(0, plot.width() - 1)) / span);
    };
    const auto yAt = [&](std::uint64_t value) {
        return plot.bottom() - int(value * std::uint64_t(std::max(0, plot.height() - 1)) / yTop);
    };

    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor text = palette.color(QPalette::WindowText);

    // Grid lines and numbers on the cells' axis.
    painter.setPen(QPen(palette.color(QPalette::Midlight), 0));
    for (std::uint64_t value = 0; value <= yTop; value += yStep) {
        const int y = yAt(value);
        painter.drawLine(plot.left(), y, plot.right(), y);
        texts.push_back({QRect(area.left() + Padding, y - line / 2, yLabelWidth, line), QString::number(value)});
    }

    // The lines, one point per generation or, where generations share a
    // pixel column, their first, least, greatest and last value.
    if (!series.Empty() && plot.width() > 1 && plot.height() > 1) {
        const int columns = plot.width();
        std::vector<Column> bins(std::size_t(columns) * Lines.size());
        for (std::size_t i = 0; i < series.Size(); ++i) {
            const PopulationRow &row = series.At(i);
            const std::size_t column = std::size_t((row.generation - x0) * std::uint64_t(columns - 1) / span);
            for (std::size_t l = 0; l < Lines.size(); ++l)
                bins[l * std::size_t(columns) + column].Add(row.*Lines[l].value);
        }
        std::vector<QPoint> points;
        points.reserve(std::size_t(columns) * 4);
        for (std::size_t l = 0; l < Lines.size(); ++l) {
            points.clear();
            for (int c = 0; c < columns; ++c) {
                const Column &bin = bins[l * std::size_t(columns) + std::size_t(c)];
                if (!bin.used)
                    continue;
                const int x = plot.left() + c;
                points.emplace_back(x, yAt(bin.first));
                if (bin.least != bin.greatest) {
                    points.emplace_back(x, yAt(bin.least));
                    points.emplace_back(x, yAt(bin.greatest));
                    points.emplace_back(x, yAt(bin.last));
                }
            }
            painter.setPen(QPen(QColor(Lines[l].colour), Lines[l].width));
            if (points.size() == 1)
                painter.drawPoint(points[0]);
            else
                painter.drawPolyline(points.data(), int(points.size()));
        }
    }

    // The axes, their ticks and numbers.
    painter.setPen(QPen(text, 0));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (std::uint64_t value = 0; value <= yTop; value += yStep)
        painter.drawLine(plot.left() - TickLength, yAt(value), plot.left(), yAt(value));
    const std::uint64_t xStep = TickStep(span, plot.width(), xLabelWidth + LabelGap);
    for (std::uint64_t generation = (x0 + xStep - 1) / xStep * xStep; generation <= x1; generation += xStep) {
        const int x = xAt(generation);
        painter.drawLine(x, plot.bottom(), x, plot.bottom() + TickLength);
        const QString number = QString::number(generation);
        texts.push_back(Place(metrics, number, x - metrics.horizontalAdvance(number) / 2,
                              plot.bottom() + TickLength + 1, area));
    }

    // The axis titles and the legend.
    texts.push_back(Place(metrics, GenerationTitle,
                          plot.center().x() - metrics.horizontalAdvance(GenerationTitle) / 2,
                          area.bottom() + 1 - Padding - line, area));
    texts.push_back(Place(metrics, CellsTitle, area.left() + Padding, area.top() + Padding, area));
    int x = area.right() + 1 - Padding - LegendWidth(metrics);
    const int legendTop = area.top() + Padding;
    for (const int l : LegendOrder) {
        const QString name = QString::fromLatin1(Lines[l].name);
        painter.setPen(QPen(QColor(Lines[l].colour), Lines[l].width + 1));
        painter.drawLine(x, legendTop + line / 2, x + SwatchWidth - 1, legendTop + line / 2);
        x += SwatchWidth + SwatchGap;
        texts.push_back(Place(metrics, name, x, legendTop, area));
        x += metrics.horizontalAdvance(name) + LegendGap;
    }

    painter.setPen(text);
    for (const ChartText &t : texts) {
        const bool number = t.text.front().isDigit();
        painter.drawText(t.rect, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, t.text);
    }
    return texts;
}
