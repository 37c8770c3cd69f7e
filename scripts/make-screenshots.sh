#!/usr/bin/env bash
# Remakes the README's screenshots: each window as laid out (X11, openbox), both windows
# under GTK's dark theme (X11, openbox) and in a Wayland session (weston, with the title
# bars the program draws).
# Usage: scripts/make-screenshots.sh [PATH-TO-XQuorvel]   (default build/ci/ui/XQuorvel;
# needs Xvfb, openbox, weston, xdotool and ImageMagick: scripts/install-deps.sh --test)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(readlink -f "${1:-build/ci/ui/XQuorvel}")

# shellcheck source=die.sh source-path=SCRIPTDIR
source scripts/die.sh
# shellcheck source=../tests/support/x_server.sh source-path=SCRIPTDIR
source tests/support/x_server.sh
# shellcheck source=../tests/support/screen.sh source-path=SCRIPTDIR
source tests/support/screen.sh
# Clicks at x y; weston sees the pointer only once it comes in from outside,
# and takes a moment over each move.
click() {
    xdotool mousemove 1270 1015
    sleep 0.1
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool click 1
}
# The screen, once two screenshots in a row agree: everything is drawn.
settled() {
    import -window root "$work/settled.png"
    local same=1
    [[ ! -f $work/screen.png ]] ||
        cmp -s <(convert "$work/settled.png" rgb:-) <(convert "$work/screen.png" rgb:-) && same=0
    mv "$work/settled.png" "$work/screen.png"
    return $same
}
# A picture as a small PNG: few colours, undithered (dots on flat faces
# would cost more than they show), no metadata. Options go before the output.
small_png() {
    convert "$1" "${@:3}" -strip +dither -colors 64 -define png:compression-level=9 "PNG8:$2"
}
# A screenshot cut to x y w h, as a small PNG.
save() {
    wait_for 10 "the screen to settle" settled || die "the screen did not settle"
    small_png "$work/screen.png" "$5" -crop "$3x$4+$1+$2" +repage
}

# Each window as laid out, its client area alone: the main window after
# "Show all results", and the About box.
start_x_session 1280x1024
start_window_manager
"$program" 2>/dev/null &
pids+=($!)
window=$(wait_for --while $! 30 "the main window to appear" visible_window 'Quorvel Puzzle') ||
    die "the main window did not appear"
xdotool mousemove --window "$window" 230 286 click 1
xdotool mousemove 1270 1015
wait_for 10 "the main window to settle" settled_shot "$window" "$work/main.png" || die "the main window did not settle"
xdotool mousemove --window "$window" 367 22 click 1
about=$(wait_for 10 "the About box to open" visible_window About) || die "the About box did not open"
xdotool mousemove 1270 1015
wait_for 10 "the About box to settle" settled_shot "$about" "$work/about.png" || die "the About box did not settle"
small_png "$work/main.png" docs/main-window.png
small_png "$work/about.png" docs/about-box.png
end_processes "${pids[@]}"
pids=()

# GTK's dark theme on X11: the main window where it was laid out, a listing
# with a line selected, and the About box centred on the screen.
start_x_session 1280x1024
start_window_manager
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark "$program" 2>/dev/null &
pids+=($!)
window=$(wait_for --while $! 30 "the main window to appear" visible_window 'Quorvel Puzzle') ||
    die "the main window did not appear"
xdotool mousemove --window "$window" 230 286 click 1
xdotool mousemove --window "$window" 380 96 click 1
xdotool mousemove --window "$window" 367 22 click 1
wait_for 10 "the About box to open" visible_window About >/dev/null || die "the About box did not open"
save 330 200 490 456 docs/dark-theme.png
end_processes "${pids[@]}"
pids=()

# A Wayland session on weston, which places windows as it likes: they are
# found by the puzzle statement's yellow and the About picture's red tile.
start_x_server
start_session_bus
weston --backend=x11-backend.so --width=1024 --height=768 --use-pixman --no-config \
    --idle-time=0 --socket=screenshots >/dev/null 2>&1 &
pids+=($!)
wait_for --while $! 30 "weston to start" test -S "$XDG_RUNTIME_DIR/screenshots" || die "weston did not start"
env -u DISPLAY WAYLAND_DISPLAY=screenshots QT_QPA_PLATFORM=wayland "$program" 2>/dev/null &
pids+=($!)
main=$(wait_for --while $! 30 "the main window to appear" find_colour '#ffff00' 0 1) ||
    die "the main window did not appear on weston"
read -r mx my _ <<<"$main"
mx=$((mx - 12)) my=$((my - 12))
click $((mx + 230)) $((my + 286))
click $((mx + 367)) $((my + 22))
about=$(wait_for 10 "the About box to open" find_colour '#c82828' 12 5) || die "the About box did not open on weston"
# weston keeps drawing the pointer where it last saw it: in its bottom-right
# corner it is out of the picture.
xdotool mousemove 1020 764
read -r x y w h <<<"$about"
ax=$((x + w / 2 - 36)) ay=$((y + h / 2 - 36))
# Both windows with their title bars, and a little of the desktop around them.
left=$((mx < ax ? mx : ax)) top=$((my < ay ? my : ay))
right=$((mx + 453 > ax + 342 ? mx + 453 : ax + 342)) bottom=$((my + 325 > ay + 249 ? my + 325 : ay + 249))
left=$((left - 11 > 0 ? left - 11 : 0)) top=$((top - 38 > 0 ? top - 38 : 0))
right=$((right + 11 < 1024 ? right + 11 : 1024)) bottom=$((bottom + 11 < 768 ? bottom + 11 : 768))
save "$left" "$top" $((right - left)) $((bottom - top)) docs/wayland-session.png
echo "make-screenshots: wrote docs/main-window.png, docs/about-box.png, docs/dark-theme.png and docs/wayland-session.png"
