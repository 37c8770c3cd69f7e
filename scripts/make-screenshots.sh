#!/usr/bin/env bash
# Remakes the README's screenshots of desktop set-ups: both windows under GTK's dark theme
# (X11, openbox) and in a Wayland session (weston, with the title bars Qt draws).
# Usage: scripts/make-screenshots.sh [PATH-TO-XQuorvel]   (default build/ci/ui/XQuorvel;
# needs Xvfb, openbox, weston, xdotool and ImageMagick: scripts/install-deps.sh --test)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(readlink -f "${1:-build/ci/ui/XQuorvel}")

# shellcheck source=../tests/support/x_server.sh source-path=SCRIPTDIR
source tests/support/x_server.sh
# Clicks at x y; weston sees the pointer only once it comes in from outside.
click() {
    xdotool mousemove 1270 1015
    sleep 0.1
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep 0.5
}
# A screenshot cut to x y w h, as a small PNG: few colours, no metadata.
save() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "$3x$4+$1+$2" +repage -strip -colors 64 "PNG8:$5"
}
# Bounding box "x y w h" of COLOUR (within FUZZ percent) after shrinking the
# matches by ERODE pixels, on a fresh screenshot.
find_colour() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -fuzz "$2%" -fill black +opaque "$1" -fill white -opaque "$1" \
        -morphology Erode "Square:$3" -format '%@' info: 2>/dev/null | awk -F'[x+]' '$1 > 0 {print $3, $4, $1, $2}'
}

# The same, waiting up to ten seconds for the colour to show; fails without it.
wait_for_colour() {
    local found _
    for _ in $(seq 50); do
        found=$(find_colour "$@")
        [[ -n $found ]] && echo "$found" && return 0
        sleep 0.2
    done
    return 1
}

# GTK's dark theme on X11: the main window where it was laid out, a listing
# with a line selected, and the About box centred on the screen.
start_x_session 1280x1024
start_window_manager
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark "$program" 2>/dev/null &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorvel Puzzle$' | head -n 1) ||
    die "the main window did not appear"
sleep 0.5
xdotool mousemove --window "$window" 230 286 click 1
xdotool mousemove --window "$window" 380 96 click 1
xdotool mousemove --window "$window" 367 22 click 1
timeout 10 xdotool search --sync --onlyvisible --name '^About$' >/dev/null || die "the About box did not open"
sleep 0.8
save 330 200 490 456 docs/dark-theme.png
kill "${pids[@]}"
wait 2>/dev/null || true
pids=()

# A Wayland session on weston, which places windows as it likes: they are
# found by the puzzle statement's yellow and the About picture's red tile.
start_x_server
export XDG_RUNTIME_DIR="$work/runtime"
weston --backend=x11-backend.so --width=1024 --height=768 --use-pixman --no-config \
    --idle-time=0 --socket=screenshots >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/screenshots" ]] && break; sleep 0.1; done
[[ -S "$XDG_RUNTIME_DIR/screenshots" ]] || die "weston did not start"
env -u DISPLAY WAYLAND_DISPLAY=screenshots QT_QPA_PLATFORM=wayland "$program" 2>/dev/null &
pids+=($!)
main=$(wait_for_colour '#ffff00' 0 1) || die "the main window did not appear on weston"
read -r mx my _ <<<"$main"
mx=$((mx - 12)) my=$((my - 12))
click $((mx + 230)) $((my + 286))
click $((mx + 367)) $((my + 22))
about=$(wait_for_colour '#c82828' 12 5) || die "the About box did not open on weston"
read -r x y w h <<<"$about"
ax=$((x + w / 2 - 36)) ay=$((y + h / 2 - 36))
# Both windows with their title bars, and a little of the desktop around them.
left=$((mx < ax ? mx : ax)) top=$((my < ay ? my : ay))
right=$((mx + 453 > ax + 342 ? mx + 453 : ax + 342)) bottom=$((my + 325 > ay + 249 ? my + 325 : ay + 249))
left=$((left - 11 > 0 ? left - 11 : 0)) top=$((top - 38 > 0 ? top - 38 : 0))
right=$((right + 11 < 1024 ? right + 11 : 1024)) bottom=$((bottom + 11 < 768 ? bottom + 11 : 768))
sleep 0.5
save "$left" "$top" $((right - left)) $((bottom - top)) docs/wayland-session.png
echo "make-screenshots: wrote docs/dark-theme.png and docs/wayland-session.png"
