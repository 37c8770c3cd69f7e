#!/usr/bin/env bash
# The real program with IBus as its input method (QT_IM_MODULE=ibus), on a
# session bus, display, home and IBus daemon of its own. A compose sequence
# shows whether keys go through IBus: only IBus makes "é" of it. Once the
# daemon is killed, keys typed into the statement and Ctrl+C in the result
# list work at once, straight; once a new daemon is up, keys go through IBus
# again.
# Usage: input_method.sh PATH-TO-XQuorvel PATH-TO-test_peer
set -euo pipefail
program=$(readlink -f "$1")
peer=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")

# A session bus of our own, for the services IBus asks it to start.
if [[ ${QUORVEL_PRIVATE_SESSION:-} != yes ]]; then
    command -v dbus-run-session >/dev/null ||
        { echo "SKIP: dbus-run-session is not installed (scripts/install-deps.sh --test installs it)"; exit 77; }
    exec env QUORVEL_PRIVATE_SESSION=yes dbus-run-session -- "$0" "$@"
fi
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
require_tools Xvfb openbox xdotool ibus-daemon ibus dbus-update-activation-environment

# IBus's address file, registry cache and sockets stay in the work folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_x_session 1280x1024
dbus-update-activation-environment DISPLAY HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME \
    XDG_RUNTIME_DIR || fail "the session bus did not take the test's environment"
start_window_manager
failed=0
check() {
    if [[ $2 == "$3" ]]; then
        echo "ok: $1"
    else
        echo "FAIL: $1: got '$2', expected '$3'"
        failed=1
    fi
}

# A daemon without panel or settings service, with the plain keyboard
# engine, which composes as the X keyboard does.
start_ibus() {
    rm -f "$work/ibus.socket"
    ibus-daemon --single --panel=disable --emoji-extension=disable --config=disable \
        --address="unix:path=$work/ibus.socket" >>"$work/ibus.log" 2>&1 &
    ibus_pid=$!
    pids+=("$ibus_pid")
    timeout 10 bash -c "until grep -qsx IBUS_DAEMON_PID=$ibus_pid $XDG_CONFIG_HOME/ibus/bus/*; do sleep 0.05; done" ||
        fail "ibus-daemon did not start: $(cat "$work/ibus.log")"
    timeout 10 bash -c "until ibus engine xkb:us::eng 2>/dev/null; do sleep 0.1; done" ||
        fail "IBus did not take its keyboard engine: $(cat "$work/ibus.log")"
}
# Waits (within bounds) for the program to say this on standard error.
said() { timeout 10 bash -c "until grep -qF '$1' $work/err; do sleep 0.05; done" || true; }
# What the X keys given (xdotool's syntax) put on the clipboard. It holds
# a stand-in until then, so lost keys cannot pass for a copy; keys that go
# through IBus arrive a little later, so the stand-in is read again for up
# to 5 s.
copied() {
    printf 'nothing copied' >"$work/stand-in"
    "$peer" own CLIPBOARD "$work/stand-in" >"$work/owner.out" &
    local owner=$! got _
    pids+=("$owner")
    timeout 10 bash -c "until [[ -s $work/owner.out ]]; do sleep 0.05; done"
    xdotool "$@"
    for _ in $(seq 50); do
        got=$(timeout 20 "$peer" read CLIPBOARD || echo "(no clipboard)")
        [[ $got == "nothing copied" ]] || break
        sleep 0.1
    done
    echo "$got"
    kill "$owner" 2>/dev/null || true
}

# The statement, by the mouse, then time for the click to stop counting
# towards a double click, and for IBus to answer for the keys before it:
# clicks overtake keys that wait for IBus. Later the keyboard alone moves
# between the list and the statement.
into_statement() {
    xdotool mousemove --window "$window" 150 220 click 1
    sleep 0.6
}
# Types at the end of the statement, which has the focus.
type_in() {
    xdotool key ctrl+End
    xdotool type --delay 20 "$1"
    xdotool key Multi_key apostrophe e
}
statement() { copied key ctrl+a ctrl+c; }

start_ibus
QT_IM_MODULE=ibus "$program" >"$work/out" 2>"$work/err" &
program_pid=$!
pids+=("$program_pid")
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorvel Puzzle$' | head -n 1) ||
    fail "the main window did not appear: $(cat "$work/err")"
# The list filled, by the mouse, for the copy below.
xdotool mousemove --window "$window" 78 286 click 1
into_statement
xdotool key ctrl+a Delete
type_in abc
check "typed through IBus" "$(statement)" "abcé"
sleep 0.3

# The daemon's engine ends with it, or the clean-up ends it.
read -r -a children <"/proc/$ibus_pid/task/$ibus_pid/children" || true
pids+=("${children[@]}")
kill -KILL "$ibus_pid"
said "the input method (IBus) has ended"
type_in def
check "typed after IBus was killed: straight, nothing lost" "$(statement)" "abcédef'e"
# Back in the tab order to the list, its first line, and a copy.
check "Ctrl+C in the list after IBus was killed" "$(copied key shift+Tab Home ctrl+c)" \
    "   0 = 9 / 3 - 2 - 1 "

start_ibus
said "the input method (IBus) is back"
xdotool key Tab
type_in ghi
check "typed once IBus is back: through IBus again" "$(statement)" "abcédef'eghié"
check "what the program said" "$(cat "$work/err")" "XQuorvel: the input method (IBus) has ended; keys go straight to the program until it is back
XQuorvel: the input method (IBus) is back"

xdotool windowclose "$window"
status=0
timeout 20 tail --pid="$program_pid" -f /dev/null || status=timeout
wait "$program_pid" || status=$?
check "status after closing" "$status" 0
exit $failed
