#!/usr/bin/env bash
# Drives the real program on its own X server: window, listing clicks, About box, closing.
# Usage: desktop_session.sh PATH-TO-XQuorvel
# With QT_SCALE_FACTOR=2 in the environment it expects everything twice as large;
# QUORVEL_E2E_WRAPPER (for example a valgrind command line) runs the program under it.
set -euo pipefail
program=$(readlink -f "$1")
scale=${QT_SCALE_FACTOR:-1}
px() { echo $(($1 * scale)); }
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=x_server.sh source-path=SCRIPTDIR
source "$here/x_server.sh"
require_tools Xvfb openbox xdotool xwininfo xwd
start_x_server 1280x1024
start_window_manager

read -r -a wrapper <<<"${QUORVEL_E2E_WRAPPER:-}"
# A wrapped program may start many times slower.
patience=1
[[ ${#wrapper[@]} -gt 0 ]] && patience=10
# How long a picture must stay the same to count as painted.
settle=$(awk -v patience="$patience" 'BEGIN { print 0.2 * patience }')
"${wrapper[@]}" "$program" >"$work/program.log" 2>&1 &
program_pid=$!

window=$(timeout $((20 * patience)) xdotool search --sync --onlyvisible --name '^Quorvel Puzzle$' | head -n 1) ||
    fail "the main window did not appear: $(cat "$work/program.log")"

size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ $size == "$(px 453)x$(px 325)" ]] || fail "main window is $size, not $(px 453)x$(px 325)"

snapshot() { xwd -silent -id "$window" >"$work/$1.xwd"; }
same() { cmp -s "$work/$1.xwd" "$work/$2.xwd"; }
click_at() { xdotool mousemove --window "$window" "$(px "$1")" "$(px "$2")" click 1; }
# Takes snapshot $1 once it differs from $2 (or, with "like", equals it) and
# has stopped changing, for up to five seconds (more for a wrapped program):
# a loaded machine may take a while to repaint.
snapshot_when() {
    local name=$1 relation=$2 other=$3
    for _ in $(seq $((50 * patience))); do
        sleep 0.1
        snapshot "$name"
        if [[ $relation == like ]]; then
            same "$name" "$other" && return 0
        elif ! same "$name" "$other"; then
            cp "$work/$name.xwd" "$work/previous.xwd"
            sleep "$settle"
            snapshot "$name"
            same "$name" previous && return 0
        fi
    done
    return 1
}

# Button centres as laid out, inside the window's 10-pixel border.
sleep 0.3
snapshot empty
click_at 78 286   # Show results 0 thorugh 9
snapshot_when zero-to-nine unlike empty || fail "the list did not change on 'Show results 0 thorugh 9'"
click_at 230 286  # Show all results
snapshot_when all unlike zero-to-nine || fail "the list did not change on 'Show all results'"
click_at 78 286
snapshot_when zero-to-nine-again like zero-to-nine ||
    fail "a second 0 to 9 listing looks different from the first"

click_at 367 22   # About
about=$(timeout $((10 * patience)) xdotool search --sync --onlyvisible --name '^About$' | head -n 1) ||
    fail "the About box did not open"
about_size=$(xwininfo -id "$about" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ $about_size == "$(px 342)x$(px 249)" ]] || fail "About box is $about_size, not $(px 342)x$(px 249)"
# Real key presses go to the focused window; wait until that is the box.
for _ in $(seq $((50 * patience))); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$about" ]] && break
    sleep 0.1
done
xdotool key Return
for _ in $(seq $((50 * patience))); do
    xwininfo -id "$about" 2>/dev/null | grep -q IsViewable || break
    sleep 0.1
done
! xwininfo -id "$about" 2>/dev/null | grep -q IsViewable || fail "Return did not close the About box"

# Closed as a user would, through the window manager (WM_DELETE_WINDOW).
xdotool windowactivate --sync "$window" key alt+F4
for _ in $(seq $((100 * patience))); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end when its window was closed"
status=0
wait "$program_pid" || status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status: $(cat "$work/program.log")"
echo "PASS: window, listings, About box and closing all behaved"
