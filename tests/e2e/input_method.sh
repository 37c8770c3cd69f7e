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

# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
require_tools ibus-daemon ibus
# The test's own display, session bus (for the services IBus asks it to
# start) and home, where IBus keeps its address file and cache.
start_x_session 1280x1024
start_window_manager

# A daemon without panel or settings service, with the plain keyboard
# engine, which composes as the X keyboard does.
start_ibus() {
    rm -f "$work/ibus.socket"
    ibus-daemon --single --panel=disable --emoji-extension=disable --config=disable \
        --address="unix:path=$work/ibus.socket" >>"$work/ibus.log" 2>&1 &
    ibus_pid=$!
    pids+=("$ibus_pid")
    wait_for --while "$ibus_pid" 10 "ibus-daemon to write its address" address_written "$ibus_pid" ||
        fail "ibus-daemon did not start: $(cat "$work/ibus.log")"
    wait_for --while "$ibus_pid" 10 "IBus to take its keyboard engine" ibus engine xkb:us::eng ||
        fail "IBus did not take its keyboard engine: $(cat "$work/ibus.log")"
}
# Whether the daemon with this process id has written its address file.
address_written() { grep -qsx "IBUS_DAEMON_PID=$1" "$XDG_CONFIG_HOME"/ibus/bus/*; }
# Waits (within bounds) for the program to say this on standard error.
said() { wait_for 10 "the program to say: $1" grep -qF "$1" "$work/err" || true; }
# What the X keys given (xdotool's syntax) put on the clipboard. It holds
# a stand-in until then, so lost keys cannot pass for a copy; keys that go
# through IBus arrive a little later, so the stand-in is read again for up
# to 5 s.
copied() {
    printf 'nothing copied' >"$work/stand-in"
    "$peer" own CLIPBOARD "$work/stand-in" >"$work/owner.out" &
    local owner=$!
    pids+=("$owner")
    wait_for --while "$owner" 10 "the clipboard to be taken" test -s "$work/owner.out" ||
        fail "test_peer did not take the clipboard"
    xdotool "$@"
    wait_for 5 "a copy" copy_made || echo "nothing copied"
    kill "$owner" 2>/dev/null || true
}
# The clipboard's text, once it is not the stand-in.
copy_made() {
    local got
    got=$(timeout 20 "$peer" read CLIPBOARD) && [[ $got != "nothing copied" ]] && echo "$got"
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
# Whether keys go through IBus yet, with the statement holding BEFORE: the
# program sets up its input context with a daemon a moment after it has
# connected to it, on a busy machine well after, and until then a compose
# sequence comes out as typed. What it added is taken away again.
composes() {
    local before=$1 got
    xdotool key ctrl+End Multi_key apostrophe e
    got=$(statement)
    case ${got#"$before"} in
        é) xdotool key ctrl+End BackSpace ;;
        "'e") xdotool key ctrl+End BackSpace BackSpace && return 1 ;;
        *) echo "a compose sequence after '$before' gave '$got'" >&2 && return 1 ;;
    esac
}

start_ibus
start_program QT_IM_MODULE=ibus
# The list filled, by the mouse, for the copy below.
xdotool mousemove --window "$window" 78 286 click 1
into_statement
xdotool key ctrl+a Delete
wait_for 30 "keys to go through IBus" composes "" || fail "keys never went through IBus: $(cat "$work/err")"
type_in abc
check "typed through IBus" "$(statement)" "abcé"
sleep 0.3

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
wait_for 30 "keys to go through IBus again" composes "abcédef'e" ||
    fail "keys never went through the new IBus daemon: $(cat "$work/err")"
type_in ghi
check "typed once IBus is back: through IBus again" "$(statement)" "abcédef'eghié"
check "what the program said" "$(cat "$work/err")" "XQuorvel: the input method (IBus) has ended; keys go straight to the program until it is back
XQuorvel: the input method (IBus) is back"

xdotool windowclose "$window"
ended_within 20 "$program_pid" || status="still running"
check "status after closing" "$status" 0
finish "keys reached the windows with IBus, without it once killed, and with it again"
