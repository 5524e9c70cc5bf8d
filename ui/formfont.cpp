#include "ui/formfont.h"

#include <QFontDatabase>

QFont FormFont()
{
    const QString preferred = QStringLiteral("MS Sans Serif");
    QFont font = QFontDatabase::hasFamily(preferred) ? QFont(preferred)
                                                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);
    return font;
}
