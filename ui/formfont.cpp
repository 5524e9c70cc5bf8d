#include "ui/formfont.h"

#include <QFontDatabase>
#include <QStringList>

QFont FormFont()
{
    const QString preferred = QStringLiteral("MS Sans Serif");
    QFont font = QFontDatabase::families().contains(preferred)
        ? QFont(preferred)
        : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);
    return font;
}
