#!/usr/bin/python3
"""Prints the lines of the running program's result list, read over AT-SPI, one a line.

Usage: result_lines.py COUNT
Waits until the list holds COUNT lines, then prints them, as a screen reader
reads them on any display, Wayland or X11. Run by compositor_session.sh on
the program's session bus; exits 1 with a line saying what was wrong when the
list never holds COUNT.
"""

import sys
import time

import pyatspi

from accessible_helpers import PATIENCE, child, fail, program, wait_for


def main():
    count = int(sys.argv[1])
    app = wait_for("the program never appeared on the accessibility bus", program)
    frame = wait_for("no frame named 'Quorvel Puzzle' on the bus",
                     lambda: child(app, pyatspi.ROLE_FRAME, "Quorvel Puzzle"))
    results = wait_for("no list named 'Results' in the main window",
                       lambda: child(frame, pyatspi.ROLE_LIST, "Results"))
    deadline = time.monotonic() + PATIENCE
    while results.childCount != count:
        if time.monotonic() > deadline:
            fail("the list holds %d lines, not %d" % (results.childCount, count))
        time.sleep(0.05)
    for i in range(count):
        print(results[i].name)


if __name__ == "__main__":
    main()
