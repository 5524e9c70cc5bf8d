#include "ui/recentfiles.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString RecentKey = QStringLiteral("recentFiles");

// Named here rather than taken from the application object, whose name a
// test program sets to its own.
QSettings UserSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessaly"),
                     QStringLiteral("Tessaly"));
}

} // namespace

QStringList RecentFiles()
{
    QStringList files = UserSettings().value(RecentKey).toStringList();
    files.removeAll(QString());
    return files.mid(0, RecentFileCount);
}

void RememberRecentFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    UserSettings().setValue(RecentKey, files.mid(0, RecentFileCount));
}
