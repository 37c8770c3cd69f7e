#!/usr/bin/python3
"""Starts Orca the way /usr/bin/orca --debug-file=LOG does, fit for a test on a shared machine.

Usage: orca_launcher.py LOG

Two things differ. The debug log is line-buffered, so that each "SPEECH
OUTPUT" line is in the file as soon as Orca speaks it (Orca's own log is
block-buffered and can lag by seconds). And there is no check for other
Orcas of the same user, which /usr/bin/orca refuses to start beside (and
--replace kills): this one runs on a private session bus and display, where
it cannot meet them, and it is not named "orca", so they do not see it.
"""

import sys

from orca import debug

debug.debugLevel = debug.LEVEL_INFO  # the level of the "SPEECH OUTPUT" lines
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")

from orca import orca  # noqa: E402  (reads the debug settings as it loads)

manager = orca.getSettingsManager()
if not manager:
    sys.exit("orca_launcher: Orca's settings manager did not start")
manager.activate(None, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
