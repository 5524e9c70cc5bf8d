// The program without windows: `tessaly --headless [options] PATTERN` runs a
// pattern file for a number of generations and prints what became of it.
// Standard C++ and POSIX only: no display, no Qt.
#pragma once

#include <ostream>
#include <string_view>

// The first argument that selects this mode.
constexpr std::string_view HeadlessOption = "--headless";

// What this mode does with each option, as `tessaly --headless --help`
// shows it below the usage.
std::string_view HeadlessDetails();

// True when argv[1] is HeadlessOption.
bool IsHeadless(int argc, char **argv);

// Runs the command line argv[1..argc-1] (HeadlessOption, the options and the
// pattern file, in any order). The summary line, the usage text asked for by
// --help and a CSV sent to "-" go to `out`; messages go to `err`. Returns the
// exit status: 0 on success, 1 when a file cannot be read or written (the
// message as the window's error box words it), 2 for a wrong command line
// (the reason and the usage). May reorder argv, as getopt_long does.
int RunHeadless(int argc, char **argv, std::ostream &out, std::ostream &err);
