#!/usr/bin/env bash
# Drives the real program on its own X server under openbox: where the windows' frames go,
# the title-bar actions each window offers, title-bar maximising, listing clicks, the About
# box as the main window's child, closing.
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
require_tools xdotool xwininfo xprop xwd convert
start_x_session 1280x1024
start_window_manager

read -r -a wrapper <<<"${QUORVEL_E2E_WRAPPER:-}"
# A wrapped program may start and answer many times slower.
[[ ${#wrapper[@]} -eq 0 ]] || export QUORVEL_E2E_PATIENCE=${QUORVEL_E2E_PATIENCE:-10}
start_program "${wrapper[@]}"

size=$(window_size "$window")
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
wait_for 10 "the main window's frame to be in place" frame_fits ||
    fail "main window frame is at $(frame_of "$window") (left top right bottom)"
main_frame=$(frame_of "$window")

# Snapshot $1 of the result list as drawn (the buttons beside it change as
# the pointer and the focus move), taken once two in a row agree.
snapshot() {
    xwd -silent -id "$window" | convert xwd:- -crop "$(px 121)x$(px 265)+$(px 322)+$(px 50)" "rgb:$work/$1.rgb"
    if cmp -s "$work/$1.rgb" "$work/$1.previous.rgb"; then
        return 0
    fi
    mv "$work/$1.rgb" "$work/$1.previous.rgb"
    return 1
}
same() { cmp -s "$work/$1.rgb" "$work/$2.rgb"; }
like() { snapshot "$1" && same "$1" "$2"; }
unlike() { snapshot "$1" && ! same "$1" "$2"; }
# The window is drawn once the puzzle statement's yellow shows, near the
# bottom right of its box, where no text goes; the list beside it is empty.
statement_drawn() {
    [[ $(xwd -silent -id "$window" | convert xwd:- -format "%[hex:p{$(px 280),$(px 244)}]" info:) == FFFF00* ]] &&
        snapshot empty
}
click_at() { xdotool mousemove --window "$window" "$(px "$1")" "$(px "$2")" click 1; }

wait_for 10 "the main window to be drawn" statement_drawn || fail "the puzzle statement was not drawn in yellow"
# Button centres as laid out, inside the window's 10-pixel border.
click_at 78 286   # Show results 0 thorugh 9
wait_for 10 "the list to change" unlike zero-to-nine empty ||
    fail "the list did not change on 'Show results 0 thorugh 9'"
click_at 230 286  # Show all results
wait_for 10 "the list to change" unlike all zero-to-nine || fail "the list did not change on 'Show all results'"
click_at 78 286
wait_for 10 "the first listing again" like zero-to-nine-again zero-to-nine ||
    fail "a second 0 to 9 listing looks different from the first"

# The title-bar actions, among minimise, maximise and close, that a window
# offers: "functions" and "buttons" as its Motif hints ask (Motif has no
# close button), "openbox" as openbox allows them (_NET_WM_ALLOWED_ACTIONS).
offered_by() {
    local words=()
    case $1 in
        functions | buttons)
            local flags functions decorations
            read -r flags functions decorations _ < <(xprop -id "$2" _MOTIF_WM_HINTS |
                awk -F ' = ' 'NF == 2 {gsub(",", "", $2); print $2}')
            # Without both fields, or with the bit that turns them into
            # "all but these", a window manager offers everything.
            if ((!(flags & 1) || !(flags & 2) || (functions & 1) || (decorations & 1))); then
                echo "everything (hints: ${flags:-none} ${functions:-} ${decorations:-})"
                return
            fi
            local mask=$functions bits=(0x08 0x10 0x20)
            if [[ $1 == buttons ]]; then
                mask=$decorations
                bits=(0x20 0x40 0)
            fi
            if ((mask & bits[0])); then words+=(minimise); fi
            if ((mask & bits[1])); then words+=(maximise); fi
            if ((mask & bits[2])); then words+=(close); fi
            ;;
        openbox)
            local actions
            actions=$(xprop -id "$2" _NET_WM_ALLOWED_ACTIONS)
            if [[ $actions == *_NET_WM_ACTION_MINIMIZE* ]]; then words+=(minimise); fi
            if [[ $actions == *_NET_WM_ACTION_MAXIMIZE_* ]]; then words+=(maximise); fi
            if [[ $actions == *_NET_WM_ACTION_CLOSE* ]]; then words+=(close); fi
            ;;
    esac
    echo "${words[*]}"
}
# offers NAME HOW WINDOW WORDS: the test fails unless offered_by HOW WINDOW
# prints WORDS.
offers() {
    local got
    got=$(offered_by "$2" "$3")
    [[ $got == "$4" ]] || fail "$1 offers '$got' ($2), not '$4'"
}
# A window that cannot grow offers no maximise; the main window minimises.
offers "the main window" functions "$window" "minimise close"
offers "the main window" buttons "$window" "minimise"
offers "the main window" openbox "$window" "minimise close"

# Openbox's maximise button and a double click on the title: the fixed-size
# window stays as it is, and the program goes on answering. Openbox keeps the
# button, greyed (in its Clearlooks theme, as the others), where a button
# between it and the title is shown: the minimise button, in its default
# layout.
read -r l t r _ < <(frame_of "$window")
xdotool mousemove $((r - 27)) $((t + 9)) click 1
xdotool mousemove $(((l + r) / 2)) $((t + 9)) click --repeat 2 --delay 80 1
window_manager_barrier
kill -0 "$program_pid" 2>/dev/null || fail "the program ended on a title-bar click: $(cat "$work/err")"
xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED && fail "the main window became maximised"
[[ $(frame_of "$window") == "$main_frame" ]] ||
    fail "title-bar clicks moved or resized the main window: $(frame_of "$window")"
click_at 230 286
wait_for 10 "the list of all results again" like all-again all ||
    fail "the program did not answer after the title-bar clicks"

click_at 367 22   # About
about=$(wait_for --while "$program_pid" 10 "the About box to open" visible_window About) ||
    fail "the About box did not open"
about_size=$(window_size "$about")
[[ $about_size == "$(px 342)x$(px 249)" ]] || fail "About box is $about_size, not $(px 342)x$(px 249)"
# Close only, as asked; openbox allows minimise on any dialog (it takes the
# main window with it), and no maximise.
offers "the About box" functions "$about" "close"
offers "the About box" buttons "$about" ""
offers "the About box" openbox "$about" "minimise close"
# A child of the main window, not of Qt's hidden group leader.
transient=$(xprop -id "$about" WM_TRANSIENT_FOR | awk '{print $NF}')
((transient == window)) || fail "the About box is transient for $transient, not the main window ($window)"
# Centred on the screen by its frame, at this its first showing.
centred() {
    local l t r b
    read -r l t r b < <(frame_of "$about")
    ((2 * (l + r) - 2560 <= 2 && 2560 - 2 * (l + r) <= 2 && 2 * (t + b) - 2048 <= 2 && 2048 - 2 * (t + b) <= 2))
}
wait_for 10 "the About box to be centred" centred ||
    fail "the About box's frame ($(frame_of "$about")) is not centred on the screen"
# Real key presses go to the focused window; wait until that is the box.
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
wait_for 10 "the About box to take the focus" focused "$about" || fail "the About box did not take the focus"
xdotool key Return
shown() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
not_shown() { ! shown "$1"; }
wait_for 10 "the About box to close" not_shown "$about" || fail "Return did not close the About box"

# Closed as a user would, through the window manager (WM_DELETE_WINDOW).
xdotool windowactivate --sync "$window" key alt+F4
ended_within 10 "$program_pid" || fail "the program did not end when its window was closed"
[[ $status -eq 0 ]] || fail "the program ended with status $status: $(cat "$work/err")"
echo "PASS: window, title-bar actions, listings, About box and closing all behaved"
