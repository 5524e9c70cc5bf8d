// Creating and destroying the program's windows.
#pragma once

#include <QStringList>

// Creates the main window, whose creation handler loads a pattern named as
// the single argument, then the statistics window, the custom rule dialog
// and the about window, hidden, in that order.
void CreateWindows(const QStringList &arguments);
void DestroyWindows();
