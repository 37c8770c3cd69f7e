#!/usr/bin/env bash
# Start-up time and peak memory of XQuorvel, against a minimal Qt Widgets
# window built in the same run: on X11 until the window is mapped, on Wayland
# (weston) until its first frame reaches the compositor; then the in-program
# timings (listing click to repaint, About box set-up).
# Usage: bench/startup.sh [RUNS]    (from a configured build/ci; needs Xvfb and weston)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}
build=build/ci

cmake --build "$build" --target XQuorvel minimal_window launch_probe wayland_probe ui_bench >/dev/null

work=$(mktemp -d)
xvfb=
weston=
trap 'kill $xvfb $weston 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
unset QT_QPA_PLATFORM

# Alternate the programs so that drift in the machine's load hits all alike.
measure() {
    local setting=$1
    shift
    for _ in $(seq "$runs"); do
        "$@" "$build/ui/XQuorvel" >>"$work/$setting.program"
        "$@" "$build/bench/minimal_window" >>"$work/$setting.minimal"
        "$@" "$build/bench/minimal_window" --with-text >>"$work/$setting.text"
    done
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
report() {
    local setting=$1 what=$2 column=$3 unit=$4 goal=$5
    local p m t
    p=$(cut -d' ' -f"$column" "$work/$setting.program" | median)
    m=$(cut -d' ' -f"$column" "$work/$setting.minimal" | median)
    t=$(cut -d' ' -f"$column" "$work/$setting.text" | median)
    awk -v p="$p" -v m="$m" -v t="$t" -v what="$what" -v unit="$unit" -v goal="$goal" 'BEGIN {
        printf "%s: XQuorvel %.1f %s; minimal window %.1f %s, ratio %.3f; minimal window with as much text %.1f %s, ratio %.3f (goal <= %s)\n", what, p, unit, m, unit, p / m, t, unit, p / t, goal
    }'
}

x11_probe() { "$build/bench/launch_probe" 1 300 "$@" 2>/dev/null; }
measure x11 x11_probe

# Weston without a display of its own, logging every request as it arrives:
# the probe reads the first frame from that log.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --use-pixman --no-config --idle-time=0 --socket=bench \
    --logger-scopes=proto --log="$work/weston.log" >/dev/null 2>&1 &
weston=$!
for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/bench" ]] && break; sleep 0.1; done
[[ -S "$XDG_RUNTIME_DIR/bench" ]] || { echo "startup: weston did not start" >&2; exit 1; }
wayland_probe() {
    env -u DISPLAY WAYLAND_DISPLAY=bench QT_QPA_PLATFORM=wayland \
        "$build/bench/wayland_probe" 1 300 "$work/weston.log" "$@" 2>/dev/null
}
measure wayland wayland_probe

echo "medians of $runs runs each"
report x11 "X11 (Xvfb, no window manager), start-up to window mapped" 1 ms 1.10
report x11 "X11, peak resident memory" 2 KiB 1.15
report wayland "Wayland (weston), start-up to first frame" 1 ms 1.10
report wayland "Wayland, peak resident memory" 2 KiB 1.15

QT_QPA_PLATFORM=offscreen "$build/bench/ui_bench" 2>/dev/null |
    awk '/^RESULT/ {name = $3} /per iteration/ {printf "%-55s %s %s per iteration\n", name, $1, $2}'
echo "goal for the click: well under one frame (16 ms)"
