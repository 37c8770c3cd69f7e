# Sourced by every shell test, and by the scripts that drive the program the
# same way: a folder of the test's own, the tools it needs, waiting with a
# limit, and bounded clean-up of everything it started. Not run on its own.
# shellcheck shell=bash
#
#   $work                   the test's folder, removed at exit; it is also the
#                           test's HOME, XDG folders and TMPDIR, so that nothing
#                           is read from or left in the user's (QUORVEL_E2E_KEEP=DIR
#                           copies it to DIR first)
#   require_tools TOOL...   skips the test, status 77, with one line naming the
#                           first tool missing and its Debian package (tools.sh)
#   fail MESSAGE            ends the test: "FAIL: MESSAGE" on stderr, status 1
#   record_failure MESSAGE  "FAIL: MESSAGE", and the test goes on; finish fails
#   check WHAT GOT EXPECTED "ok: WHAT", or record_failure when GOT differs
#   finish MESSAGE          status 1 after a recorded failure, else "PASS: MESSAGE"
#   any_failure             true after a recorded failure
#   wait_for [--while PID] SECONDS WHAT COMMAND [ARGS...]
#                           runs COMMAND every tenth of a second until it succeeds
#                           and prints what that run printed; after SECONDS (times
#                           QUORVEL_E2E_PATIENCE, default 1) in vain, or once PID has
#                           ended, says what it waited for on stderr and returns 1
#   start_session_bus       a D-Bus session bus of the test's own, never the
#                           user's nor an autolaunched one
#   pids+=($!)              ended first at exit (TERM, two seconds, KILL);
#                           everything else the test started (a daemon's
#                           children included) is ended after them, found by the
#                           QUORVEL_TEST_RUN mark in its environment
#   kill_at_exit+=($!)      ended with KILL at once: for what takes long over a
#                           clean exit whose outcome nobody reads
#   end_processes PID...    TERM, two seconds for them to end, then KILL
#   marked_processes        the processes the test started that are still alive
#                           (call it in the test's shell or in $(...), not in a pipe)

# shellcheck source=tools.sh source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/tools.sh"

work=$(mktemp -d)
pids=()
kill_at_exit=()
failures=0

# A desktop user of the test's own: settings, caches, the runtime folder
# (where Qt, dconf and D-Bus keep sockets and state) and temporary files.
export HOME=$work/home TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
export XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The tests' Python helpers import each other: their compiled copies would
# land beside them, in the source tree, which a package build must leave as
# it found it.
export PYTHONDONTWRITEBYTECODE=1
# Nothing of the desktop the test was started from: not its display, its
# session bus (but the test's own, when it started itself again inside one:
# enter_private_session in nested_compositor.sh), its accessibility bus or
# its session manager.
unset DISPLAY WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS SESSION_MANAGER
[[ ${QUORVEL_PRIVATE_SESSION:-} == yes ]] || unset DBUS_SESSION_BUS_ADDRESS
export QUORVEL_TEST_RUN=$$.$RANDOM.$EPOCHSECONDS

# The live processes carrying this test's mark, but the shell that asks and
# the shells it runs in (the test's, and those of $(...) around the call;
# not a pipeline's, so do not pipe this).
marked_processes() {
    local shells=" $$ " pid=$BASHPID file
    while ((pid > 1)) && [[ $pid != "$$" ]]; do
        shells+="$pid "
        pid=$(sed -n 's/^PPid:[[:space:]]*//p' "/proc/$pid/status")
    done
    # $(...), which waits for grep to end, so that it is no longer alive.
    # shellcheck disable=SC2013  # /proc file names hold no spaces
    for file in $(grep -l -s -z -x -F "QUORVEL_TEST_RUN=$QUORVEL_TEST_RUN" /proc/[0-9]*/environ); do
        pid=${file#/proc/}
        pid=${pid%/environ}
        # Not the shells, nor the grep that read its own environment.
        [[ $shells == *" $pid "* ]] || ! kill -0 "$pid" 2>/dev/null || echo "$pid"
    done
}

# TERM to each, two seconds to end, then KILL.
end_processes() {
    local pid deadline=$((EPOCHSECONDS + 2))
    for pid in "$@"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in "$@"; do
        while kill -0 "$pid" 2>/dev/null && ((EPOCHSECONDS <= deadline)); do sleep 0.05; done
        kill -KILL "$pid" 2>/dev/null || true
    done
}

cleanup() {
    local status=$?
    trap - EXIT
    local pid
    for pid in "${kill_at_exit[@]}"; do { kill -KILL "$pid" && wait "$pid"; } 2>/dev/null || true; done
    end_processes "${pids[@]}"
    # shellcheck disable=SC2046  # one pid a word
    end_processes $(marked_processes)
    wait 2>/dev/null || true
    [[ -n ${QUORVEL_E2E_KEEP:-} ]] && cp -r "$work" "$QUORVEL_E2E_KEEP"
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

record_failure() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

check() {
    if [[ $2 == "$3" ]]; then
        echo "ok: $1"
    else
        record_failure "$1: got '$2', expected '$3'"
    fi
}

any_failure() { ((failures > 0)); }

finish() {
    ! any_failure || exit 1
    echo "PASS: $*"
    exit 0
}

wait_for() {
    local watched=
    if [[ $1 == --while ]]; then
        watched=$2
        shift 2
    fi
    local seconds=$1 what=$2 output
    shift 2
    local limit
    limit=$(awk -v s="$seconds" -v p="${QUORVEL_E2E_PATIENCE:-1}" 'BEGIN { printf "%d", s * p * 1000000 }')
    # Microseconds, whatever the locale writes between seconds and fractions.
    local now=${EPOCHREALTIME//[!0-9]/}
    local deadline=$((now + limit))
    while :; do
        if output=$("$@"); then
            [[ -z $output ]] || printf '%s\n' "$output"
            return 0
        fi
        if [[ -n $watched ]] && ! kill -0 "$watched" 2>/dev/null; then
            echo "stopped waiting for $what: process $watched ended" >&2
            return 1
        fi
        now=${EPOCHREALTIME//[!0-9]/}
        if ((now >= deadline)); then
            echo "waited $((limit / 1000000)) s for $what, in vain" >&2
            return 1
        fi
        sleep 0.1
    done
}

start_session_bus() {
    require_tools dbus-daemon
    # Started after the display and the folders are set, since the services
    # it starts on demand (the accessibility bus, dconf) take its environment.
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/session-bus" \
        --print-address=3 3>"$work/session-bus.address" >"$work/session-bus.log" 2>&1 &
    pids+=($!)
    wait_for --while $! 30 "the session bus to start" test -s "$work/session-bus.address" ||
        fail "dbus-daemon did not start: $(cat "$work/session-bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/session-bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}
