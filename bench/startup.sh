#!/usr/bin/env bash
# One table: what XQuorvel costs at start-up and what a listing click makes
# the user wait, each against the same-text window (bench/same_text_window.h,
# plain Qt Widgets with the same text and controls in the same places) as a
# ratio from one run that takes the two in turns:
# - start-up on X11 (Xvfb, no window manager) until the window is mapped, and
#   on Wayland (weston, and mutter nested in the Xvfb) until the first frame
#   reaches the compositor, with the process's peak resident memory, each
#   under a large and a small font set (bench/font_sets.sh), the number of
#   faces in the row;
# - a "Show all results" click until the list's last repaint: on screen (an
#   XTest click, the list's damage as the X server reports it), and in process.
# Both programs run on one private session bus that starts no services, as a
# desktop's bus would not start one for them either.
# Usage: bench/startup.sh [RUNS]
#   (from a configured build/ci; needs Xvfb, weston, mutter and dbus-daemon;
#   QUORVEL_BENCH_FONTS names the folder of the font sets, kept between runs,
#   build/ci/bench-fonts by default)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}
build=build/ci
program=$build/ui/XQuorvel
yardstick=$build/bench/same_text_window
fonts=${QUORVEL_BENCH_FONTS:-$build/bench-fonts}

cmake --build "$build" --target XQuorvel same_text_window launch_probe wayland_probe click_probe ui_bench >/dev/null

# shellcheck source=bench_session.sh source-path=SCRIPTDIR
source bench/bench_session.sh
start_bench_display

# Faces of each font set, as fontconfig counts them; their caches are built here, before any run.
declare -A faces
while read -r set count; do faces[$set]=$count; done < <(bench/font_sets.sh "$fonts")
# fontconfig looks for a relative FONTCONFIG_FILE under /etc/fonts, and without it falls back on
# the system's fonts: the path must be absolute.
fonts=$(readlink -f "$fonts")
use_fonts() { export FONTCONFIG_FILE="$fonts/$1/fonts.conf"; }

# The session bus: no service folders, so nothing is started on demand.
cat >"$work/bus.conf" <<BUS
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
BUS
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile --print-address=3 3>"$work/bus" 2>/dev/null &
pids+=($!)
wait_for -s "$work/bus" || die "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

# Runs PROBE on the program, then on the yardstick, COUNT times in turn, so
# that drift in the machine's load hits both alike; their lines go to
# NAME.program and NAME.yardstick, the Nth line of one paired with the Nth
# of the other. Usage: measure NAME COUNT PROBE
measure() {
    local name=$1 count=$2
    shift 2
    for _ in $(seq "$count"); do
        "$@" "$program" >>"$work/$name.program"
        "$@" "$yardstick" >>"$work/$name.yardstick"
    done
}

# Runs a start-up probe under each font set: NAME.small and NAME.large.
measure_fonts() {
    local name=$1
    shift
    for set in small large; do
        use_fonts "$set"
        measure "$name.$set" "$@"
    done
}

x11_probe() { "$build/bench/launch_probe" 1 300 "$1" 2>/dev/null; }
measure_fonts x11 "$runs" x11_probe

# Weston without a display of its own, logging every request as it arrives:
# the probe reads the first frame from that log.
weston --backend=headless-backend.so --use-pixman --no-config --idle-time=0 --socket=bench-weston \
    --logger-scopes=proto --log="$work/weston.log" >/dev/null 2>&1 &
pids+=($!)
wait_for -S "$XDG_RUNTIME_DIR/bench-weston" || die "weston did not start"
wayland_probe() {
    env -u DISPLAY WAYLAND_DISPLAY="$1" QT_QPA_PLATFORM=wayland \
        "$build/bench/wayland_probe" 1 300 "$2" "$3" 2>/dev/null
}
weston_probe() { wayland_probe bench-weston "$work/weston.log" "$1"; }
measure_fonts weston "$runs" weston_probe
kill "${pids[-1]}"

# Mutter as GNOME runs it, Wayland only, nested in the Xvfb, in a home of
# its own; libwayland logs every request it receives.
mkdir "$work/home"
HOME="$work/home" WAYLAND_DEBUG=server MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 \
    mutter --nested --wayland --no-x11 --wayland-display=bench-mutter 2>"$work/mutter.log" >/dev/null &
pids+=($!)
wait_for -S "$XDG_RUNTIME_DIR/bench-mutter" || die "mutter did not start: $(tail -n 3 "$work/mutter.log")"
sleep 1
mutter_probe() { wayland_probe bench-mutter "$work/mutter.log" "$1"; }
measure_fonts mutter "$runs" mutter_probe

# Both windows have "Show all results" at 170, 274 (121 x 25) and the list at
# 322, 50 (121 x 265) of their client area. Ten clicks a start, with the
# small font set, as the clicks draw nothing the font set changes.
use_fonts small
click_probe() { "$build/bench/click_probe" 10 230,286 322,50,121,265 "$1" 2>/dev/null; }
measure click $(((runs + 9) / 10)) click_probe

QT_QPA_PLATFORM=xcb "$build/bench/ui_bench" >"$work/ui_bench.out" 2>&1 ||
    die "ui_bench failed: $(tail -n 5 "$work/ui_bench.out")"

# One row: COLUMN of NAME's paired lines, the median of each side and the
# median of the pairs' ratios, with SCALE applied to the medians.
row() {
    local name=$1 column=$2 scale=$3 what=$4 goal=$5
    paste -d' ' <(cut -d' ' -f"$column" "$work/$name.program") <(cut -d' ' -f"$column" "$work/$name.yardstick") |
        awk -v scale="$scale" -v what="$what" -v goal="$goal" '
            function median(v, n,   i, j, t) {
                for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
                return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            }
            { p[NR] = $1; y[NR] = $2; r[NR] = $1 / $2 }
            END { printf "%-56s %9.2f %9.2f %7.3f  %s\n", what, median(p, NR) * scale, median(y, NR) * scale, median(r, NR), goal }'
}
echo "pairs of runs taken in turns: $(wc -l <"$work/x11.large.program") starts on each display server and font set, $(wc -l <"$work/click.program") clicks"
printf "%-56s %9s %9s %7s  %s\n" "" XQuorvel "same text" ratio goal
# The goals of one font set: X11's start-up ratio, and Wayland's.
declare -A x11_goal=([large]="ratio <= 0.95" [small]="ratio < 1.00")
declare -A wayland_goal=([large]="ratio <= 0.60" [small]="ratio <= 0.50")
for set in large small; do
    of="${faces[$set]} faces"
    row "x11.$set" 1 1 "X11 start-up, until the window is mapped, $of (ms)" "${x11_goal[$set]}"
    row "x11.$set" 2 0.0009765625 "X11 peak resident memory, $of (MiB)" "ratio <= 1.15"
    for compositor in weston mutter; do
        row "$compositor.$set" 1 1 "$compositor start-up, until the first frame, $of (ms)" "${wayland_goal[$set]}"
        row "$compositor.$set" 2 0.0009765625 "$compositor peak resident memory, $of (MiB)" "XQuorvel <= 36 MiB"
    done
done
of="${faces[small]} faces"
row click 1 1 "click to the list's last damage on X11, $of (ms)" "ratio <= 1.00"
row click 2 1 "repaints of the list per click on X11, $of" "XQuorvel 1"
sed -nE 's/.*click in process: XQuorvel ([0-9.]+) ms, plain list ([0-9.]+) ms, ratio ([0-9.]+).*/\1 \2 \3/p' "$work/ui_bench.out" |
    awk -v of="$of" '{printf "%-56s %9.2f %9.2f %7.3f  %s\n", "click to the list'"'"'s last repaint, in process, " of " (ms)", $1, $2, $3, "ratio <= 1.00"}'
awk '/^RESULT/ {name = $3} /per iteration/ {printf "%-56s %9s ms per call\n", name, $1}' "$work/ui_bench.out"
