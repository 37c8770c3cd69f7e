#!/usr/bin/env bash
# Start-up time to the first mapped window and peak memory of XQuorvel,
# against a minimal Qt Widgets window built in the same run; then the
# in-program timings (listing click to repaint, About box set-up).
# Usage: bench/startup.sh [RUNS]    (from a configured build/ci; needs Xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}
build=build/ci

cmake --build "$build" --target XQuorvel minimal_window launch_probe ui_bench >/dev/null

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
unset QT_QPA_PLATFORM

# Alternate the programs so that drift in the machine's load hits all alike.
probe() { "$build/bench/launch_probe" 1 300 "$@" 2>/dev/null; }
for _ in $(seq "$runs"); do
    probe "$build/ui/XQuorvel" >>"$work/program"
    probe "$build/bench/minimal_window" >>"$work/minimal"
    probe "$build/bench/minimal_window" --with-text >>"$work/text"
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
report() {
    local what=$1 column=$2 unit=$3 goal=$4
    local p m t
    p=$(cut -d' ' -f"$column" "$work/program" | median)
    m=$(cut -d' ' -f"$column" "$work/minimal" | median)
    t=$(cut -d' ' -f"$column" "$work/text" | median)
    awk -v p="$p" -v m="$m" -v t="$t" -v what="$what" -v unit="$unit" -v goal="$goal" 'BEGIN {
        printf "%s: XQuorvel %.1f %s; minimal window %.1f %s, ratio %.3f (goal <= %s); minimal window with as much text %.1f %s, ratio %.3f\n", what, p, unit, m, unit, p / m, goal, t, unit, p / t
    }'
}
echo "medians of $runs runs each, on Xvfb without a window manager"
report "start-up to window mapped" 1 ms 1.10
report "peak resident memory" 2 KiB 1.15

QT_QPA_PLATFORM=offscreen "$build/bench/ui_bench" 2>/dev/null |
    awk '/^RESULT/ {name = $3} /per iteration/ {printf "%-55s %s %s per iteration\n", name, $1, $2}'
echo "goal for the click: well under one frame (16 ms)"
