// The user's settings ($XDG_CONFIG_HOME/Tessaly/Tessaly.conf, by default
// under ~/.config), shared by every run of the program.
#pragma once

#include <QSettings>

QSettings UserSettings();

// Edit → "Random fill": the chance, in percent (1..100), that a cell of the
// selection becomes alive; 50 until the user chooses another.
int RandomFillDensity();
void SetRandomFillDensity(int percent);
