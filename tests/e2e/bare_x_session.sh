#!/usr/bin/env bash
# Runs the real program on an X server of its own with no window manager, as a kiosk or a bare
# display does: the keyboard reaches the main window from start-up without a click, reaches the
# About box while it is open and the main window again once it closes (Tab to "About", Space
# opens it, Escape closes it, Ctrl+Q quits). Both windows carry the icon in every size from 16
# to 512 px, as X11 task bars read it (_NET_WM_ICON).
# Usage: bare_x_session.sh PATH-TO-XQuorvel
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
require_tools Xvfb xdotool xprop
start_x_session 1280x1024
# shellcheck disable=SC2119 # started as it is, with nothing set
start_program

focused_on() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
wait_for 10 "the main window to take the keyboard" focused_on "$window" ||
    fail "the main window did not take the keyboard; it is on $(xdotool getwindowfocus 2>&1)"
echo "ok: the main window has the keyboard from start-up"

# The sizes of a window's icons, "16 22 ...", from _NET_WM_ICON: width,
# height, then that many pixels, again for each size.
icon_sizes() {
    xprop -len 100000000 -id "$1" -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON |
        sed 's/^[^=]*=//' | tr ',' '\n' | awk '
            { value[NR] = $1 + 0 }
            END { for (i = 1; i + 1 <= NR; i += 2 + value[i] * value[i + 1])
                      if (value[i] == value[i + 1]) printf "%s%d", (n++ ? " " : ""), value[i]
                      else printf "%s%dx%d", (n++ ? " " : ""), value[i], value[i + 1]
                  print "" }' | tr ' ' '\n' | sort -n | tr '\n' ' ' | sed 's/ $//'
}
all_sizes="16 22 24 32 48 64 128 256 512"
# Set once the window has drawn its first frame.
icon_set() { [[ $(icon_sizes "$1") == "$all_sizes" ]]; }
wait_for 10 "the main window's icon in every size" icon_set "$window" ||
    record_failure "the main window's icons are '$(icon_sizes "$window")', not '$all_sizes'"

# Tab order from the list: the statement, the two listing buttons, "About".
xdotool key Tab Tab Tab Tab space
about=$(wait_for 10 "the About box to open" visible_window About) || fail "the keys did not open the About box"
wait_for 10 "the About box to take the keyboard" focused_on "$about" ||
    fail "the About box did not take the keyboard; it is on $(xdotool getwindowfocus 2>&1)"
echo "ok: the About box has the keyboard"
check "the About box's icons" "$(icon_sizes "$about")" "$all_sizes"

xdotool key Escape
about_gone() { ! visible_window About >/dev/null; }
wait_for 10 "the About box to close" about_gone || fail "Escape did not close the About box"
wait_for 10 "the main window to take the keyboard back" focused_on "$window" ||
    fail "the main window did not take the keyboard back; it is on $(xdotool getwindowfocus 2>&1)"
echo "ok: the main window has the keyboard again"

xdotool key ctrl+q
ended_within 10 "$program_pid" || fail "Ctrl+Q did not end the program"
check "the exit status after Ctrl+Q" "$status" 0
finish "without a window manager the keyboard reaches both windows with no click"
