#!/usr/bin/env bash
# Starts the real program under the limits and settings users' machines can
# have: few file descriptors, unusable scale factors, no session bus, and
# another X client destroying its windows, a teardown that hangs. Each must end
# cleanly or run as usual.
# Usage: start_up_environment.sh PATH-TO-XQuorvel PATH-TO-hang_at_teardown.so
set -euo pipefail
program=$(readlink -f "$1")
hang_at_teardown=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
require_tools xdotool xwininfo xprop
start_x_session 1280x1024

# Waits for the program to end; sets its status, or "still running" (and
# then ends it).
end_of_run() {
    ended_within 10 "$program_pid" && return
    status="still running"
    end_processes "$program_pid"
    wait "$program_pid" 2>/dev/null || true
}

# What the test started and did not stop itself: the X server and the
# session bus are its own to keep.
left_running() {
    local pid
    for pid in $(marked_processes); do
        [[ " ${pids[*]} " == *" $pid "* ]] || echo "$pid"
    done
}

about_open() { visible_window About; }
about_closed() { ! about_open >/dev/null; }
# The list's context menu: a shown window of the program's own that the
# window manager does not frame, as a menu is.
menu_open() {
    local shown
    for shown in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
        xwininfo -id "$shown" | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}

# Without a session bus (and without XDG_RUNTIME_DIR, where libdbus would
# look for the user's) the program starts none: nothing is left running and
# nothing is written to its home. First, while no bus started by an earlier
# run could be registered on this X server.
home=$work/home-without-bus
mkdir -m 700 "$home"
start_program -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR HOME="$home"
xdotool mousemove --window "$window" 230 286 click 1
xdotool mousemove --window "$window" 367 22 click 1
about=$(wait_for --while "$program_pid" 10 "the About box to open" about_open) ||
    fail "the About box did not open without a session bus"
xdotool windowclose "$about"
xdotool windowclose "$window"
end_of_run
check "without a session bus: status" "$status" 0
check "without a session bus: files written to HOME" "$(find "$home" -mindepth 1 | wc -l)" 0
left=$(left_running)
check "without a session bus: processes left behind" "$(wc -w <<<"$left")" 0

# A runtime folder that cannot be used: missing (its parent there or not),
# another mode, not set. The program says so once and goes on without it,
# creating none, neither there nor in the temporary folder in its place.
mkdir -m 755 "$work/runtime-755"
# name | env's settings | the warning | the folder that must not appear
while IFS='|' read -r name settings warning missing; do
    read -r -a assignments <<<"$settings"
    rm -rf "$work/case-tmp"
    mkdir "$work/case-tmp"
    start_program "${assignments[@]}" TMPDIR="$work/case-tmp"
    xdotool mousemove --window "$window" 367 22 click 1
    about=$(wait_for --while "$program_pid" 10 "the About box to open" about_open) ||
        fail "the About box did not open, $name"
    xdotool windowclose "$about"
    xdotool windowclose "$window"
    end_of_run
    check "$name: status" "$status" 0
    check "$name: what it says" "$(cat "$work/err")" "XQuorvel: $warning"
    check "$name: folders created" "$( (find "$work/case-tmp" -mindepth 1; [[ -z $missing || ! -e $missing ]] || echo "$missing") | wc -l)" 0
done <<CASES
a missing runtime folder|XDG_RUNTIME_DIR=$work/runtime-missing|the runtime folder (XDG_RUNTIME_DIR=$work/runtime-missing) does not exist; going on without it|$work/runtime-missing
a runtime folder whose parent is missing|XDG_RUNTIME_DIR=$work/no-parent/runtime|the runtime folder (XDG_RUNTIME_DIR=$work/no-parent/runtime) does not exist; going on without it|$work/no-parent
a runtime folder of mode 0755|XDG_RUNTIME_DIR=$work/runtime-755|the runtime folder (XDG_RUNTIME_DIR=$work/runtime-755) has mode 0755, not 0700; going on without it|
no runtime folder set|-u XDG_RUNTIME_DIR|XDG_RUNTIME_DIR is not set; going on without a runtime folder|
CASES
check "the runtime folder of mode 0755: its mode afterwards" "$(stat -c %a "$work/runtime-755")" 755

# A soft limit of 8 open files, with room under the hard one: the program
# raises it and then works as usual, the list's menu and the About box included.
(
    # What fails in here leaves no program behind for the next case.
    trap 'end_processes "${program_pid:-}"' EXIT
    ulimit -Sn 8
    start_program
    xdotool mousemove --window "$window" 78 286 click 1 mousemove --window "$window" 380 100 click 3
    wait_for --while "$program_pid" 10 "the list's menu to open" menu_open ||
        fail "the list's menu did not open with a soft limit of 8 open files: $(cat "$work/err")"
    xdotool key Escape
    xdotool mousemove --window "$window" 367 22 click 1
    about=$(wait_for --while "$program_pid" 10 "the About box to open" about_open) ||
        fail "the About box did not open with a soft limit of 8 open files: $(cat "$work/err")"
    xdotool windowclose "$about"
    xdotool windowclose "$window"
    end_of_run
    check "a soft limit of 8 open files is raised" "$status" 0
    ! any_failure
) || failures=$((failures + 1))

# A hard limit too low to work with: one line, status 1, no window.
(
    ulimit -n 16
    refused=0
    "$program" >"$work/out" 2>"$work/err" || refused=$?
    check "a hard limit of 16 open files: status" "$refused" 1
    check "a hard limit of 16 open files: one line" "$(wc -l <"$work/err")" 1
    grep -q '^XQuorvel: cannot start: only 16 files may be open at once' "$work/err" ||
        check "a hard limit of 16 open files: the reason" "$(cat "$work/err")" "only 16 files ..."
    ! any_failure
) || failures=$((failures + 1))

# Scale factors the windows cannot be shown at are ignored with one warning.
for factor in 0 nan inf 1e9 1e-9 -3 two; do
    start_program QT_SCALE_FACTOR="$factor"
    check "QT_SCALE_FACTOR=$factor: window size" "$(window_size "$window")" 453x325
    check "QT_SCALE_FACTOR=$factor: warning" "$(grep -c "^XQuorvel: ignoring QT_SCALE_FACTOR=$factor:" "$work/err")" 1
    xdotool windowclose "$window"
    end_of_run
    check "QT_SCALE_FACTOR=$factor: status" "$status" 0
done

# Another client destroying the main window ends the program, as closing it does.
start_program
xdotool windowclose "$window"
end_of_run
check "main window destroyed by another client" "$status" 0

# Destroying the About box while it is open ends its modal state: the main
# window answers again and the box opens again.
start_program
xdotool mousemove --window "$window" 367 22 click 1
about=$(wait_for --while "$program_pid" 10 "the About box to open" about_open) || fail "the About box did not open"
xdotool windowclose "$about"
wait_for 10 "the destroyed About box to go" about_closed || fail "the destroyed About box is still shown"
xdotool mousemove --window "$window" 367 22 click 1
reopened=closed
wait_for --while "$program_pid" 10 "the About box to open again" about_open >/dev/null && reopened=open
check "About box destroyed by another client, then opened again" "$reopened" open
xdotool windowclose "$window"
end_of_run
check "About box destroyed by another client: status" "$status" 0

# A teardown that never ends once the event loop is done: the program still
# ends, with the loop's status, 3 s later. AddressSanitizer wants to be the
# first library loaded; the preloaded one does not allocate.
start_program LD_PRELOAD="$hang_at_teardown" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
xdotool windowclose "$window"
end_of_run
check "a teardown that hangs: status" "$status" 0

finish "the program started and ended as it should under every limit and setting"
