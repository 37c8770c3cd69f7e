#!/usr/bin/python3
"""Checks the places the running program gives assistive technology over AT-SPI.

Run by screen_reader_session.sh once the program's main window is up, on the
same private session bus and display, at the scale factor in QT_SCALE_FACTOR
(1 when unset). Every place must be where the X server shows it: each
window's extents are its X window's geometry, each control's are its place in
the layout times the scale factor, a text's characters, a list's lines and
the picture lie inside their control, and the control at a point is the one
drawn there. Exits 1 with a line saying what was wrong.
"""

import os
import subprocess

import pyatspi

from accessible_helpers import check, child, program, wait_for

SCALE = float(os.environ.get("QT_SCALE_FACTOR") or 1)
# Where the layouts put the controls: left, top, width, height in the window.
MAIN_WINDOW = {
    (pyatspi.ROLE_LIST, "Results"): (322, 50, 121, 265),
    (pyatspi.ROLE_TEXT, "Puzzle statement"): (10, 10, 281, 241),
    (pyatspi.ROLE_PUSH_BUTTON, "Show results 0 thorugh 9"): (10, 274, 137, 25),
    (pyatspi.ROLE_PUSH_BUTTON, "Show all results"): (170, 274, 121, 25),
    (pyatspi.ROLE_PUSH_BUTTON, "About"): (330, 10, 75, 25),
}
ABOUT_BOX = {
    (pyatspi.ROLE_PANEL, "About Quorvel Puzzle"): (12, 8, 318, 181),
    (pyatspi.ROLE_PUSH_BUTTON, "OK"): (146, 198, 65, 33),
}


def extents(accessible, coordinates=pyatspi.DESKTOP_COORDS):
    box = accessible.queryComponent().getExtents(coordinates)
    return (box.x, box.y, box.width, box.height)


def x_geometry(title):
    """The X window's place and size, as the X server has them."""
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                            check=True, capture_output=True, text=True).stdout.split()[0]
    info = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True,
                          text=True).stdout
    fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return tuple(int(fields[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y",
                                              "Width", "Height"))


def near(seen, expected):
    """Equal within a pixel each, as rounding a scaled place may leave it."""
    return all(abs(a - b) <= 1 for a, b in zip(seen, expected))


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return w > 0 and h > 0 and x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def scaled(place):
    return tuple(round(value * SCALE) for value in place)


def window_and_controls(window, title, layout):
    place = extents(window)
    check(near(place, x_geometry(title)), "'%s' is said to be at %s, the X server has it at %s"
          % (title, place, x_geometry(title)))
    controls = {}
    for (role, name), laid_out in layout.items():
        control = wait_for("'%s' has no '%s'" % (title, name),
                           lambda: child(window, role, name))
        # Qt 6.4's bridge gives window coordinates a size too large by the
        # window's place (it moves the near edges only): their place is
        # checked, the size on the screen's.
        within = extents(control, pyatspi.WINDOW_COORDS)[:2]
        on_screen = extents(control)
        laid_out = scaled(laid_out)
        check(near(within, laid_out[:2]), "'%s' is said to be at %s in its window, laid out"
              " at %s" % (name, within, laid_out[:2]))
        check(near(on_screen, (place[0] + laid_out[0], place[1] + laid_out[1]) + laid_out[2:]),
              "'%s' is said to be at %s on the screen, laid out at %s in its window at %s"
              % (name, on_screen, laid_out, place))
        controls[name] = control
    return place, controls


def at_point(window, control):
    x, y, w, h = extents(control)
    found = window.queryComponent().getAccessibleAtPoint(x + w // 2, y + h // 2,
                                                         pyatspi.DESKTOP_COORDS)
    check(found is not None and found.name == control.name,
          "at the middle of '%s' the window names '%s'"
          % (control.name, found.name if found is not None else None))


def main():
    app = wait_for("the program never appeared on the accessibility bus", program)
    frame = wait_for("no frame named 'Quorvel Puzzle' on the bus",
                     lambda: child(app, pyatspi.ROLE_FRAME, "Quorvel Puzzle"))
    _, controls = window_and_controls(frame, "Quorvel Puzzle", MAIN_WINDOW)
    at_point(frame, controls["About"])

    statement = controls["Puzzle statement"]
    text = statement.queryText()
    for offset in (0, text.characterCount - 1):
        box = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
        check(inside(box, extents(statement)), "character %d of the statement is said to be at"
              " %s, outside the statement at %s" % (offset, box, extents(statement)))
    x, y, w, h = text.getCharacterExtents(5, pyatspi.DESKTOP_COORDS)
    found = text.getOffsetAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS)
    check(found == 5, "the middle of character 5 of the statement, at %s, is said to be"
          " character %d" % ((x, y, w, h), found))

    results = controls["Results"]
    press = controls["Show all results"].queryAction()
    press.doAction(0)
    wait_for("'Show all results' did not fill the list", lambda: results.childCount == 48)
    first, second = extents(results[0]), extents(results[1])
    check(inside(first, extents(results)), "the first line is said to be at %s, outside the list"
          " at %s" % (first, extents(results)))
    check(second[1] >= first[1] + first[3] - 1, "the second line at %s is not below the first at"
          " %s" % (second, first))
    found = results.queryComponent().getAccessibleAtPoint(first[0] + first[2] // 2,
                                                          first[1] + first[3] // 2,
                                                          pyatspi.DESKTOP_COORDS)
    check(found is not None and found.name == results[0].name,
          "at the middle of the first line the list names '%s'"
          % (found.name if found is not None else None))

    controls["About"].queryAction().doAction(0)
    dialog = wait_for("pressing 'About' opened no dialog named 'About'",
                      lambda: child(app, pyatspi.ROLE_DIALOG, "About"))
    wait_for("the About box is not shown", lambda: x_geometry("About"))
    _, about = window_and_controls(dialog, "About", ABOUT_BOX)
    panel = about["About Quorvel Puzzle"]
    picture = child(panel, pyatspi.ROLE_IMAGE, "Program picture")
    check(picture is not None and inside(extents(picture), extents(panel)),
          "the picture is not said to be inside the panel at %s" % (extents(panel),))
    at_point(dialog, about["OK"])
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_for("Escape did not close the About box",
             lambda: child(app, pyatspi.ROLE_DIALOG, "About") is None
             or not dialog.getState().contains(pyatspi.STATE_SHOWING))
    print("PASS: every place given at scale factor %g is where the screen shows it" % SCALE)


if __name__ == "__main__":
    main()
