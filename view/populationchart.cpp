#include "view/populationchart.h"

#include <QImage>
#include <QPainter>
#include <QPen>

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
static_assert(PopulationChart::LineCount == Lines.size());
// The legend lists the main line first.
constexpr std::array<int, 3> LegendOrder = {2, 0, 1};

// `advance` gives a text's width.
template <typename Advance>
int LegendWidth(const Advance &advance)
{
    int width = 0;
    for (const Line &line : Lines)
        width += SwatchWidth + SwatchGap + advance(QString::fromLatin1(line.name));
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

// A text placed within `area` horizontally (moved in where it would stick out).
// A text `width` wide and `height` high placed within `area` horizontally
// (moved in where it would stick out).
ChartText Place(const QString &text, int width, int height, int left, int top, const QRect &area)
{
    left = std::max(area.left(), std::min(left, area.right() + 1 - width));
    return {QRect(left, top, width, height), text};
}

} // namespace

QSize PopulationChartMinimumSize(const QFontMetrics &metrics)
{
    const int line = metrics.height();
    const auto advance = [&](const QString &text) { return metrics.horizontalAdvance(text); };
    const int top = Padding + metrics.horizontalAdvance(CellsTitle) + LegendGap + LegendWidth(advance) + Padding;
    const int axes = Padding + metrics.horizontalAdvance(QStringLiteral("8888")) + TickLength + 2 + MinimumPlot
                     + metrics.horizontalAdvance(QStringLiteral("88888")) / 2 + Padding;
    const int height = Padding + line + Padding + line / 2 + MinimumPlot + TickLength + 1 + 2 * line + Padding;
    return {std::max(top, axes), height};
}

void PopulationChart::PaintPlot(QSize size, const PopulationSeries &series, std::uint64_t span,
                                std::uint64_t yTop, std::uint64_t yStep, const QPalette &palette)
{
    if (plot_.size() != size)
        plot_ = QImage(size, QImage::Format_RGB32);
    plot_.fill(palette.color(QPalette::Base));
    const int width = size.width();
    const int height = size.height();
    auto *const pixels = reinterpret_cast<QRgb *>(plot_.bits());
    const qsizetype stride = plot_.bytesPerLine() / qsizetype(sizeof(QRgb));
    const auto yAt = [&](std::uint64_t value) { return height - 1 - int(value * std::uint64_t(height - 1) / yTop); };
    // Pixels from row `from` to row `to` (in either order) of column x, and
    // `extra` rows above.
    const auto stroke = [&](int x, int from, int to, int extra, QRgb colour) {
        const int top = std::max(0, std::min(from, to) - extra);
        const int bottom = std::min(height - 1, std::max(from, to));
        for (int y = top; y <= bottom; ++y)
            pixels[y * stride + x] = colour;
    };

    const QRgb grid = palette.color(QPalette::Midlight).rgb();
    for (std::uint64_t value = 0; value <= yTop; value += yStep)
        std::fill_n(pixels + yAt(value) * stride, width, grid);

    // Each line, column by column: one stroke over the values of the
    // generations in the column, joined to the last value of the column
    // before; columns without a generation between two that have one get the
    // straight line between those. So a paint sets each pixel of the plot at
    // most once per line, however many generations there are.
    // Generation x0 + i falls in column i * (width - 1) / span, counted up
    // here without a division per generation.
    bins_.assign(std::size_t(width), Column{});
    int column = 0;
    std::uint64_t remainder = 0;
    series.ForEach([&](const PopulationRow &row) {
        Column &bin = bins_[std::size_t(column)];
        for (std::size_t l = 0; l < Lines.size(); ++l) {
            const std::uint32_t value = row.*Lines[l].value;
            if (!bin.used) {
                bin.first[l] = bin.least[l] = bin.greatest[l] = value;
            } else {
                bin.least[l] = std::min(bin.least[l], value);
                bin.greatest[l] = std::max(bin.greatest[l], value);
            }
            bin.last[l] = value;
        }
        bin.used = true;
        for (remainder += std::uint64_t(width - 1); remainder >= span; remainder -= span)
            ++column;
    });
    for (std::size_t l = 0; l < Lines.size(); ++l) {
        const Column *const bins = bins_.data();
        const int extra = Lines[l].width - 1;
        const QRgb colour = Lines[l].colour;
        int before = -1; // the last column with values so far
        for (int x = 0; x < width; ++x) {
            const Column &bin = bins[x];
            if (!bin.used)
                continue;
            int top = yAt(bin.greatest[l]), bottom = yAt(bin.least[l]);
            if (before >= 0) {
                const int from = yAt(bins[before].last[l]);
                const int to = yAt(bin.first[l]);
                int previous = from;
                for (int between = before + 1; between < x; ++between) {
                    const int y = from + (to - from) * (between - before) / (x - before);
                    stroke(between, previous, y, extra, colour);
                    previous = y;
                }
                top = std::min(top, previous);
                bottom = std::max(bottom, previous);
            }
            stroke(x, top, bottom, extra, colour);
            before = x;
        }
    }
}

std::vector<ChartText> PopulationChart::Paint(QPainter &painter, const QRect &area, const PopulationSeries &series,
                                              const QPalette &palette)
{
    if (painter.font() != font_) {
        font_ = painter.font();
        texts_.clear();
    }
    const QFontMetrics metrics(font_);
    const int line = metrics.height();
    const auto advance = [this](const QString &text) { return Text(text).width; };
    const auto place = [&](const QString &text, int left, int top) {
        return Place(text, advance(text), line, left, top, area);
    };
    std::vector<ChartText> texts;

    // The generations shown, from the oldest held on.
    const std::uint64_t x0 = series.Empty() ? 0 : series.At(0).generation;
    const std::uint64_t newest = series.Empty() ? 0 : series.Newest().generation;
    const std::uint64_t span = std::max(newest - x0, MinimumSpan);
    const std::uint64_t x1 = x0 + span;

    const int xLabelWidth = advance(QString::number(x1));
    QRect plot;
    plot.setTop(area.top() + Padding + line + Padding + line / 2);
    plot.setBottom(area.bottom() - Padding - 2 * line - TickLength - 1);
    plot.setRight(area.right() - Padding - xLabelWidth / 2);

    // The cells' range, from the data; the plot's left edge follows from the
    // widest tick number. The columns are taken for the widest possible plot
    // and mapped onto the narrower one.
    const int yPixels = std::max(1, plot.height());
    std::uint32_t greatest = 1;
    series.ForEach([&](const PopulationRow &row) {
        greatest = std::max({greatest, row.alive, row.births, row.deaths});
    });
    const std::uint64_t yStep = TickStep(greatest, yPixels, 2 * line);
    const std::uint64_t yTop = (greatest + yStep - 1) / yStep * yStep;
    const int yLabelWidth = advance(QString::number(yTop));
    plot.setLeft(area.left() + Padding + yLabelWidth + TickLength + 2);

    painter.fillRect(area, palette.window());
    const auto xAt = [&](std::uint64_t generation) {
        return plot.left() + int((generation - x0) * std::uint64_t(std::max(0, plot.width() - 1)) / span);
    };
    const auto yAt = [&](std::uint64_t value) {
        return plot.bottom() - int(value * std::uint64_t(std::max(0, plot.height() - 1)) / yTop);
    };
    for (std::uint64_t value = 0; value <= yTop; value += yStep) {
        const QString number = QString::number(value);
        const int width = advance(number);
        texts.push_back({QRect(area.left() + Padding + yLabelWidth - width, yAt(value) - line / 2, width, line), number});
    }
    if (plot.width() > 0 && plot.height() > 0) {
        PaintPlot(plot.size(), series, span, yTop, yStep, palette);
        painter.drawImage(plot.topLeft(), plot_);
    }

    // The axes, their ticks and numbers.
    const QColor text = palette.color(QPalette::WindowText);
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
        texts.push_back(place(number, x - advance(number) / 2, plot.bottom() + TickLength + 1));
    }

    // The axis titles and the legend.
    texts.push_back(place(GenerationTitle, plot.center().x() - advance(GenerationTitle) / 2,
                          area.bottom() + 1 - Padding - line));
    texts.push_back(place(CellsTitle, area.left() + Padding, area.top() + Padding));
    int x = area.right() + 1 - Padding - LegendWidth(advance);
    const int legendTop = area.top() + Padding;
    for (const int l : LegendOrder) {
        const QString name = QString::fromLatin1(Lines[l].name);
        const int thickness = Lines[l].width + 1;
        painter.fillRect(x, legendTop + (line - thickness) / 2, SwatchWidth, thickness, QColor(Lines[l].colour));
        x += SwatchWidth + SwatchGap;
        texts.push_back(place(name, x, legendTop));
        x += advance(name) + LegendGap;
    }

    // Each rectangle fits its text exactly: drawn from its top left, as laid
    // out before.
    painter.setPen(text);
    for (const ChartText &t : texts)
        painter.drawStaticText(t.rect.topLeft(), Text(t.text).text);
    return texts;
}

const PopulationChart::LaidOut &PopulationChart::Text(const QString &text)
{
    auto found = texts_.constFind(text);
    if (found != texts_.constEnd())
        return *found;
    // The tick numbers change as a run goes on: forget them all now and then.
    if (texts_.size() >= 256)
        texts_.clear();
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font_);
    return *texts_.insert(text, {QFontMetrics(font_).horizontalAdvance(text), laidOut});
}
