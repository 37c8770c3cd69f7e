// Starts a program, clicks one of its buttons again and again through XTest,
// and reports per click the time from the button's release until the last
// damage the X server saw inside the list, and how many repaints reached it.
// Usage: click_probe CLICKS BUTTON_X,BUTTON_Y LIST_X,LIST_Y,LIST_W,LIST_H PROGRAM [ARGS...]
// Points are in the window's client area; needs DISPLAY, no window manager.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "launched_program.h"

namespace {

using Clock = LaunchedProgram::Clock;
using std::chrono::milliseconds;

// Damage closer together than this is one repaint, flushed in several pieces.
constexpr auto OneRepaint = std::chrono::microseconds(500);
// The list has been quiet this long after its last damage: the click is done.
constexpr auto Quiet = milliseconds(250);

struct Probe {
    Display* display;
    int damageEvent;
    Window window = 0;
    XRectangle list{};

    // Waits up to `limit` for an event, true if one came.
    bool waitForEvent(Clock::duration limit) {
        if (XPending(display) > 0) {
            return true;
        }
        const int fd = ConnectionNumber(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
        timeval timeout{us / 1000000, us % 1000000};
        return select(fd + 1, &readable, nullptr, nullptr, &timeout) > 0 && XPending(display) > 0;
    }

    bool inList(const XRectangle& area) const {
        return area.x < list.x + list.width && list.x < area.x + area.width &&
               area.y < list.y + list.height && list.y < area.y + area.height;
    }

    // Reads events until `until`; the time of every damage inside the list
    // goes to `seen` (at most `room` of them), and their count is returned.
    int drain(Clock::time_point until, Clock::time_point* seen, int room) {
        int count = 0;
        while (Clock::now() < until && waitForEvent(until - Clock::now())) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (damage.drawable == window && inList(damage.area)) {
                    if (count < room) {
                        seen[count] = Clock::now();
                    }
                    ++count;
                }
            } else if (event.type == MapNotify && window == 0 && !event.xmap.override_redirect) {
                window = event.xmap.window;
            }
        }
        return count;
    }
};

bool parse(const char* text, int* values, int count) {
    char* end = nullptr;
    for (int i = 0; i < count; ++i) {
        values[i] = static_cast<int>(std::strtol(text, &end, 10));
        if (end == text || (i + 1 < count && *end != ',')) {
            return false;
        }
        text = end + 1;
    }
    return *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    int clicks = 0;
    int button[2];
    int list[4];
    if (argc < 5 || (clicks = std::atoi(argv[1])) <= 0 || !parse(argv[2], button, 2) ||
        !parse(argv[3], list, 4)) {
        std::fprintf(stderr,
                     "usage: %s CLICKS BUTTON_X,BUTTON_Y LIST_X,LIST_Y,LIST_W,LIST_H PROGRAM "
                     "[ARGS...]\n",
                     argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0;
    int damageError = 0;
    int ignored = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &ignored, &ignored, &ignored, &ignored)) {
        std::fprintf(stderr, "click_probe: needs a display with the DAMAGE and XTEST extensions\n");
        return 2;
    }
    Probe probe{display, damageEvent};
    probe.list = XRectangle{short(list[0]), short(list[1]), ushort(list[2]), ushort(list[3])};
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    LaunchedProgram program(argv + 4, "click_probe");
    while (probe.window == 0 && Clock::now() - program.started() < std::chrono::seconds(10)) {
        probe.drain(Clock::now() + milliseconds(50), nullptr, 0);
    }
    if (probe.window == 0) {
        std::fprintf(stderr, "click_probe: no window was mapped\n");
        program.settleAndEnd(0);
        return 1;
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, probe.window, DefaultRootWindow(display), button[0], button[1],
                          &x, &y, &child);
    XDamageCreate(display, probe.window, XDamageReportRawRectangles);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    // Time for the first frame, the work put off until after it, and the
    // button's hover look.
    probe.drain(Clock::now() + milliseconds(500), nullptr, 0);

    constexpr int Room = 64;
    Clock::time_point seen[Room];
    for (int click = 0; click < clicks; ++click) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XSync(display, False);
        probe.drain(Clock::now() + milliseconds(100), nullptr, 0);
        const Clock::time_point released = Clock::now();
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        // Until the list has been quiet for a while after its last damage.
        int count = 0;
        Clock::time_point until = released + milliseconds(1000);
        while (true) {
            const int more =
                probe.drain(std::min(until, Clock::now() + Quiet), seen + count, Room - count);
            count = std::min(count + more, Room);
            if (more == 0 || Clock::now() >= until) {
                break;
            }
        }
        if (count == 0) {
            std::fprintf(stderr, "click_probe: the click did not change the list\n");
            program.settleAndEnd(0);
            return 1;
        }
        int repaints = 1;
        for (int i = 1; i < count; ++i) {
            repaints += seen[i] - seen[i - 1] > OneRepaint ? 1 : 0;
        }
        std::printf("%.3f %d\n",
                    std::chrono::duration<double, std::milli>(seen[count - 1] - released).count(),
                    repaints);
        std::fflush(stdout);
    }
    program.settleAndEnd(0);
    XCloseDisplay(display);
    return 0;
}
