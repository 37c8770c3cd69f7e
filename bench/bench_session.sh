# Sourced by the start-up benchmarks (startup.sh, silent_portal.sh): a folder
# of the run's own, removed at exit with everything the run started, and the
# X server their probes start the programs on. Not run on its own.
# shellcheck shell=bash
#
#   $work                   the run's folder, removed at exit
#   pids+=($!)              ended at exit
#   die MESSAGE             "NAME: MESSAGE" on stderr, NAME the benchmark's, status 1
#   wait_for -s|-S PATH     waits up to ten seconds for PATH to have something in
#                           it (-s) or be a socket (-S); status 1 in vain
#   start_bench_display     Xvfb, no window manager, as DISPLAY; no Wayland display
#                           or Qt platform from outside; XDG_RUNTIME_DIR a new
#                           folder in $work

work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
die() {
    echo "$(basename "$0" .sh): $*" >&2
    exit 1
}
wait_for() {
    local _
    for _ in $(seq 100); do test "$1" "$2" && return 0; sleep 0.1; done
    return 1
}

start_bench_display() {
    # -noreset: the server stays as it is between one probe's program and the next.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    pids+=($!)
    wait_for -s "$work/display" || die "Xvfb did not start"
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
