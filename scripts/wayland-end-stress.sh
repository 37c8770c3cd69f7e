#!/usr/bin/env bash
# Runs the weston session test (both windows, the list, the About box, the
# close from the title bar) over and over on a few CPUs, to catch what ends
# the program badly on Wayland now and then: a crash or a hang at exit.
# Prints one line per failed cycle and the count at the end; the status is
# 1 when any cycle failed.
# Usage: scripts/wayland-end-stress.sh PATH-TO-XQuorvel [CYCLES] [CPUS]
#   CYCLES  how many sessions (default 100)
#   CPUS    how many CPUs the sessions share (default 2), as on a small CI
#           runner; QUORVEL_STRESS_LOAD=1 also keeps those CPUs busy
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=die.sh source-path=SCRIPTDIR
source scripts/die.sh
[[ $# -ge 1 ]] || die "usage: $0 PATH-TO-XQuorvel [CYCLES] [CPUS]"
program=$(readlink -f "$1")
cycles=${2:-100}
cpus=${3:-2}
[[ -x $program ]] || die "no program at $1"
command -v taskset >/dev/null || die "taskset is missing (package util-linux)"
((cpus <= $(nproc))) || die "only $(nproc) CPUs here"

# The last CPUs, which other work on the machine is least likely to use first.
first=$(($(nproc) - cpus))
list=$first-$((first + cpus - 1))
load=()
trap 'kill "${load[@]}" 2>/dev/null || true' EXIT
if [[ ${QUORVEL_STRESS_LOAD:-} == 1 ]]; then
    for ((cpu = first; cpu < first + cpus; ++cpu)); do
        taskset -c "$cpu" sh -c 'while :; do :; done' &
        load+=($!)
    done
fi

log=$(mktemp)
passed=0 crashed=0 failed=0
for ((cycle = 1; cycle <= cycles; ++cycle)); do
    if taskset -c "$list" tests/e2e/wayland_session.sh "$program" >"$log" 2>&1; then
        passed=$((passed + 1))
        continue
    fi
    # A status above 128 is a signal: 139 SIGSEGV, 134 SIGABRT.
    if grep -qE 'ended with status (1[3-9][0-9]|2[0-9][0-9])' "$log"; then
        crashed=$((crashed + 1))
    else
        failed=$((failed + 1))
    fi
    echo "cycle $cycle: $(grep -m 1 '^FAIL' "$log" || tail -n 1 "$log")"
done
rm -f "$log"
echo "cycles $cycles on $cpus CPUs${load:+ (kept busy)}: $passed passed, $crashed crashed, $failed failed otherwise"
((passed == cycles))
