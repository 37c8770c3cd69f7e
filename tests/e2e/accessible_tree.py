#!/usr/bin/python3
"""Reads the running program's accessible tree over AT-SPI, as a screen reader sees it.

Run by screen_reader_session.sh once the program's main window is up, on the
same private session bus and display. Presses the listing button through its
AT-SPI action, moves in the list and opens and closes the About box with the
keyboard (xdotool), and checks roles, names, descriptions, relations, actions,
focus and selection on the way. Exits 1 with a line saying what was wrong.
"""

import subprocess

import pyatspi

from accessible_helpers import check, child, program, wait_for

LAST_LINE = "  55 = 9 * 3 * 2 + 1 "
FIRST_LINE = "   0 = 9 / 3 - 2 - 1 "


def press(*keys):
    subprocess.run(["xdotool", "key", *keys], check=True)


def has(accessible, state):
    return accessible.getState().contains(state)


def actions(accessible):
    action = accessible.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def related(accessible, relation):
    names = []
    for each in accessible.getRelationSet():
        if each.getRelationType() == relation:
            names += [each.getTarget(i).name for i in range(each.getNTargets())]
    return names


def selected_rows(items):
    return [i for i in range(items.childCount) if has(items[i], pyatspi.STATE_SELECTED)]


def main_window_and_controls(app):
    frame = wait_for("no frame named 'Quorvel Puzzle' on the bus",
                     lambda: child(app, pyatspi.ROLE_FRAME, "Quorvel Puzzle"))
    check(has(frame, pyatspi.STATE_ACTIVE), "the main window is not active")

    results = child(frame, pyatspi.ROLE_LIST, "Results")
    check(results is not None, "no list named 'Results' in the main window")
    check("ascending order" in results.description, "the result list does not describe itself")
    check(results.childCount == 0, "the result list is not empty at start")
    wait_for("the result list does not have the focus at start",
             lambda: has(results, pyatspi.STATE_FOCUSED))
    check(child(frame, pyatspi.ROLE_TEXT, "Puzzle statement") is not None,
          "no text named 'Puzzle statement'")

    buttons = {}
    for name in ("Show results 0 thorugh 9", "Show all results", "About"):
        button = child(frame, pyatspi.ROLE_PUSH_BUTTON, name)
        check(button is not None, "no push button named '%s'" % name)
        check(has(button, pyatspi.STATE_FOCUSABLE), "'%s' cannot take the focus" % name)
        check("Press" in actions(button), "'%s' has no Press action: %s" % (name, actions(button)))
        check(button.description != "", "'%s' does not describe itself" % name)
        buttons[name] = button

    notification = child(frame, pyatspi.ROLE_NOTIFICATION)
    check(notification is not None, "the main window has no notification for announcements")
    check(not has(notification, pyatspi.STATE_SHOWING),
          "the notification shows before anything was announced")
    return frame, results, buttons, notification


def listing(results, buttons, notification):
    all_results = buttons["Show all results"]
    action = all_results.queryAction()
    action.doAction(actions(all_results).index("Press"))
    wait_for("'Show all results' did not fill the list with 48 lines",
             lambda: results.childCount == 48)
    check(results[0].name == FIRST_LINE, "the first line is '%s'" % results[0].name)
    check(results[47].name == LAST_LINE, "the last line is '%s'" % results[47].name)
    check(all(results[i].getRole() == pyatspi.ROLE_LIST_ITEM for i in range(48)),
          "not every line is a list item")
    check(selected_rows(results) == [], "a line is selected after a listing")
    wait_for("the notification does not say '48 results'",
             lambda: notification.name == "48 results"
             and has(notification, pyatspi.STATE_SHOWING))
    check(has(results, pyatspi.STATE_FOCUSED), "pressing the button took the focus away")


def moving_in_the_list(results, buttons):
    # Out of the list and back in, as a keyboard user enters it after a
    # listing; the first Down then selects the first line.
    press("shift+Tab")
    wait_for("Shift+Tab from the list did not reach 'About'",
             lambda: has(buttons["About"], pyatspi.STATE_FOCUSED))
    press("Tab")
    wait_for("Tab from 'About' did not reach the list", lambda: has(results, pyatspi.STATE_FOCUSED))
    for key, row in (("Down", 0), ("End", 47), ("Up", 46), ("Home", 0)):
        press(key)
        wait_for("after %s line %d is not the one line selected" % (key, row),
                 lambda: selected_rows(results) == [row])


def about_box(app, buttons):
    press("shift+Tab")  # from the list back to "About"
    wait_for("Shift+Tab from the list did not reach 'About'",
             lambda: has(buttons["About"], pyatspi.STATE_FOCUSED))
    press("space")
    dialog = wait_for("Space on 'About' opened no dialog named 'About'",
                      lambda: child(app, pyatspi.ROLE_DIALOG, "About"))
    wait_for("the About box is not active", lambda: has(dialog, pyatspi.STATE_ACTIVE))
    description = wait_for("the About box has no description",
                           lambda: "Copyright" in dialog.description and dialog.description)
    for part in ("Quorvel Puzzle.", "Version 1.1.", "Copyright \u00a9 2026",
                 "Learn something today -- write a program.", "Four coloured tiles"):
        check(part in description, "the About box's description lacks '%s': %s"
              % (part, description))

    panel = child(dialog, pyatspi.ROLE_PANEL)
    check(panel is not None, "the About box's panel is not a panel")
    labels = [each for each in panel if each.getRole() == pyatspi.ROLE_LABEL]
    check([each.name for each in labels] == related(panel, pyatspi.RELATION_LABELLED_BY),
          "the panel is not labelled by its labels")
    for label in labels:
        check(related(label, pyatspi.RELATION_LABEL_FOR) == [panel.name],
              "the label '%s' labels nothing" % label.name)
    picture = child(panel, pyatspi.ROLE_IMAGE, "Program picture")
    check(picture is not None, "no image named 'Program picture'")
    check("operators" in picture.description, "the picture does not describe itself")

    ok = child(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK")
    check(ok is not None and "Press" in actions(ok), "no OK button with a Press action")
    wait_for("OK does not have the focus when the box opens",
             lambda: has(ok, pyatspi.STATE_FOCUSED))

    press("Escape")
    wait_for("Escape did not close the About box",
             lambda: child(app, pyatspi.ROLE_DIALOG, "About") is None
             or not has(dialog, pyatspi.STATE_SHOWING))
    wait_for("the focus did not return to 'About'",
             lambda: has(buttons["About"], pyatspi.STATE_FOCUSED))


def main():
    app = wait_for("the program never appeared on the accessibility bus", program)
    frame, results, buttons, notification = main_window_and_controls(app)
    listing(results, buttons, notification)
    moving_in_the_list(results, buttons)
    about_box(app, buttons)
    print("PASS: roles, names, actions, the 48 lines, the selection and the About box")


if __name__ == "__main__":
    main()
