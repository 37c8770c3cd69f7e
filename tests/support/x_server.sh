# Sourced by the scripts that run the program on a display of their own: a
# work folder, clean-up of what they start, an X server and a window manager.
# Not run on its own.
# shellcheck shell=bash

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [[ -n ${QUORVEL_E2E_KEEP:-} ]] && cp -r "$work" "$QUORVEL_E2E_KEEP"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Skips the test (status 77) when one of the tools it needs is missing.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (scripts/install-deps.sh --test installs it)"
            exit 77
        fi
    done
}

# Starts Xvfb on a display number of its own choosing, so parallel runs
# never clash, and points DISPLAY at it. Usage: start_x_server [WIDTHxHEIGHT]
start_x_server() {
    local number _
    number=$(mktemp "$work/display.XXXX")
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$number" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 100); do [[ -s "$number" ]] && break; sleep 0.1; done
    [[ -s "$number" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(cat "$number")"
    export DISPLAY
}

# The program on that X server alone, not on a desktop the caller runs in.
start_x_session() {
    start_x_server "$@"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# Starts openbox and waits until it manages the screen: a window mapped
# before that can be lost to xdotool.
start_window_manager() {
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    local _
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start: $(cat "$work/openbox.log")"
}
