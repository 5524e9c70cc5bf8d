// `tessaly --help` and `tessaly --version`, answered before anything of Qt is
// set up, so that they need no display. Standard C++ only.
#pragma once

#include <optional>
#include <ostream>

// When an argument in argv[1..argc-1] is --help or --version, prints the
// usage of the window and of --headless, or the version, to `out` and
// returns the exit status (0, or 1 when `out` fails); else prints nothing
// and returns nothing, and the window opens.
std::optional<int> AnswerHelpOrVersion(int argc, char **argv, std::ostream &out);
