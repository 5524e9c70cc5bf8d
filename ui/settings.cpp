#include "ui/settings.h"

#include <algorithm>

namespace {

const QString DensityKey = QStringLiteral("randomFillDensity");

} // namespace

// Named here rather than taken from the application object, whose name a
// test program sets to its own.
QSettings UserSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessaly"),
                     QStringLiteral("Tessaly"));
}

int RandomFillDensity()
{
    bool read = false;
    const int percent = UserSettings().value(DensityKey, 50).toInt(&read);
    return read ? std::clamp(percent, 1, 100) : 50;
}

void SetRandomFillDensity(int percent)
{
    UserSettings().setValue(DensityKey, std::clamp(percent, 1, 100));
}
