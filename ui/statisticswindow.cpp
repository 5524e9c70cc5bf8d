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
        {168, "Period:", &periodValue},       {192, "Pattern:", &patternValue},
        {216, "Rule:", &ruleValue},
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

QLineEdit *StatisticsWindow::makePatternField()
{
    // A field without a frame, so that it reads as the other values but its
    // text can be selected and copied, and scrolls rather than cut off a
    // long code. Made when a first code is shown: a window that never shows
    // one takes no more memory for it.
    auto *field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("patternField"));
    field->setFont(patternValue->font());
    field->setReadOnly(true);
    field->setFrame(false);
    field->setFocusPolicy(Qt::ClickFocus);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // The field's own margin before its text puts the text in line with
    // the values above it.
    const int margin = (field->sizeHint().height() - QFontMetrics(field->font()).height()) / 2;
    field->move(patternValue->x() - 2, patternValue->y() - margin);
    return field;
}

QString StatisticsWindow::patternText() const
{
    return patternShown() == patternField ? patternField->text() : patternValue->text();
}

QWidget *StatisticsWindow::patternShown() const
{
    if (patternField && !patternField->isHidden())
        return patternField;
    return patternValue;
}

void StatisticsWindow::fitValues()
{
    if (patternField) {
        // A long code scrolls in its field past about sixty characters.
        const QFontMetrics metrics(patternField->font());
        patternField->resize(
            std::min(metrics.horizontalAdvance(patternField->text()), metrics.averageCharWidth() * 60) + 8,
            patternField->sizeHint().height());
    }
    const int right = std::max(patternShown()->geometry().right(), ruleValue->geometry().right());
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
    if (pattern == patternText())
        return;
    if (code.isEmpty()) {
        SetValue(patternValue, pattern);
        patternValue->show();
        if (patternField)
            patternField->hide();
    } else {
        if (!patternField)
            patternField = makePatternField();
        patternField->setText(pattern);
        patternField->setCursorPosition(0);
        patternField->setToolTip(code);
        patternField->show();
        patternValue->hide();
    }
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
