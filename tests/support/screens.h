// Two offscreen screens of different device pixel ratios, for tests of what is
// drawn for the screen a window is on.
#pragma once

#include <QtGlobal>

class QScreen;

// Call before the application object exists (from a test class's initMain):
// the offscreen platform then has two 800 x 600 screens side by side, "one"
// at device pixel ratio 1 (the primary) and "two" at ratio 2 to its right.
void UseScreensOfRatiosOneAndTwo();

// The screen of that device pixel ratio, or null.
QScreen *ScreenOfRatio(qreal ratio);
