#!/usr/bin/env bash
# The real program against peers that take a request and never answer: an X
# client owning the clipboard and the primary selection, a drag's source, a
# session manager, a session bus and a display; and against pastes too large
# to lay out. Each must end as the README's reliability section says, within
# the times and memory asserted here.
# Usage: silent_peers.sh PATH-TO-XQuorvel PATH-TO-test_peer [--sanitized]
#   --sanitized  the program is built with AddressSanitizer, whose quarantine
#                keeps freed memory resident: the pastes' memory is then not
#                the program's, and only their times and texts are checked
set -euo pipefail
program=$(readlink -f "$1")
peer=$(readlink -f "$2")
sanitized=${3:-}
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
start_x_session 1280x1024
start_window_manager

# Every figure asserted is a bound with a wide margin: the program waits
# 300 ms for a selection's owner and 3 s for a peer at start-up.
paste_limit_ms=1000
start_limit_ms=8000
# check_below WHAT NUMBER BOUND
check_below() {
    if (($2 < $3)); then
        echo "ok: $1: $2 (bound $3)"
    else
        record_failure "$1: $2, not below $3"
    fi
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

stop() {
    end_processes "$program_pid"
    wait "$program_pid" 2>/dev/null || true
}
alive() { kill -0 "$program_pid" 2>/dev/null && echo alive || echo gone; }
# Click in the statement, away from its text, so keys go there.
into_statement() { xdotool mousemove --window "$window" 150 220 click 1; }
# Runs the xdotool command given, then pings the window: the milliseconds
# until the program has handled that input and answers again. Qt answers a
# ping as soon as it reads it, but only queues the input it read in the same
# go, to be handled after; so one ping may be answered before a paste has
# begun or a copy been made. A second ping, sent once the first is answered,
# is read only after that input has been handled.
answered_after() {
    local started
    started=$(now_ms)
    xdotool "$@"
    { timeout 60 "$peer" ping "$window" && timeout 60 "$peer" ping "$window"; } >/dev/null ||
        { echo 999999; return; }
    echo $(($(now_ms) - started))
}
# The statement's text, copied out through the clipboard once the program
# has made the copy.
statement() {
    into_statement
    answered_after key ctrl+a ctrl+c >/dev/null
    timeout 20 "$peer" read CLIPBOARD
}

# The owner of both selections that ignores every request.
start_program
statement >"$work/statement"
check "the statement as laid out: lines" "$(wc -l <"$work/statement")" 13
"$peer" own CLIPBOARD,PRIMARY >"$work/owner.out" &
owner=$!
pids+=("$owner")
wait_for --while "$owner" 10 "the selection to be taken" test -s "$work/owner.out" ||
        fail "test_peer did not take the selection"
into_statement
for keys in "key ctrl+v" "key shift+Insert" "click 2"; do
    read -r -a command <<<"$keys"
    took=$(answered_after "${command[@]}")
    check_below "paste by $keys from a silent owner: ms until the program answers" "$took" "$paste_limit_ms"
    check "paste by $keys from a silent owner: the program" "$(alive)" alive
done
took=$(answered_after click 3)
check_below "the context menu with a silent clipboard owner: ms until it answers" "$took" "$paste_limit_ms"
xdotool key Escape
kill "$owner"
wait "$owner" 2>/dev/null || true
check "the statement after pastes that got nothing" "$(statement | cmp -s - "$work/statement" && echo unchanged)" unchanged

# A drag's source that never hands over its text: the drag is refused as
# it comes in, since its drop would bring nothing.
read -r answer took < <("$peer" drop "$window" 40 40 || echo none 999999)
check "a drag from a silent source: the answer" "$answer" refused
check_below "a drag from a silent source: ms until it is refused" "$took" "$paste_limit_ms"
check "a drag from a silent source: the program" "$(alive)" alive
# And one that does: the text arrives.
printf 'dropped words ' >"$work/dropped"
"$peer" drop "$window" 15 15 "$work/dropped" >"$work/drop.out" 2>&1 || true
dropped=$(statement | head -c 14)
# What the source was told ("refused", or the drop's milliseconds) says
# whether the drag or the drop went wrong.
[[ $dropped == "dropped words " ]] || echo "test_peer drop said: $(cat "$work/drop.out")" >&2
check "a drop from a live source" "$dropped" "dropped words "
# A move from a source that hands its text over while the drag moves and is
# silent at the drop, as a busy one may be: told move, it deletes its text,
# so the drop brings that text in without asking for it again.
printf 'moved words ' >"$work/moved"
read -r told answer took < <("$peer" move "$window" 15 15 "$work/moved" || echo none none 999999)
check "a move whose source is silent at the drop: the answer while it moved" "$told" move
check "a move whose source is silent at the drop: the answer to the drop" "$answer" move
check "a move whose source is silent at the drop: the text" \
    "$(statement | grep -c -F 'moved words ' || true)" 1
stop

# Pastes far longer than the statement holds: a line of 1 MB, and 200 MB of
# lines. Each is cut to 10,000 characters within the time bound, memory
# hardly grows, and the program copies out what it holds.
head -c 1000000 /dev/zero | tr '\0' 'y' >"$work/line"
{ yes "$(printf "%099d" 0)" || true; } | head -c 200000000 >"$work/lines"
for text in line lines; do
    start_program
    into_statement
    xdotool key ctrl+a Delete
    "$peer" own CLIPBOARD "$work/$text" >"$work/owner.out" &
    owner=$!
    pids+=("$owner")
    wait_for --while "$owner" 10 "the selection to be taken" test -s "$work/owner.out" ||
        fail "test_peer did not take the selection"
    before=$(peak_kib "$program_pid")
    took=$(answered_after key ctrl+v)
    check_below "paste of the $text file: ms until the program answers" "$took" "$paste_limit_ms"
    if [[ $sanitized == --sanitized ]]; then
        echo "ok: paste of the $text file: peak memory not measured under the sanitizers"
    else
        check_below "paste of the $text file: KiB of peak memory it added" $(($(peak_kib "$program_pid") - before)) 16384
    fi
    kill "$owner"
    wait "$owner" 2>/dev/null || true
    check "paste of the $text file: characters kept" "$(statement | wc -c)" 10000
    check "paste of the $text file: what was kept" "$(statement | head -c 100 | tr -d '\n')" "$(head -c 100 "$work/$text" | tr -d '\n')"
    stop
done

# Peers at start-up that take the connection and never answer.
"$peer" silent-socket "$work/session-manager" >"$work/sm.out" &
pids+=($!)
"$peer" silent-socket "$work/bus" >"$work/bus.out" &
pids+=($!)
mkdir -m 700 "$work/silent-runtime"
"$peer" silent-socket "$work/silent-runtime/bus" >"$work/runtime-bus.out" &
pids+=($!)
"$peer" silent-bus "$work/half-silent-bus" >"$work/half-silent-bus.out" &
pids+=($!)
"$peer" silent-display >"$work/display.out" &
pids+=($!)
wait_for 10 "the silent peers to listen" test -s "$work/sm.out" -a -s "$work/bus.out" -a -s "$work/runtime-bus.out" -a -s "$work/half-silent-bus.out" -a -s "$work/display.out" ||
    fail "the silent peers did not start"

# name | env's settings | the one warning it gives
while IFS='|' read -r name settings warning; do
    read -r -a assignments <<<"$settings"
    started=$(now_ms)
    start_program "${assignments[@]}"
    check_below "$name: ms until the window is shown" $(($(now_ms) - started)) "$start_limit_ms"
    check "$name: its warning" "$(grep -c "^XQuorvel: $warning" "$work/err")" 1
    check "$name: lines of warnings" "$(grep -c '^XQuorvel:' "$work/err")" 1
    stop
done <<LIST
a silent session manager|SESSION_MANAGER=local/quorvel:$work/session-manager,unix/quorvel:$work/session-manager|the session manager (SESSION_MANAGER=local/quorvel:.*) did not answer within 3 s; going on without session management$
a silent session bus|DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1|the session bus (unix:path=$work/bus) did not answer within 3 s; going on without it$
a bus silent once it let the program in|DBUS_SESSION_BUS_ADDRESS=unix:path=$work/half-silent-bus QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1|the session bus (unix:path=$work/half-silent-bus) did not answer within 3 s; going on without it$
a silent bus where the user's is|-u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=$work/silent-runtime QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1|the session bus (unix:path=$work/silent-runtime/bus) did not answer within 3 s; going on without it$
LIST

# A stopped accessibility registry on a live accessibility bus, with
# accessibility on as the desktop sets it.
a11y_status() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled "variant:boolean:$1"
}
if tool_installed /usr/libexec/at-spi-bus-launcher && tool_installed /usr/libexec/at-spi2-registryd; then
    a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' ')
    dbus-send --bus="$a11y_bus" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
        org.freedesktop.DBus.Peer.Ping >/dev/null
    registry=$(dbus-send --bus="$a11y_bus" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry | awk '{print $2}')
    a11y_status true >/dev/null
    # First with the registry running: nothing is said.
    start_program
    check "a live accessibility registry: warnings" "$(grep -c '^XQuorvel:' "$work/err")" 0
    stop
    kill -STOP "$registry"
    started=$(now_ms)
    start_program
    check_below "a stopped accessibility registry: ms until the window is shown" $(($(now_ms) - started)) "$start_limit_ms"
    check "a stopped accessibility registry: its warning" "$(cat "$work/err")" \
        "XQuorvel: the accessibility registry (on $a11y_bus) did not answer within 1 s; going on without the screen reader's link"
    took=$(answered_after key ctrl+a)
    check_below "a stopped accessibility registry: ms until the program answers" "$took" "$paste_limit_ms"
    stop
    kill -CONT "$registry"
    a11y_status false >/dev/null
else
    echo "skipped: a stopped accessibility registry (at-spi2-core is not installed)"
fi

display="127.0.0.1:$(cat "$work/display.out")"
started=$(now_ms)
status=0
DISPLAY=$display timeout 60 "$program" >"$work/out" 2>"$work/err" || status=$?
check_below "a silent display: ms until the program ends" $(($(now_ms) - started)) "$start_limit_ms"
check "a silent display: status" "$status" 1
check "a silent display: what it says" "$(cat "$work/err")" \
    "XQuorvel: cannot start: the X display $display took the connection but did not answer within 3 s"
# The same display named on the command line instead.
started=$(now_ms)
status=0
env -u DISPLAY timeout 60 "$program" -display "$display" >"$work/out" 2>"$work/err" || status=$?
check_below "a silent display given by -display: ms until the program ends" $(($(now_ms) - started)) "$start_limit_ms"
check "a silent display given by -display: status" "$status" 1
check "a silent display given by -display: what it says" "$(cat "$work/err")" \
    "XQuorvel: cannot start: the X display $display took the connection but did not answer within 3 s"

finish "every silent peer and large paste ended as it should"
