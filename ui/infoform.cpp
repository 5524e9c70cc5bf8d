#include "ui/infoform.h"

#include "ui/formfont.h"

#include <QLocale>

#include <algorithm>
#include <charconv>

TInfo_Form *Info_Form = nullptr;

TInfo_Form::TInfo_Form(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    Info_Form = this;
    setWindowTitle(QStringLiteral("Info"));
    setFont(FormFont());
    resize(239, 224);
    move(982, 249);

    QFont bold = font();
    bold.setBold(true);
    const struct {
        int top;
        const char *caption;
        QLabel **value;
    } rows[] = {
        {8, "Cells total", &Label9},        {24, "Cells alive", &Label10},
        {40, "Cells dead", &Label11},       {64, "Total birdths", &Label12},
        {80, "Total deaths", &Label13},     {96, "Population factor", &Label14},
        {120, "Steps counter", &Label15},   {144, "Last cycle changes", &Label16},
        {168, "Period:", &Label17},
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

void TInfo_Form::ShowStatistics(const Statistics &s, int period)
{
    const QChar separator = QLocale().decimalPoint().front();
    SetValue(Label9, QString::number(s.total));
    SetValue(Label10, QString::number(s.alive));
    SetValue(Label11, QString::number(s.dead));
    SetValue(Label12, QString::number(s.births));
    SetValue(Label13, QString::number(s.deaths));
    SetValue(Label14, FormatFactor(s.factor, separator));
    SetValue(Label15, QString::number(s.steps));
    SetValue(Label16, QString::number(s.changes));
    SetValue(Label17, period != 0 ? QString::number(period) : QStringLiteral("-"));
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
