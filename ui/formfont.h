#pragma once

#include <QFont>

// The windows' font: "MS Sans Serif" 11 pixels high, or the platform's
// default sans-serif at that height where the family is not installed.
QFont FormFont();
