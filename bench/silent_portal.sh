#!/usr/bin/env bash
# What a settings portal that owns its name and never answers costs XQuorvel's start-up,
# against no portal at all: the two taken in turns, each on a session bus of its own, on X11
# (Xvfb, no window manager) until the window is mapped, and on mutter's Wayland (nested in the
# Xvfb) until the first frame reaches the compositor; the median of each side and of the pairs'
# ratios.
# Usage: bench/silent_portal.sh [RUNS]
#   (from a configured build/ci; needs Xvfb, mutter and dbus-daemon)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}
build=build/ci
program=$build/ui/XQuorvel

cmake --build "$build" --target XQuorvel silent_portal launch_probe wayland_probe >/dev/null

# shellcheck source=bench_session.sh source-path=SCRIPTDIR
source bench/bench_session.sh
start_bench_display
export HOME="$work/home"
mkdir "$HOME"

# A session bus of its own, its address in bus_address.
start_bus() {
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/$1.bus" >/dev/null 2>&1 &
    pids+=($!)
    wait_for -s "$work/$1.bus" || die "the session bus did not start"
    bus_address=$(head -n 1 "$work/$1.bus")
}
start_bus silent
silent_bus=$bus_address
start_bus none
quiet_bus=$bus_address
DBUS_SESSION_BUS_ADDRESS=$silent_bus "$build/tests/silent_portal" 3600 >"$work/portal.ready" &
pids+=($!)
wait_for -s "$work/portal.ready" || die "the silent portal did not take its name"

# PROBE on the program with the silent portal, then with none, COUNT times
# in turn; lines to NAME.silent and NAME.none. Usage: measure NAME COUNT PROBE
measure() {
    local name=$1 count=$2
    shift 2
    for _ in $(seq "$count"); do
        DBUS_SESSION_BUS_ADDRESS=$silent_bus "$@" >>"$work/$name.silent"
        DBUS_SESSION_BUS_ADDRESS=$quiet_bus "$@" >>"$work/$name.none"
    done
}

x11_probe() { "$build/bench/launch_probe" 1 300 "$program" 2>/dev/null; }
measure x11 "$runs" x11_probe

# mutter on a bus of its own, in the home made above; libwayland logs every
# request it receives, from which the probe reads the first frame.
start_bus mutter
DBUS_SESSION_BUS_ADDRESS=$bus_address WAYLAND_DEBUG=server MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 \
    mutter --nested --wayland --no-x11 --wayland-display=bench-mutter 2>"$work/mutter.log" >/dev/null &
pids+=($!)
wait_for -S "$XDG_RUNTIME_DIR/bench-mutter" || die "mutter did not start: $(tail -n 3 "$work/mutter.log")"
sleep 1
mutter_probe() {
    env -u DISPLAY WAYLAND_DISPLAY=bench-mutter QT_QPA_PLATFORM=wayland \
        "$build/bench/wayland_probe" 1 300 "$work/mutter.log" "$program" 2>/dev/null
}
measure mutter "$runs" mutter_probe

row() {
    local name=$1 what=$2 goal=$3
    paste -d' ' <(cut -d' ' -f1 "$work/$name.silent") <(cut -d' ' -f1 "$work/$name.none") |
        awk -v what="$what" -v goal="$goal" '
            function median(v, n,   i, j, t) {
                for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
                return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            }
            { s[NR] = $1; n[NR] = $2; r[NR] = $1 / $2 }
            END { printf "%-48s %9.2f %9.2f %7.3f  %s\n", what, median(s, NR), median(n, NR), median(r, NR), goal }'
}
echo "pairs of runs taken in turns: $(wc -l <"$work/x11.silent") on each display server; fonts: $(fc-list | wc -l)"
printf "%-48s %9s %9s %7s  %s\n" "" silent "no portal" ratio goal
row x11 "X11 start-up, until the window is mapped (ms)" "ratio <= 1.02"
row mutter "mutter start-up, until the first frame (ms)" "ratio <= 1.02"
