#!/usr/bin/env bash
# Drives the real program on a real Wayland compositor: weston nested on an Xvfb display,
# where Qt draws the title bars. Maximise and double-click both windows' titles, list,
# open the About box (a child of the main window, its notice shown) and close both.
# Usage: wayland_session.sh PATH-TO-XQuorvel
# Skips only when a tool is not installed; a compositor that does not start is a failure.
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/nested_compositor.sh source-path=SCRIPTDIR
source "$here/../support/nested_compositor.sh"
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
require_tools Xvfb weston xdotool xwd convert
start_x_server 1280x1024
start_compositor weston

# A Wayland-only session: no X display for the program. WAYLAND_DEBUG shows
# what it asks of the compositor.
env -u DISPLAY WAYLAND_DISPLAY="$wayland_socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$program" >"$work/program.out" 2>"$work/wayland.log" &
program_pid=$!
pids+=("$program_pid")

alive() {
    if ! kill -0 "$program_pid" 2>/dev/null || ! kill -0 "$compositor_pid" 2>/dev/null; then
        fail "$1: the program is gone: $(grep -iE 'error|fatal' "$work/wayland.log" | head -n 3)"
    fi
}
maximised_requests() { grep -c "$1.set_maximized()" "$work/wayland.log" || true; }

main=$(wait_for main_at) || fail "the main window did not appear: $(tail -n 5 "$work/wayland.log")"
read -r mx my <<<"$main"

# The windows are drawn by Qt's raster engine into shared memory, so EGL is
# never started: neither Qt's EGL buffer integration nor Mesa is loaded.
# Qt's own integration is used, silently, where the user asks for it and
# where the program's plugin is missing (the program copied on its own).
egl_libraries='libQt6WaylandEglClientHwIntegration|libEGL_mesa|_dri\.so|libLLVM'
egl_loaded() { { grep -oE "$egl_libraries" "/proc/$1/maps" || true; } | sort -u | tr '\n' ' '; }
loaded=$(egl_loaded "$program_pid")
[[ -z $loaded ]] || fail "the program started EGL to draw raster windows: $loaded"
cp "$program" "$work/XQuorvel-alone"
for case in "asked for" "no plugin"; do
    if [[ $case == "asked for" ]]; then
        run=("$program") chosen=(QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl)
    else
        run=("$work/XQuorvel-alone") chosen=()
    fi
    env -u DISPLAY WAYLAND_DISPLAY="$wayland_socket" QT_QPA_PLATFORM=wayland "${chosen[@]}" "${run[@]}" \
        >/dev/null 2>"$work/other.log" &
    other_pid=$!
    pids+=("$other_pid")
    for _ in $(seq 100); do
        [[ $(egl_loaded "$other_pid" 2>/dev/null) == *libQt6WaylandEglClientHwIntegration* ]] && break
        sleep 0.1
    done
    [[ $(egl_loaded "$other_pid" 2>/dev/null) == *libQt6WaylandEglClientHwIntegration* ]] ||
        fail "$case: Qt's EGL buffer integration was not used: $(head -n 3 "$work/other.log")"
    kill "$other_pid"
    wait "$other_pid" 2>/dev/null || true
    [[ ! -s $work/other.log ]] || fail "$case: the program wrote to stderr: $(head -n 3 "$work/other.log")"
done
main_toplevel=$(grep -m1 -oE 'new id xdg_toplevel@[0-9]+' "$work/wayland.log" | sed 's/new id //')

# Maximise button (third from the right), then a double click on the title.
click $((mx + 416)) $((my - 15))
sleep 1
alive "maximise on the main window"
[[ $(maximised_requests "$main_toplevel") -ge 1 ]] || fail "the click did not reach the maximise button"
grep -q "$main_toplevel.unset_maximized()" "$work/wayland.log" || fail "the main window stayed maximised"
click $((mx + 226)) $((my - 15)) 2
sleep 1
alive "double click on the main window's title"
[[ $(wait_for main_at) == "$main" ]] || fail "the main window moved or changed size: $(main_at || true)"

# The program still answers: the list fills.
list="120x265+$((mx + 322))+$((my + 50))"
convert "$work/screen.ppm" -crop "$list" "$work/list-empty.png"
click $((mx + 78)) $((my + 286))
listed=
for _ in $(seq 25); do
    sleep 0.2
    screenshot
    convert "$work/screen.ppm" -crop "$list" "$work/list.png"
    if ! cmp -s <(convert "$work/list.png" rgb:-) <(convert "$work/list-empty.png" rgb:-); then
        listed=yes
        break
    fi
done
alive "a listing click"
[[ -n $listed ]] || fail "the list did not change on 'Show results 0 thorugh 9'"

click $((mx + 367)) $((my + 22))
about=$(wait_for about_at) || { alive "the About click"; fail "the About box did not open"; }
read -r ax ay <<<"$about"
alive "opening the About box"
about_toplevel=$(grep -oE 'new id xdg_toplevel@[0-9]+' "$work/wayland.log" | tail -n 1 | sed 's/new id //')
[[ $about_toplevel != "$main_toplevel" ]] || fail "the About box has no toplevel of its own"
grep -q "$about_toplevel.set_parent($main_toplevel)" "$work/wayland.log" ||
    fail "the About box ($about_toplevel) did not name the main window ($main_toplevel) its parent"
# The notice is drawn: dark text in its place on the box's light face.
notice_shown() {
    local dark
    dark=$(convert "$work/screen.ppm" -crop "123x39+$((ax + 156))+$((ay + 96))" -colorspace gray \
        -threshold 50% -negate -format '%[fx:int(mean*w*h)]' info:)
    ((dark > 40)) || fail "the copyright notice is not shown ($dark dark pixels)"
}
notice_shown
click $((ax + 305)) $((ay - 15))
sleep 1
alive "maximise on the About box"
[[ $(maximised_requests "$about_toplevel") -ge 1 ]] || fail "the click did not reach the About box's maximise button"
click $((ax + 171)) $((ay - 15)) 2
sleep 1
alive "double click on the About box's title"
[[ $(wait_for about_at) == "$about" ]] || fail "the About box moved or changed size: $(about_at || true)"

click $((ax + 178)) $((ay + 214))   # OK
for _ in $(seq 25); do about_at >/dev/null || break; sleep 0.2; done
about_at >/dev/null && fail "OK did not close the About box"

# Again, as a new toplevel with the same parent and the notice; closed this
# time from its title bar.
click $((mx + 367)) $((my + 22))
about=$(wait_for about_at) || { alive "the second About click"; fail "the About box did not open again"; }
read -r ax ay <<<"$about"
[[ $(grep -c "set_parent($main_toplevel)" "$work/wayland.log") -ge 2 ]] ||
    fail "the second showing of the About box did not name the main window its parent"
notice_shown
click $((ax + 328)) $((ay - 15))
for _ in $(seq 25); do about_at >/dev/null || break; sleep 0.2; done
about_at >/dev/null && fail "the title bar's close button did not close the About box"
alive "closing the About box from its title bar"

# The close button of Qt's title bar ends the program, cleanly.
click $((mx + 439)) $((my - 15))
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end when its window was closed"
status=0
wait "$program_pid" || status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status: $(grep -iE 'error' "$work/wayland.log" | head -n 3)"
grep -qiE 'protocol error|wl_display@1\.error' "$work/wayland.log" && fail "the compositor reported a protocol error"
# Nothing for the user on stderr: only WAYLAND_DEBUG's lines, "[time] request".
said=$(grep -vE '^\[ *[0-9]+\.[0-9]+\] ' "$work/wayland.log" | head -n 3 || true)
[[ -z $said ]] || fail "the program wrote to stderr: $said"
echo "PASS: both windows' title bars, the list, the About box as a child window and closing behaved on weston"
