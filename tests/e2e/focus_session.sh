#!/usr/bin/env bash
# Tabs through the real program's main window on its own X server under openbox, from
# start-up on, and checks that at every stop the focused control looks different: somewhere
# on its outline a pixel differs from the same pixel with the focus elsewhere by 3:1 or more.
# Usage: focus_session.sh PATH-TO-XQuorvel PATH-TO-outline_contrast
# It does so in five looks, one after the other on one server: Qt's own palette at 1x and 2x,
# and GTK's Adwaita dark, HighContrast and HighContrastInverse.
set -euo pipefail
program=$(readlink -f "$1")
measure=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
# shellcheck source=../support/screen.sh source-path=SCRIPTDIR
source "$here/../support/screen.sh"
require_tools Xvfb openbox xdotool xwininfo import dbus-run-session
start_x_session 1280x1024
start_window_manager

# A screenshot of the window once it has stopped changing.
shot() {
    rm -f "$work/$1.png"
    wait_for 10 "$look: the window to stop changing" settled_shot "$window" "$work/$1.png" ||
        fail "$look: the window kept changing"
}

# The tab order from start-up, as laid out: left top width height inside the window.
names=(ListBox1 Memo1 OneNineBtn AllBtn AboutBtn ListBox1)
places=("322 50 121 265" "10 10 281 241" "10 274 137 25" "170 274 121 25" "330 10 75 25" "322 50 121 265")

# One look: its name, then the environment to start the program with.
check_look() {
    look=$1
    shift
    local scale=1 setting stop other x y w h ratio at_x at_y seen was _
    for setting in "$@"; do
        [[ $setting == QT_SCALE_FACTOR=* ]] && scale=${setting#QT_SCALE_FACTOR=}
    done
    px() { echo $(($1 * scale)); }
    env "$@" dbus-run-session -- "$program" >"$work/program.log" 2>&1 &
    pids+=($!)
    window=$(wait_for --while $! 30 "$look: the main window to appear" visible_window 'Quorvel Puzzle') ||
        fail "$look: the main window did not appear: $(cat "$work/program.log")"
    focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]]; }
    wait_for 10 "$look: the main window to take the focus" focused || fail "$look: the main window did not take the focus"

    shot stop0
    for stop in 1 2 3 4 5; do
        xdotool key Tab
        shot "stop$stop"
        cmp -s "$work/stop$stop.png" "$work/stop$((stop - 1)).png" &&
            fail "$look: the window looks the same after Tab number $stop"
    done
    # Each stop against the next, where the focus has left that control.
    for stop in 0 1 2 3 4 5; do
        read -r x y w h <<<"${places[$stop]}"
        other=$((stop == 5 ? 4 : stop + 1))
        read -r ratio at_x at_y seen was < <("$measure" "$work/stop$stop.png" "$work/stop$other.png" \
            "$(px "$x")" "$(px "$y")" "$(px "$w")" "$(px "$h")" "$(px 3)")
        awk -v r="$ratio" 'BEGIN { exit !(r >= 3) }' ||
            fail "$look: ${names[$stop]} focused differs from its unfocused look by only $ratio:1 (at $at_x,$at_y: $seen, was $was)"
        echo "$look: ${names[$stop]} $ratio:1 at $at_x,$at_y ($seen, unfocused $was)"
    done

    xdotool windowactivate --sync "$window" key alt+F4
    gone() { ! xwininfo -id "$window" >/dev/null 2>&1; }
    wait_for 10 "$look: the window to go" gone || fail "$look: the program did not end when its window was closed"
}

unset QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME GTK_THEME
check_look "Qt's palette"
check_look "Qt's palette at 2x" QT_SCALE_FACTOR=2
check_look "Adwaita dark" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
check_look "HighContrast" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=HighContrast
check_look "HighContrastInverse" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=HighContrastInverse
echo "PASS: every Tab stop shows its focus by 3:1 or more, in every look"
