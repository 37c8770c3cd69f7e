#!/usr/bin/env bash
# Tabs through the real program's main window on its own X server under openbox, from
# start-up on, and checks that at every stop the focused control looks different: somewhere
# on its outline a pixel differs from the same pixel with the focus elsewhere by 3:1 or more.
# Usage: focus_session.sh PATH-TO-XQuorvel PATH-TO-outline_contrast
# The theme comes from the environment (QT_QPA_PLATFORMTHEME, GTK_THEME, QT_SCALE_FACTOR=2).
set -euo pipefail
program=$(readlink -f "$1")
measure=$(readlink -f "$2")
scale=${QT_SCALE_FACTOR:-1}
px() { echo $(($1 * scale)); }
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
require_tools Xvfb openbox xdotool import dbus-run-session
start_x_session 1280x1024
start_window_manager
# The user's own desktop settings stay out of it.
mkdir -m 700 "$work/runtime" "$work/config"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"

dbus-run-session -- "$program" >"$work/program.log" 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorvel Puzzle$' | head -n 1) ||
    fail "the main window did not appear: $(cat "$work/program.log")"
for _ in $(seq 50); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]] && break
    sleep 0.1
done

# A screenshot of the window once it has stopped changing.
shot() {
    local _
    import -window "$window" "$work/$1.png"
    for _ in $(seq 30); do
        sleep 0.2
        import -window "$window" "$work/again.png"
        cmp -s "$work/$1.png" "$work/again.png" && return 0
        mv "$work/again.png" "$work/$1.png"
    done
    fail "the window kept changing"
}

# The tab order from start-up, as laid out: left top width height inside the window.
names=(ListBox1 Memo1 OneNineBtn AllBtn AboutBtn ListBox1)
places=("322 50 121 265" "10 10 281 241" "10 274 137 25" "170 274 121 25" "330 10 75 25" "322 50 121 265")
shot stop0
for stop in 1 2 3 4 5; do
    xdotool key Tab
    shot "stop$stop"
    cmp -s "$work/stop$stop.png" "$work/stop$((stop - 1)).png" &&
        fail "the window looks the same after Tab number $stop"
done

# Each stop against the next, where the focus has left that control.
for stop in 0 1 2 3 4 5; do
    read -r x y w h <<<"${places[$stop]}"
    other=$((stop == 5 ? 4 : stop + 1))
    read -r ratio at_x at_y seen was < <("$measure" "$work/stop$stop.png" "$work/stop$other.png" \
        "$(px "$x")" "$(px "$y")" "$(px "$w")" "$(px "$h")" "$(px 3)")
    awk -v r="$ratio" 'BEGIN { exit !(r >= 3) }' ||
        fail "${names[$stop]} focused differs from its unfocused look by only $ratio:1 (at $at_x,$at_y: $seen, was $was)"
    echo "${names[$stop]}: $ratio:1 at $at_x,$at_y ($seen, unfocused $was)"
done
echo "PASS: every Tab stop shows its focus by 3:1 or more"
