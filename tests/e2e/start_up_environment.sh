#!/usr/bin/env bash
# Starts the real program under the limits and settings users' machines can
# have: few file descriptors, unusable scale factors, no session bus, and
# another X client destroying its windows. Each must end cleanly or run as usual.
# Usage: start_up_environment.sh PATH-TO-XQuorvel
set -euo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
require_tools Xvfb xdotool xwininfo
start_x_session 1280x1024
failed=0

# Starts the program with the given environment changes (env's syntax) and
# waits for its main window; sets program_pid and window.
start() {
    env "$@" "$program" >"$work/out" 2>"$work/err" &
    program_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quorvel Puzzle$' | head -n 1) ||
        fail "the main window did not appear ($*): $(cat "$work/err")"
}

# Waits up to five seconds for the program to end; sets its status, or
# "still running" (and then ends it).
end_of_run() {
    local _
    for _ in $(seq 50); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    status="still running"
    if kill -0 "$program_pid" 2>/dev/null; then
        kill "$program_pid"
        wait "$program_pid" 2>/dev/null || true
        return
    fi
    status=0
    wait "$program_pid" || status=$?
}

check() {
    if [[ $2 == "$3" ]]; then
        echo "ok: $1"
    else
        echo "FAIL: $1: got '$2', expected '$3'; it printed: $(cat "$work/err")"
        failed=1
    fi
}

# Every process started from here carries this, so that anything left
# running can be found (and is ended at the end).
export QUORVEL_E2E_MARKER=$$-$RANDOM
left_running() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        if tr '\0' '\n' 2>/dev/null <"$environ" | grep -q -x -F "QUORVEL_E2E_MARKER=$QUORVEL_E2E_MARKER"; then
            echo "${environ//[^0-9]/}"
        fi
    done
}
# shellcheck disable=SC2317  # run by the trap below
end_everything() {
    local pid
    for pid in $(left_running); do kill "$pid" 2>/dev/null || true; done
    cleanup
}
trap end_everything EXIT

size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
about_open() { xdotool search --onlyvisible --name '^About$' 2>/dev/null | head -n 1; }

# Without a session bus (and without XDG_RUNTIME_DIR, where libdbus would
# look for the user's) the program starts none: nothing is left running and
# nothing is written to its home. First, while no bus started by an earlier
# run could be registered on this X server.
home=$work/home
mkdir -m 700 "$home"
start -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR HOME="$home"
xdotool mousemove --window "$window" 230 286 click 1
xdotool mousemove --window "$window" 367 22 click 1
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About$' | head -n 1) ||
    fail "the About box did not open without a session bus"
xdotool windowclose "$about"
xdotool windowclose "$window"
end_of_run
check "without a session bus: status" "$status" 0
check "without a session bus: files written to HOME" "$(find "$home" -mindepth 1 | wc -l)" 0
left=$(left_running)
check "without a session bus: processes left behind" "$(wc -w <<<"$left")" 0

# A soft limit of 8 open files, with room under the hard one: the program
# raises it and then works as usual, the list's menu and the About box included.
(
    ulimit -Sn 8
    start
    xdotool mousemove --window "$window" 78 286 click 1 mousemove --window "$window" 380 100 click 3
    sleep 0.3
    xdotool key Escape
    xdotool mousemove --window "$window" 367 22 click 1
    about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About$' | head -n 1) ||
        fail "the About box did not open with a soft limit of 8 open files: $(cat "$work/err")"
    xdotool windowclose "$about"
    xdotool windowclose "$window"
    end_of_run
    check "a soft limit of 8 open files is raised" "$status" 0
) || failed=1

# A hard limit too low to work with: one line, status 1, no window.
(
    ulimit -n 16
    refused=0
    "$program" >"$work/out" 2>"$work/err" || refused=$?
    check "a hard limit of 16 open files: status" "$refused" 1
    check "a hard limit of 16 open files: one line" "$(wc -l <"$work/err")" 1
    grep -q '^XQuorvel: cannot start: only 16 files may be open at once' "$work/err" ||
        check "a hard limit of 16 open files: the reason" "$(cat "$work/err")" "only 16 files ..."
) || failed=1

# Scale factors the windows cannot be shown at are ignored with one warning.
for factor in 0 nan inf 1e9 1e-9 -3 two; do
    start QT_SCALE_FACTOR="$factor"
    check "QT_SCALE_FACTOR=$factor: window size" "$(size_of "$window")" 453x325
    check "QT_SCALE_FACTOR=$factor: warning" "$(grep -c "^XQuorvel: ignoring QT_SCALE_FACTOR=$factor:" "$work/err")" 1
    xdotool windowclose "$window"
    end_of_run
    check "QT_SCALE_FACTOR=$factor: status" "$status" 0
done

# Another client destroying the main window ends the program, as closing it does.
start
xdotool windowclose "$window"
end_of_run
check "main window destroyed by another client" "$status" 0

# Destroying the About box while it is open ends its modal state: the main
# window answers again and the box opens again.
start
xdotool mousemove --window "$window" 367 22 click 1
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About$' | head -n 1) ||
    fail "the About box did not open"
xdotool windowclose "$about"
for _ in $(seq 50); do [[ -z $(about_open) ]] && break; sleep 0.1; done
xdotool mousemove --window "$window" 367 22 click 1
for _ in $(seq 50); do [[ -n $(about_open) ]] && break; sleep 0.1; done
check "About box destroyed by another client, then opened again" "$([[ -n $(about_open) ]] && echo open)" open
xdotool windowclose "$window"
end_of_run
check "About box destroyed by another client: status" "$status" 0

exit $failed
