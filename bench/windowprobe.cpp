// Starts a program in the X server named by DISPLAY and watches it from
// outside, as the X server sees it: the time from the start to the mapping
// of its main window (the first window at least 300 pixels wide) and to the
// first drawing into that window after its mapping (reported by the X Damage
// extension), then its peak resident memory (VmHWM) once it has been idle
// for a second. Ends the program and prints one line:
//
//     mapped_ms painted_ms vmhwm_kib
//
// Plain Xlib, so that nothing of Qt is loaded on the watching side.
//
//     windowprobe PROGRAM [ARGUMENT...]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Windows may go before their damage is set up or read.
int IgnoreErrors(Display *, XErrorEvent *) { return 0; }

long PeakKibibytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: windowprobe PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "windowprobe: cannot open the display\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "windowprobe: the X server has no Damage extension\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::perror("windowprobe: exec");
        _exit(127);
    }

    std::map<Window, Damage> damages;
    Window shown = 0;
    double mapped = -1;
    double painted = -1;
    Clock::time_point lastDamage = Clock::now();
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        if (painted >= 0 && std::chrono::duration<double>(Clock::now() - lastDamage).count() > 1.0)
            break;
        if (MillisecondsSince(start) > 30000) {
            std::fprintf(stderr, "windowprobe: no painted window after 30 s\n");
            break;
        }
        if (!XPending(display)) {
            poll(&connection, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            damages[event.xcreatewindow.window] =
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && !shown && !event.xmap.override_redirect) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width >= 300) {
                shown = event.xmap.window;
                mapped = MillisecondsSince(start);
            }
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto *notice = reinterpret_cast<XDamageNotifyEvent *>(&event);
            XDamageSubtract(display, notice->damage, None, None);
            if (shown && notice->drawable == shown) {
                if (painted < 0)
                    painted = MillisecondsSince(start);
                lastDamage = Clock::now();
            }
        }
    }
    const long peak = PeakKibibytes(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    if (painted < 0)
        return 1;
    std::printf("%.1f %.1f %ld\n", mapped, painted, peak);
    return 0;
}
