#!/usr/bin/env bash
# Runs the real program in cage, a kiosk compositor that maximises every window and insists on
# it, on its headless back end: the program settles after a few configure events, stays still
# over three idle seconds (no configure, at most a tenth of a CPU), and its maximised window is
# the size cage gave it, as the protocol wants.
# Usage: kiosk_session.sh PATH-TO-XQuorvel
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/nested_compositor.sh source-path=SCRIPTDIR
source "$here/../support/nested_compositor.sh"
# cage starts an Xwayland, which takes the first free X display: a /tmp of
# the test's own keeps it off other tests' displays.
enter_private_session --own-tmp --keep "$(dirname "$(dirname "$program")")" -- "$@"
# shellcheck source=../support/common.sh source-path=SCRIPTDIR
source "$here/../support/common.sh"
require_tools cage

# cage refuses to run as root; as root, it runs as user 1000 of a user
# namespace of its own, where the test's files are that user's.
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    if ! refused=$(unshare --user --map-user=1000 --map-group=1000 true 2>&1); then
        echo "SKIP: cage refuses root, and no user namespace can be made here: $refused"
        exit 77
    fi
    as_user=(unshare --user --map-user=1000 --map-group=1000)
fi
# WAYLAND_DEBUG shows each configure event cage sends, and what the program
# answers, in a file of its own; the program writes its process id first.
# shellcheck disable=SC2016 # expanded by that shell
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_user[@]}" cage -- sh -c 'echo $$ >"$0"; exec env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$1" 2>"$2"' \
    "$work/program.pid" "$program" "$work/program.err" >"$work/cage.out" 2>&1 &
cage_pid=$!
# It aborts on TERM; nobody reads how it ends.
kill_at_exit+=("$cage_pid")
wait_for --while "$cage_pid" 30 "the program to start in cage" test -s "$work/program.pid" ||
    fail "cage did not start the program: $(tail -n 5 "$work/cage.out")"
program_pid=$(cat "$work/program.pid")

configures() { grep -cE '^\[ *[0-9.]+\] xdg_toplevel@[0-9]+\.configure\(' "$work/program.err" || true; }
# Counted at each try: an argument of wait_for would be counted once, at the call.
# shellcheck disable=SC2317 # called by wait_for
configured() { (($(configures) > 0)); }
wait_for --while "$cage_pid" 30 "the first configure event" configured ||
    fail "cage never configured the program's window: $(tail -n 5 "$work/program.err")"
# Settled: no configure event for a second, within ten. wait_for runs the
# check in a subshell, so the last count is kept in a file.
echo -1 >"$work/count"
# shellcheck disable=SC2317 # called by wait_for
settled() {
    local now
    now=$(configures)
    [[ $now == "$(cat "$work/count")" ]] && return 0
    echo "$now" >"$work/count"
    sleep 1
    return 1
}
wait_for 10 "the program to stop answering configure events" settled ||
    fail "the program was still configured after 10 s: $(configures) configure events"
count=$(configures)
echo "ok: settled after $count configure events"
((count <= 12)) || record_failure "$count configure events before it settled, more than 12"

# Three idle seconds: no configure event, and little CPU time (clock ticks).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
ticks_before=$(cpu_ticks "$program_pid") count_before=$(configures)
sleep 3
kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(grep -v '^\[' "$work/program.err" | tail -n 3)"
ticks=$(($(cpu_ticks "$program_pid") - ticks_before))
check "configure events over three idle seconds" "$(($(configures) - count_before))" 0
hertz=$(getconf CLK_TCK)
((ticks * 10 <= 3 * hertz)) || record_failure "the program used $ticks clock ticks of $hertz a second over three idle seconds"
echo "ok: $ticks clock ticks over three idle seconds"

# The window is the size cage asked for: the last configure's size is the
# last window geometry the program set.
asked=$(grep -oE 'xdg_toplevel@[0-9]+\.configure\([0-9]+, [0-9]+' "$work/program.err" | tail -n 1 | sed 's/.*(//')
set_to=$(grep -oE 'xdg_surface@[0-9]+\.set_window_geometry\([0-9]+, [0-9]+, [0-9]+, [0-9]+' "$work/program.err" |
    tail -n 1 | sed -E 's/.*\([0-9]+, [0-9]+, //')
check "the window's size against cage's" "$set_to" "$asked"
! grep -qiE 'protocol error|wl_display@1\.error' "$work/program.err" || record_failure "cage reported a protocol error"
finish "in cage the program settles on the maximised state and stays idle"
