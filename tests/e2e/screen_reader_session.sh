#!/usr/bin/env bash
# Runs the program on a private desktop with the accessibility bus and checks what a screen-reader user meets.
# Usage: screen_reader_session.sh tree|extents|orca PATH-TO-XQuorvel
#   tree     reads the accessible tree over AT-SPI (accessible_tree.py)
#   extents  checks the places given over AT-SPI against the screen's (accessible_extents.py)
#   orca  drives the program by keyboard alone under Orca and checks what Orca says
# Everything runs on its own session bus, X server, speech server and home
# folder, so it meets no other desktop, screen reader or settings on the machine.
# With QUORVEL_E2E_KEEP=DIR the logs are copied to DIR.
set -euo pipefail
mode=${1:-}
[[ $mode == tree || $mode == extents || $mode == orca ]] ||
    { echo "usage: $0 tree|extents|orca PATH-TO-XQuorvel" >&2; exit 2; }
program=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
# Orca and python3-pyatspi are Debian's, for Debian's interpreter.
python=/usr/bin/python3
skip=77

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [[ $mode == orca ]] && ! command -v orca >/dev/null; then
    echo "SKIP: Orca is not installed (scripts/install-deps.sh --test installs it)"
    exit $skip
fi
if [[ $mode != orca ]] && ! "$python" -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: python3-pyatspi is not installed (scripts/install-deps.sh --test installs it)"
    exit $skip
fi
for tool in dbus-run-session dbus-update-activation-environment Xvfb openbox xdotool xprop xwininfo "$python"; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing, so the screen-reader test cannot run (scripts/install-deps.sh --test installs it)"
done

# A session bus of our own, on which the accessibility bus is started for us.
if [[ ${QUORVEL_PRIVATE_SESSION:-} != yes ]]; then
    exec env QUORVEL_PRIVATE_SESSION=yes dbus-run-session -- "$0" "$@"
fi
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"

alive() {
    local pid
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && return 0; done
    return 1
}
cleanup() {
    local status=$? pid
    # Orca takes seconds over a clean shutdown, and its settings are thrown
    # away: it is stopped at once. The others get a moment.
    if [[ -n ${orca_pid:-} ]]; then kill -KILL "$orca_pid" 2>/dev/null || true; fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for _ in $(seq 20); do alive || break; sleep 0.1; done
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [[ -n ${QUORVEL_E2E_KEEP:-} ]] && cp -r "$work" "$QUORVEL_E2E_KEEP"
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# Settings, caches and sockets stay in the work folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_STATE_HOME=$work/home/.local/state XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SPEECHD_ADDRESS

start_x_server 1280x1024
# The services the bus starts (the accessibility bus, dconf) get the same
# display, home and runtime folder. Without them the accessibility bus would
# listen on ~/.cache/at-spi/bus, where parallel runs would take it over.
dbus-update-activation-environment DISPLAY HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME \
    XDG_STATE_HOME XDG_RUNTIME_DIR ||
    fail "the session bus did not take the test's environment"
start_window_manager

start_program() {
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    timeout 20 xdotool search --sync --onlyvisible --name '^Quorvel Puzzle$' >/dev/null ||
        fail "the main window did not appear: $(cat "$work/program.log")"
}

# Closed as a user would, through the window manager; it must end cleanly.
close_program() {
    xdotool key alt+F4
    for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$program_pid" 2>/dev/null && fail "the program did not end when its window was closed"
    local status=0
    wait "$program_pid" || status=$?
    [[ $status -eq 0 ]] || fail "the program ended with status $status: $(cat "$work/program.log")"
}

if [[ $mode == tree || $mode == extents ]]; then
    start_program
    "$python" "$here/accessible_$mode.py"
    close_program
    exit 0
fi

# A speech server of our own: espeak-ng through libao's null output, so
# nothing needs a sound card and the machine stays silent.
[[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ]] ||
    fail "Orca is installed but its voice is not: speech-dispatcher-espeak-ng is missing (scripts/install-deps.sh --test installs it)"
command -v speech-dispatcher >/dev/null ||
    fail "Orca is installed but speech-dispatcher is not (scripts/install-deps.sh --test installs it)"
echo default_driver=null >"$HOME/.libao"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LogDir "$work"
EOF
speech-dispatcher --run-single --timeout 0 >"$work/speech-dispatcher.out" 2>&1 &
pids+=($!)
socket=$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
for _ in $(seq 100); do [[ -S $socket ]] && break; sleep 0.1; done
[[ -S $socket ]] || fail "speech-dispatcher did not start: $(cat "$work/speech-dispatcher.out")"

log=$work/orca.log
"$python" "$here/orca_launcher.py" "$log" >"$work/orca.out" 2>&1 &
orca_pid=$!
pids+=("$orca_pid")

# What Orca has said so far, one utterance a line.
spoken() {
    sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)' *{[^{}]*}$/\1/p" "$log" 2>/dev/null
}
heard=0
# Waits until Orca says something containing $1, after what was heard before.
hear() {
    local expected=$1 found
    for _ in $(seq 300); do
        if found=$(spoken | tail -n +$((heard + 1)) | grep -n -F -m 1 -- "$expected"); then
            heard=$((heard + ${found%%:*}))
            return 0
        fi
        kill -0 "$orca_pid" 2>/dev/null ||
            fail "Orca stopped: $(tail -n 5 "$work/orca.out")"
        sleep 0.1
    done
    fail "Orca did not say \"$expected\"; after what was expected before it said: $(spoken | tail -n +$((heard + 1)) | paste -s -d '|')"
}
key() { xdotool key "$1"; }

for _ in $(seq 600); do
    grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" 2>/dev/null && break
    kill -0 "$orca_pid" 2>/dev/null || fail "Orca is installed but could not start: $(tail -n 20 "$work/orca.out")"
    sleep 0.1
done
grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" ||
    fail "Orca is installed but did not start within 60 s: $(tail -n 20 "$work/orca.out")"

start_program
# The title on start; the focus is in the result list.
hear "Quorvel Puzzle frame"
hear "Results"
key Tab
hear "Puzzle statement text"
key Tab
hear "Show results 0 thorugh 9 push button"
key Tab
hear "Show all results push button"
# The count after a listing press, the focus staying on the button.
key space
hear "48 results"
key Tab
hear "About push button"
key Tab
hear "List with 48 items"
# The first line after entering the list and pressing Down, then the others.
key Down
hear "   0 = 9 / 3 - 2 - 1 "
key Down
hear "   1 = 9 / 3 - 2 * 1 "
key End
hear "  55 = 9 * 3 * 2 + 1 "
# The About box: its name, then the product name and version.
key shift+Tab
hear "About push button"
key space
hear "About dialog Quorvel Puzzle. Version 1.1. Copyright"
hear "OK push button"
key Escape
hear "About push button"

# Each control was announced once, with its role, when the focus reached it.
for announced in "Puzzle statement text." "Show results 0 thorugh 9 push button." "Show all results push button."; do
    times=$(spoken | grep -c -x -F -- "$announced" || true)
    [[ $times -eq 1 ]] || fail "Orca said \"$announced\" $times times"
done
# And it went to the voice, not only to the log.
grep -q "SPEECH DISPATCHER: Speaking" "$log" || fail "Orca did not speak through speech-dispatcher"
close_program
echo "PASS: Orca said the title, the count, the lines from the first and the About box's name and version"
