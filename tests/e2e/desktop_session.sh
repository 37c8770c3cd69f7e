#!/usr/bin/env bash
# Drives the real program on its own X server under openbox: where the windows' frames go,
# title-bar maximising, listing clicks, the About box as the main window's child, closing.
# Usage: desktop_session.sh PATH-TO-XQuorvel
# With QT_SCALE_FACTOR=2 in the environment it expects everything twice as large;
# QUORVEL_E2E_WRAPPER (for example a valgrind command line) runs the program under it.
set -euo pipefail
program=$(readlink -f "$1")
scale=${QT_SCALE_FACTOR:-1}
px() { echo $(($1 * scale)); }
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
require_tools Xvfb openbox xdotool xwininfo xwd
start_x_session 1280x1024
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

# A window's frame as "left top right bottom", in screen pixels, from its
# client area and the extents the window manager puts around it.
frame_of() {
    local x y w h left right top bottom
    read -r x y w h < <(xwininfo -id "$1" |
        awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - left)) $((y - top)) $((x + w + right)) $((y + h + bottom))"
}
# The whole frame on the 1280 x 1024 screen, and at 1x where it was laid out.
frame_fits() {
    local l t r b
    read -r l t r b < <(frame_of "$window")
    ((l >= 0 && t >= 0 && r <= 1280 && b <= 1024)) && { ((scale != 1)) || ((l == 339 && t == 209)); }
}
for _ in $(seq $((30 * patience))); do frame_fits && break; sleep 0.1; done
frame_fits || fail "main window frame is at $(frame_of "$window") (left top right bottom)"
main_frame=$(frame_of "$window")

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

# Openbox's maximise button and a double click on the title: the fixed-size
# window stays as it is, and the program goes on answering.
read -r l t r _ < <(frame_of "$window")
xdotool mousemove $((r - 27)) $((t + 9)) click 1
sleep "$settle"
xdotool mousemove $(((l + r) / 2)) $((t + 9)) click --repeat 2 --delay 80 1
sleep "$settle"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended on a title-bar click: $(cat "$work/program.log")"
xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED && fail "the main window became maximised"
[[ $(frame_of "$window") == "$main_frame" ]] ||
    fail "title-bar clicks moved or resized the main window: $(frame_of "$window")"
click_at 230 286
snapshot_when all-again like all || fail "the program did not answer after the title-bar clicks"

click_at 367 22   # About
about=$(timeout $((10 * patience)) xdotool search --sync --onlyvisible --name '^About$' | head -n 1) ||
    fail "the About box did not open"
about_size=$(xwininfo -id "$about" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ $about_size == "$(px 342)x$(px 249)" ]] || fail "About box is $about_size, not $(px 342)x$(px 249)"
# A child of the main window, not of Qt's hidden group leader.
transient=$(xprop -id "$about" WM_TRANSIENT_FOR | awk '{print $NF}')
((transient == window)) || fail "the About box is transient for $transient, not the main window ($window)"
# Centred on the screen by its frame, at this its first showing.
read -r l t r b < <(frame_of "$about")
((2 * (l + r) - 2560 <= 2 && 2560 - 2 * (l + r) <= 2 && 2 * (t + b) - 2048 <= 2 && 2048 - 2 * (t + b) <= 2)) ||
    fail "the About box's frame ($l $t $r $b) is not centred on the screen"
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
