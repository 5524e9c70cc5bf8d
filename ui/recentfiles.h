// The pattern files opened or saved last, kept in the user's settings
// ($XDG_CONFIG_HOME/Tessaly/Tessaly.conf, by default under ~/.config), so
// that every run of the program shares them.
#pragma once

#include <QString>
#include <QStringList>

constexpr int RecentFileCount = 8;

// The remembered files as absolute paths, the latest first; at most
// RecentFileCount.
QStringList RecentFiles();

// Puts `path` (made absolute) first, dropping an earlier entry for the same
// path and any beyond the eighth.
void RememberRecentFile(const QString &path);
