# Sourced by the tests (and scripts) that run the program on an X server of
# their own. Everything of common.sh, and:
#   start_x_server [WxH]    Xvfb on a display number no other run uses; sets DISPLAY
#   start_x_session [WxH]   the same for the program: a session bus of its own,
#                           and no Wayland display or Qt platform from outside
#   start_window_manager    openbox, once it manages the screen
#   window_manager_barrier  returns once openbox has handled all that was sent
#                           to it before, so that what it did not do can be checked
#   visible_window TITLE    prints the id of a mapped window with exactly that title
#   window_size ID          prints the window's client size, "WIDTHxHEIGHT"
#   start_program [ARG...]  starts the test's $program through env with the ARGs
#                           (variables to set or unset, then perhaps a command to
#                           run it under), its output in $work/out and $work/err,
#                           and waits for its main window; sets program_pid and window
#   ended_within SECONDS PID
#                           waits as wait_for does for PID, a child of the test's
#                           shell, to end, and sets status to its exit status;
#                           returns 1, and leaves it running, when it does not
# shellcheck shell=bash

# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# -noreset: by default the server resets when its last client leaves, and a
# client connecting during the reset is dropped ("Failed to open the
# display"), as happens between the short-lived clients of a test.
start_x_server() {
    require_tools Xvfb
    local number
    number=$(mktemp "$work/display.XXXX")
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$number" 2>"$work/xvfb.log" &
    pids+=($!)
    wait_for --while $! 30 "Xvfb to start" test -s "$number" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(cat "$number")"
    export DISPLAY
}

start_x_session() {
    start_x_server "$@"
    start_session_bus
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

desktop_count() { xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null | sed -n 's/.* = //p' | grep .; }
desktop_count_is() { [[ $(desktop_count) == "$1" ]]; }

# openbox handles requests in order: one to change the number of desktops
# comes back as a changed root property only after everything before it.
window_manager_barrier() {
    local wanted=1
    [[ $(desktop_count) != 1 ]] || wanted=2
    xdotool set_num_desktops "$wanted"
    wait_for 30 "openbox to handle the requests before" desktop_count_is "$wanted" ||
        fail "openbox stopped answering: $(cat "$work/openbox.log")"
}

# A window mapped before openbox manages the screen can be lost to xdotool.
start_window_manager() {
    require_tools openbox xprop xdotool
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for --while $! 30 "openbox to set up its desktops" desktop_count >/dev/null ||
        fail "openbox did not start: $(cat "$work/openbox.log")"
    window_manager_barrier
}

visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .; }

window_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# shellcheck disable=SC2034,SC2154  # program is the test's, window is for it
start_program() {
    env "$@" "$program" >"$work/out" 2>"$work/err" &
    program_pid=$!
    pids+=("$program_pid")
    window=$(wait_for --while "$program_pid" 30 "the main window to appear" visible_window 'Quorvel Puzzle') ||
        fail "the main window did not appear${*:+ ($*)}: $(cat "$work/err")"
}

status=''
process_ended() { ! kill -0 "$1" 2>/dev/null; }
ended_within() {
    wait_for "$1" "process $2 to end" process_ended "$2" || return 1
    status=0
    wait "$2" || status=$?
}
