# Sourced by the end-to-end scripts: a work folder, clean-up of what they
# start, and an X server of their own. Not run on its own.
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
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    local _
    for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
    [[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

start_window_manager() {
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    sleep 0.5
}
