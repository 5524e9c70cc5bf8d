#include "ui/statisticswindow.h"

#include "engine/apgcode.h"
#include "model/simulation.h"
#include "patterns/rule.h"
#include "ui/formfont.h"

#include <QLocale>

#include <algorithm>
#include <charconv>

StatisticsWindow::StatisticsWindow(const Simulation &simulation, QWidget *parent)
    : QWidget(parent, Qt::Tool), simulation_(simulation)
{
    setWindowTitle(QStringLiteral("Info"));
    setFont(FormFont());
    resize(239, 272);
    move(982, 249);

    QFont bold = font();
    bold.setBold(true);
    const struct {
        int top;
        const char *caption;
        QLabel **value;
    } rows[] = {
        {8, "Cells total", &totalValue},        {24, "Cells alive", &aliveValue},
        {40, "Cells dead", &deadValue},       {64, "Total birdths", &birthsValue},
        {80, "Total deaths", &deathsValue},     {96, "Population factor", &factorValue},
        {120, "Steps counter", &stepsValue},   {144, "Last cycle changes", &changesValue},
        {168, "Period:", &periodValue},       {192, nullptr, nullptr},
        {216, "Rule:", &ruleValue},
    };
    for (const auto &row : rows) {
        auto *caption = new QLabel(QString::fromLatin1(row.caption ? row.caption : "Pattern:"), this);
        caption->move(8, row.top);
        caption->adjustSize();
        if (!row.value)
            continue;
        QLabel *value = new QLabel(QStringLiteral("0"), this);
        value->setFont(bold);
        value->setMinimumWidth(95);
        value->move(136, row.top);
        value->adjustSize();
        *row.value = value;
    }
    // What the pattern is, and its code: a field without a frame, so that
    // it reads as the other values but its text can be selected and copied,
    // and scrolls rather than cut off a long code.
    patternValue = new QLineEdit(QStringLiteral("-"), this);
    patternValue->setObjectName(QStringLiteral("patternValue"));
    patternValue->setFont(bold);
    patternValue->setReadOnly(true);
    patternValue->setFrame(false);
    patternValue->setFocusPolicy(Qt::ClickFocus);
    patternValue->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // The field's own margin before its text puts the text in line with
    // the values above it.
    const int margin = (patternValue->sizeHint().height() - QFontMetrics(bold).height()) / 2;
    patternValue->move(136 - 2, 192 - margin);
    connect(&simulation_, &Simulation::statisticsChanged, this, &StatisticsWindow::showStatistics);
    connect(&simulation_, &Simulation::ruleChanged, this, &StatisticsWindow::showRule);
    showStatistics();
    showRule();
}

void StatisticsWindow::showRule()
{
    ruleValue->setText(QString::fromStdString(RuleText(simulation_.rule())));
    ruleValue->adjustSize();
    fitValues();
}

void StatisticsWindow::fitValues()
{
    // A long code scrolls in its field past about sixty characters.
    const QFontMetrics metrics(patternValue->font());
    patternValue->resize(
        std::min(metrics.horizontalAdvance(patternValue->text()), metrics.averageCharWidth() * 60) + 8,
        patternValue->sizeHint().height());
    const int right = std::max(patternValue->geometry().right(), ruleValue->geometry().right());
    const int fit = std::max(239, right + 9);
    if (fit != width())
        resize(fit, height());
}

namespace {
// A label is laid out and repainted only when its text changes: most of the
// counters stay the same from one generation to the next.
void SetValue(QLabel *label, const QString &text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    label->adjustSize();
}
} // namespace

void StatisticsWindow::showStatistics()
{
    const Statistics &s = simulation_.state().statistics;
    const int period = simulation_.period();
    const QChar separator = QLocale().decimalPoint().front();
    SetValue(totalValue, QString::number(s.total));
    SetValue(aliveValue, QString::number(s.alive));
    SetValue(deadValue, QString::number(s.dead));
    SetValue(birthsValue, QString::number(s.births));
    SetValue(deathsValue, QString::number(s.deaths));
    SetValue(factorValue, FormatFactor(s.factor, separator));
    SetValue(stepsValue, QString::number(s.steps));
    SetValue(changesValue, QString::number(s.changes));
    SetValue(periodValue, period != 0 ? QString::number(period) : QStringLiteral("-"));
    // The code is worked out only for a window that shows it.
    QString pattern = QString::fromStdString(ClassText(simulation_.identity()));
    const QString code = isVisible() ? simulation_.patternCode() : QString();
    if (!code.isEmpty())
        pattern += QStringLiteral(", ") + code;
    if (pattern == patternValue->text())
        return;
    patternValue->setText(pattern);
    patternValue->setCursorPosition(0);
    patternValue->setToolTip(code);
    fitValues();
}

void StatisticsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showStatistics();
}

QString FormatFactor(double factor, QChar separator)
{
    // Five significant digits; the rounded value's exponent decides the form.
    // (std::to_chars ignores the C locale, unlike printf.)
    char buffer[64];
    char *end = std::to_chars(buffer, buffer + sizeof buffer, factor, std::chars_format::scientific, 4).ptr;
    const char *e = std::find(buffer, end, 'e');
    // The exponent is "e+dd" or "e-dd"; to_chars writes no terminating zero.
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);

    QString text;
    if (exponent >= 5) {
        // The first digit, then the other digits without trailing zeros.
        text = QString::fromLatin1(buffer, e - buffer);
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
        text += 'E' + QString::number(exponent);
    } else {
        const int decimals = exponent >= 0 ? 4 - exponent : 5;
        end = std::to_chars(buffer, buffer + sizeof buffer, factor, std::chars_format::fixed, decimals).ptr;
        text = QString::fromLatin1(buffer, end - buffer);
        if (decimals == 0)
            text += '.';
        text += QString(5 - decimals, '0');
    }
    return text.replace('.', separator);
}
