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
    resize(239, 288);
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
        {168, "Period:", &periodValue},       {192, "Pattern:", &patternValue},
        {232, "Rule:", &ruleValue},
    };
    for (const auto &row : rows) {
        auto *caption = new QLabel(QString::fromLatin1(row.caption), this);
        caption->move(8, row.top);
        caption->adjustSize();
        QLabel *value = new QLabel(QStringLiteral("0"), this);
        value->setFont(bold);
        value->setMinimumWidth(95);
        value->move(136, row.top);
        value->adjustSize();
        *row.value = value;
    }
    patternValue->setText(QStringLiteral("-"));
    patternValue->adjustSize();
    // The apgcode, under the class: a field without a frame, so that it
    // reads as the other values but can be selected, and scrolls rather
    // than cut off a long code.
    patternCode = new QLineEdit(this);
    patternCode->setObjectName(QStringLiteral("patternCode"));
    patternCode->setReadOnly(true);
    patternCode->setFrame(false);
    patternCode->setFocusPolicy(Qt::ClickFocus);
    patternCode->setAutoFillBackground(false);
    patternCode->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    patternCode->setTextMargins(0, 0, 0, 0);
    patternCode->setContentsMargins(0, 0, 0, 0);
    patternCode->move(136 - 2, 208);
    patternCode->hide();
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
    // Long codes scroll in their field past about sixty characters.
    const QFontMetrics metrics(patternCode->font());
    const int codeWidth = std::min(metrics.horizontalAdvance(patternCode->text()), metrics.averageCharWidth() * 60) + 8;
    patternCode->resize(codeWidth, metrics.height() + 2);
    int right = std::max(patternCode->isVisible() ? patternCode->geometry().right() : 0,
                         std::max(patternValue->geometry().right(), ruleValue->geometry().right()));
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
    const QString kind = QString::fromStdString(ClassText(simulation_.identity()));
    // The code is worked out only for a window that shows it.
    const QString code = isVisible() ? simulation_.patternCode() : QString();
    if (kind == patternValue->text() && code == patternCode->text())
        return;
    SetValue(patternValue, kind);
    patternCode->setText(code);
    patternCode->setToolTip(code);
    patternCode->setCursorPosition(0);
    patternCode->setVisible(!code.isEmpty());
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
