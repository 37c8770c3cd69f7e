// Starts a program repeatedly and reports, per run, the time until its first
// top-level window is mapped and the process's peak resident memory.
// Usage: launch_probe RUNS SETTLE_MS PROGRAM [ARGS...]   (needs DISPLAY, no window manager)
#include <X11/Xlib.h>
#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "launched_program.h"

namespace {

using Clock = LaunchedProgram::Clock;

// Waits for a MapNotify of a new child of the root window, up to ten seconds.
bool waitForMap(Display* display, Clock::time_point started) {
    const int fd = ConnectionNumber(display);
    while (Clock::now() - started < std::chrono::seconds(10)) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                return true;
            }
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval timeout{0, 100000};
        select(fd + 1, &readable, nullptr, nullptr, &timeout);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int settleMs = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "launch_probe: cannot open the display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    for (int run = 0; run < runs; ++run) {
        LaunchedProgram program(argv + 3, "launch_probe");
        const bool mapped = waitForMap(display, program.started());
        const double mapMs = program.millisecondsSinceStart();
        const long peakKiB = program.settleAndEnd(settleMs);
        if (!mapped) {
            std::fprintf(stderr, "launch_probe: no window was mapped\n");
            return 1;
        }
        std::printf("%.2f %ld\n", mapMs, peakKiB);
        std::fflush(stdout);
        XSync(display, True);
    }
    XCloseDisplay(display);
    return 0;
}
