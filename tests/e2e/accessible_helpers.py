"""What the AT-SPI checks share: failing with a line, waiting, finding the program and its children.

Imported by accessible_tree.py and accessible_extents.py, which
screen_reader_session.sh runs on the program's private session bus, and by
result_lines.py, which compositor_session.sh runs.
"""

import sys
import time

import pyatspi

PATIENCE = 20.0  # seconds; a loaded machine answers slowly


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def wait_for(what, probe):
    """Returns probe()'s first true value, polling; fails naming `what`."""
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        try:
            value = probe()
        except Exception:  # objects come and go while the program works
            value = None
        if value:
            return value
        time.sleep(0.05)
    fail(what)


def child(parent, role, name=None):
    for each in parent:
        if each is not None and each.getRole() == role and (name is None or each.name == name):
            return each
    return None


def program():
    """The program's application on the bus, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "XQuorvel":
            return app
    return None
