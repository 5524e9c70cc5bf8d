#include "app/usage.h"

#include "app/headless.h"

#include <string_view>

namespace {

// One line a form, as help2man reads them for the manual page's synopsis.
constexpr std::string_view Usage =
    "Usage: tessaly [PATTERN]\n"
    "  or:  tessaly --headless [OPTION]... PATTERN\n"
    "  or:  tessaly --help | --version\n"
    "Draws and runs two-state life-like cellular automata such as the Game of Life.\n"
    "\n"
    "Without --headless, opens the window on a board of 60 x 60 cells; a pattern\n"
    "file PATTERN opens on a board that holds it.\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "\n"
    "With --headless:\n";

// 0 once what was written has reached `out`, else 1.
int ExitStatus(std::ostream &out)
{
    out.flush();
    return out ? 0 : 1;
}

} // namespace

std::optional<int> AnswerHelpOrVersion(int argc, char **argv, std::ostream &out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            out << Usage << HeadlessDetails();
            return ExitStatus(out);
        }
        if (argument == "--version") {
            out << "tessaly " TESSALY_VERSION "\n"
                   "Copyright (c) 2026 The Tessaly developers.\n"
                   "Released under the MIT licence.\n";
            return ExitStatus(out);
        }
    }
    return std::nullopt;
}
