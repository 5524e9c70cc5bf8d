#include "ui/recentfiles.h"

#include "ui/settings.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString RecentKey = QStringLiteral("recentFiles");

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
