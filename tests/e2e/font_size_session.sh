#!/usr/bin/env bash
# The desktop's text size on the real program, on its own X server under openbox: a larger
# default font in GTK's settings.ini (under Qt's GTK platform theme) or in KDE's kdeglobals
# (on a KDE desktop) grows the whole fixed layout by as much, and no text is cut off.
# Usage: font_size_session.sh PATH-TO-XQuorvel
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
# shellcheck source=../support/screen.sh source-path=SCRIPTDIR
source "$here/../support/screen.sh"
require_tools Xvfb openbox xdotool xwininfo import convert dbus-run-session
start_x_session 1920x1200
start_window_manager
unset QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME GTK_THEME XDG_CURRENT_DESKTOP KDE_SESSION_VERSION

# Starts the program with settings folder $1 and the environment after it,
# waits for its main window and leaves its id in $window and a picture of it
# in $work/$1.png.
run() {
    local name=$1 _
    shift
    mkdir -p "$work/$name"
    env XDG_CONFIG_HOME="$work/$name" XDG_CONFIG_DIRS="$work/none" "$@" \
        dbus-run-session -- "$program" >"$work/$name.log" 2>&1 &
    pids+=($!)
    window=$(wait_for --while $! 30 "$name: the main window to appear" visible_window 'Quorvel Puzzle') ||
        fail "$name: the main window did not appear: $(cat "$work/$name.log")"
    wait_for 10 "$name: the window to be drawn" settled_shot "$window" "$work/$name.png" ||
        fail "$name: the window kept changing"
}

stop() {
    xdotool windowactivate --sync "$window" key alt+F4
    gone() { ! visible_window 'Quorvel Puzzle' >/dev/null; }
    wait_for 10 "the window to go" gone || fail "the program did not end when its window was closed"
}

size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }

# Width, height, left and top of the dark text inside "Show results 0 thorugh 9"
# (laid out at 10,274, 137 x 25), kept three pixels away from its border.
button_text() {
    local s=$2
    convert "$work/$1.png" -crop "$(awk -v s="$s" 'BEGIN { printf "%dx%d+%d+%d", (137-6)*s, (25-6)*s, 13*s, 277*s }')" \
        +repage -colorspace gray -threshold 50% -negate -format '%@' info: | awk -F'[x+]' '{print $1, $2, $3, $4}'
}

run usual
read -r text_w text_h _ <<<"$(button_text usual 1)"
[[ $(size_of "$window") == "453 325" ]] || fail "at the usual text size the window is $(size_of "$window")"
stop

check_grown() {
    local name=$1 scale=$2 w h tw th tl tt
    read -r w h <<<"$(size_of "$window")"
    awk -v w="$w" -v h="$h" -v s="$scale" 'BEGIN { exit !(w - 453 * s <= 1 && 453 * s - w <= 1 && h - 325 * s <= 1 && 325 * s - h <= 1) }' ||
        fail "$name: the main window is ${w}x$h, not $scale times 453 x 325"
    read -r tw th tl tt <<<"$(button_text "$name" "$scale")"
    # The text grew with the layout, and it is whole: clear of the crop's edges.
    awk -v a="$tw" -v b="$text_w" -v c="$th" -v d="$text_h" -v s="$scale" \
        'BEGIN { exit !(a >= b * s - 3 && a <= b * s + 3 && c >= d * s - 3 && c <= d * s + 3) }' ||
        fail "$name: the button text is ${tw}x$th, not $scale times ${text_w}x$text_h"
    awk -v l="$tl" -v t="$tt" -v w="$tw" -v h="$th" -v s="$scale" \
        'BEGIN { exit !(l > 0 && t > 0 && l + w < (137 - 6) * s && t + h < (25 - 6) * s) }' ||
        fail "$name: the button text touches its edge ($tw x $th at $tl,$tt)"
    xdotool key Tab Tab Tab Tab space
    about=$(wait_for 10 "$name: the About box to open" visible_window About) ||
        fail "$name: the About box did not open"
    read -r w h <<<"$(size_of "$about")"
    awk -v w="$w" -v h="$h" -v s="$scale" 'BEGIN { exit !(w - 342 * s <= 1 && 342 * s - w <= 1 && h - 249 * s <= 1 && 249 * s - h <= 1) }' ||
        fail "$name: the About box is ${w}x$h, not $scale times 342 x 249"
    xdotool key Return
    echo "$name: both windows $scale times as large, the button text ${tw}x$th against ${text_w}x$text_h"
}

mkdir -p "$work/gtk/gtk-3.0"
printf '[Settings]\ngtk-font-name = Sans 15\n' >"$work/gtk/gtk-3.0/settings.ini"
run gtk QT_QPA_PLATFORMTHEME=gtk3
check_grown gtk 1.5
stop

# A scale factor of the user's that Qt cannot use is dropped, with a word,
# before the text size multiplies what is left.
mkdir -p "$work/unusable"
cp -r "$work/gtk/gtk-3.0" "$work/unusable/"
run unusable QT_QPA_PLATFORMTHEME=gtk3 QT_SCALE_FACTOR=two
check_grown unusable 1.5
stop
grep -q "ignoring QT_SCALE_FACTOR=two" "$work/unusable.log" ||
    fail "an unusable QT_SCALE_FACTOR went unmentioned: $(cat "$work/unusable.log")"

mkdir -p "$work/kde"
printf '[General]\nfont=Noto Sans,20,-1,5,50,0,0,0,0,0\n' >"$work/kde/kdeglobals"
run kde XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
check_grown kde 2
stop
echo "PASS: the desktop's text size grows the whole layout"
