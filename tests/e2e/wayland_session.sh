#!/usr/bin/env bash
# Drives the real program on a real Wayland compositor: weston nested on an Xvfb display,
# where the client draws the title bars. The title bars offer only the buttons that act, and
# double clicks on both windows' titles leave them as they are; list,
# open the About box (a child of the main window, its notice shown) and close both.
# Usage: wayland_session.sh PATH-TO-XQuorvel
# Skips only when a tool is not installed; a compositor that does not start is a failure.
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
# shellcheck source=../support/nested_compositor.sh source-path=SCRIPTDIR
source "$here/../support/nested_compositor.sh"
require_tools weston xdotool xwd convert cc qtpaths6
start_x_server 1280x1024
start_session_bus
start_compositor weston
socket=$wayland_socket weston_pid=$compositor_pid

# A Wayland-only session: no X display for the program. WAYLAND_DEBUG shows
# what it asks of the compositor and what it is told.
log=$work/wayland.log
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$program" >"$work/program.out" 2>"$log" &
program_pid=$!
pids+=("$program_pid")

alive() {
    if ! kill -0 "$program_pid" 2>/dev/null || ! kill -0 "$weston_pid" 2>/dev/null; then
        fail "$1: the program is gone: $(grep -iE 'error|fatal' "$log" | head -n 3)"
    fi
}

# The log from line $1 on.
log_since() { tail -n +"$1" "$log"; }
log_end() { echo $(($(wc -l <"$log") + 1)); }
# Clicks at x y, COUNT times, once the program has seen the pointer there.
# Weston sees the pointer only once it has come in from outside its output,
# so it goes out first.
click() {
    local from
    from=$(log_end)
    xdotool mousemove 1200 1000 mousemove "$1" "$2"
    wait_for 10 "the program to see the pointer at $1, $2" pointer_seen_since "$from" ||
        fail "the pointer did not reach the program at $1, $2"
    xdotool click --repeat "${3:-1}" --delay 80 1
}
pointer_seen_since() { log_since "$1" | grep -q -E 'wl_pointer@[0-9]+\.(enter|motion)\('; }

about_gone() { ! about_at >/dev/null; }
presses_since() { (($(log_since "$1" | grep -c -E 'wl_pointer@[0-9]+\.button\(.*, 1\)$') >= $2)); }
# A click at x y on the title bar of TOPLEVEL, where Qt's own title bar had
# a button that this window does not offer: it reaches the program and asks
# the compositor for no state.
nothing_there() {
    local x=$1 y=$2 toplevel=$3 what=$4 from asked
    from=$(log_end)
    click "$x" "$y"
    wait_for 10 "the program to get the press on $what" presses_since "$from" 1 ||
        { alive "a click on $what"; fail "the click on $what did not reach the program"; }
    # A second in which a button there would have made its request.
    sleep 1
    asked=$(log_since "$from" | grep -E "$toplevel\.set_(maximized|minimized)\(" || true)
    [[ -z $asked ]] || fail "$what has a button that acts: $asked"
}

main=$(wait_for --while "$program_pid" 30 "the main window to appear" main_at) ||
    fail "the main window did not appear: $(tail -n 5 "$log")"
read -r mx my <<<"$main"

# The windows are drawn by Qt's raster engine into shared memory, so EGL is
# never started: neither Qt's EGL buffer integration nor Mesa is loaded.
# Qt's own integration is used, silently, where the user asks for it and
# where the program's plugin is missing (the program copied on its own); and
# with one line saying so, under another Qt than the program was built with,
# whose private classes the plugin may not match (a stand-in for qVersion(),
# loaded first, gives another version).
egl_libraries='libQt6WaylandEglClientHwIntegration|libEGL_mesa|_dri\.so|libLLVM'
egl_loaded() { { grep -oE "$egl_libraries" "/proc/$1/maps" || true; } | sort -u | tr '\n' ' '; }
qt_egl_loaded() { [[ $(egl_loaded "$1" 2>/dev/null) == *libQt6WaylandEglClientHwIntegration* ]]; }
loaded=$(egl_loaded "$program_pid")
[[ -z $loaded ]] || fail "the program started EGL to draw raster windows: $loaded"
cp "$program" "$work/XQuorvel-alone"
built_with=$(qtpaths6 --qt-query QT_VERSION)
printf 'const char* qVersion(void) { return "6.0.99"; }\n' >"$work/other_qt.c"
echo 'Qt_6 { global: qVersion; };' >"$work/other_qt.versions"
cc -shared -fPIC -Wl,--version-script="$work/other_qt.versions" -o "$work/other_qt.so" "$work/other_qt.c"
for case in "asked for" "no plugin" "another Qt"; do
    run=("$program") chosen=() said=""
    case $case in
        "asked for") chosen=(QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl) ;;
        "no plugin") run=("$work/XQuorvel-alone") ;;
        "another Qt")
            # A sanitized program wants its runtime first; the stand-in
            # replaces nothing the sanitizer needs.
            chosen=(LD_PRELOAD="$work/other_qt.so" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
            said="XQuorvel: Qt 6.0.99 is not the Qt $built_with this program was built with: its windows on Wayland are drawn with Qt's own buffer integration"
            ;;
    esac
    env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "${chosen[@]}" "${run[@]}" \
        >/dev/null 2>"$work/other.log" &
    other_pid=$!
    pids+=("$other_pid")
    wait_for --while "$other_pid" 10 "Qt's EGL buffer integration to load ($case)" qt_egl_loaded "$other_pid" ||
        fail "$case: Qt's EGL buffer integration was not used: $(head -n 3 "$work/other.log")"
    ! grep -q libquorvel_wayland_buffers "/proc/$other_pid/maps" || fail "$case: the program's own buffer integration was loaded"
    end_processes "$other_pid"
    wait "$other_pid" 2>/dev/null || true
    [[ $(cat "$work/other.log") == "$said" ]] || fail "$case: the program said '$(head -n 3 "$work/other.log")', not '$said'"
done
main_toplevel=$(grep -m1 -oE 'new id xdg_toplevel@[0-9]+' "$log" | sed 's/new id //')

# Minimise and close only: where Qt's own title bar drew minimise, third
# from the right, there is nothing (its maximise spot holds minimise now).
nothing_there $((mx + 393)) $((my - 15)) "$main_toplevel" "the main window's title bar, third from the right"
click $((mx + 226)) $((my - 15)) 2

# The program still answers: the list fills. Its clicks come after the
# double click, so by then that has had its effect too.
list="120x265+$((mx + 322))+$((my + 50))"
convert "$work/screen.ppm" -crop "$list" "$work/list-empty.png"
list_changed() {
    screenshot
    convert "$work/screen.ppm" -crop "$list" "$work/list.png"
    ! cmp -s <(convert "$work/list.png" rgb:-) <(convert "$work/list-empty.png" rgb:-)
}
click $((mx + 78)) $((my + 286))
wait_for 10 "the list to change" list_changed ||
    { alive "a listing click"; fail "the list did not change on 'Show results 0 thorugh 9'"; }
alive "double click on the main window's title"
[[ $(main_at) == "$main" ]] || fail "the main window moved or changed size: $(main_at || true)"

click $((mx + 367)) $((my + 22))
about=$(wait_for --while "$program_pid" 10 "the About box to open" about_at) || fail "the About box did not open"
read -r ax ay <<<"$about"
about_toplevel=$(grep -oE 'new id xdg_toplevel@[0-9]+' "$log" | tail -n 1 | sed 's/new id //')
[[ $about_toplevel != "$main_toplevel" ]] || fail "the About box has no toplevel of its own"
grep -q "$about_toplevel.set_parent($main_toplevel)" "$log" ||
    fail "the About box ($about_toplevel) did not name the main window ($main_toplevel) its parent"
# The notice is drawn: dark text in its place on the box's light face.
notice_shown() {
    local dark
    dark=$(convert "$work/screen.ppm" -crop "123x39+$((ax + 156))+$((ay + 96))" -colorspace gray \
        -threshold 50% -negate -format '%[fx:int(mean*w*h)]' info:)
    ((dark > 40)) || fail "the copyright notice is not shown ($dark dark pixels)"
}
notice_shown
# Close only: where Qt's own title bar drew maximise and minimise, nothing.
nothing_there $((ax + 305)) $((ay - 15)) "$about_toplevel" "the About box's title bar, second from the right"
nothing_there $((ax + 282)) $((ay - 15)) "$about_toplevel" "the About box's title bar, third from the right"
from=$(log_end)
click $((ax + 171)) $((ay - 15)) 2
wait_for 10 "the program to get both presses of the double click" presses_since "$from" 2 ||
    { alive "double click on the About box's title"; fail "the double click did not reach the program"; }
[[ $(about_at) == "$about" ]] || fail "the About box moved or changed size: $(about_at || true)"
click $((ax + 178)) $((ay + 214))   # OK
wait_for 10 "the About box to close" about_gone || fail "OK did not close the About box"
# Handled before OK: the double click asked for no maximising, and the
# compositor gave the box no other size.
changed=$(log_since "$from" | grep -E "$about_toplevel\.(set_maximized|resize)\(|$about_toplevel\.configure\([1-9]" || true)
[[ -z $changed ]] || fail "the double click on the About box's title maximised or resized it: $changed"

# Again, as a new toplevel with the same parent and the notice; closed this
# time from its title bar.
click $((mx + 367)) $((my + 22))
about=$(wait_for --while "$program_pid" 10 "the About box to open again" about_at) || fail "the About box did not open again"
read -r ax ay <<<"$about"
[[ $(grep -c "set_parent($main_toplevel)" "$log") -ge 2 ]] ||
    fail "the second showing of the About box did not name the main window its parent"
notice_shown
click $((ax + 328)) $((ay - 15))
wait_for 10 "the About box to close" about_gone || fail "the title bar's close button did not close the About box"
alive "closing the About box from its title bar"

# The close button of Qt's title bar ends the program, cleanly.
click $((mx + 439)) $((my - 15))
ended_within 10 "$program_pid" || fail "the program did not end when its window was closed"
[[ $status -eq 0 ]] || fail "the program ended with status $status: $(grep -iE 'error' "$log" | head -n 3)"
grep -qiE 'protocol error|wl_display@1\.error' "$log" && fail "the compositor reported a protocol error"
# Nothing for the user on stderr: only WAYLAND_DEBUG's lines, "[time] request".
said=$(grep -vE '^\[ *[0-9]+\.[0-9]+\] ' "$log" | head -n 3 || true)
[[ -z $said ]] || fail "the program wrote to stderr: $said"
echo "PASS: both windows' title bars, the list, the About box as a child window and closing behaved on weston"
