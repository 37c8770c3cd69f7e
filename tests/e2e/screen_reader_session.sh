#!/usr/bin/env bash
# Runs the program on a private desktop with the accessibility bus and checks what a screen-reader user meets.
# Usage: screen_reader_session.sh tree|extents|orca|orca-wayland PATH-TO-XQuorvel
#   tree     reads the accessible tree over AT-SPI (accessible_tree.py)
#   extents  checks the places given over AT-SPI against the screen's (accessible_extents.py)
#   orca     drives the program by keyboard alone under Orca and checks what Orca says
#   orca-wayland
#            the same with the program on GNOME's compositor, mutter, on Wayland, nested in
#            the X server
# Everything runs on its own session bus, X server, speech server and home
# folder, so it meets no other desktop, screen reader or settings on the machine.
# With QUORVEL_E2E_KEEP=DIR the logs are copied to DIR.
set -euo pipefail
mode=${1:-}
[[ $mode =~ ^(tree|extents|orca|orca-wayland)$ ]] ||
    { echo "usage: $0 tree|extents|orca|orca-wayland PATH-TO-XQuorvel" >&2; exit 2; }
program=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
# shellcheck source=../support/nested_compositor.sh source-path=SCRIPTDIR
source "$here/../support/nested_compositor.sh"
# Orca and python3-pyatspi are Debian's, for Debian's interpreter.
python=/usr/bin/python3
require_tools dbus-daemon /usr/libexec/at-spi-bus-launcher Xvfb openbox xdotool xprop xwininfo
if [[ $mode != orca* ]]; then
    require_tools pyatspi
else
    require_tools orca speech-dispatcher /usr/lib/speech-dispatcher-modules/sd_espeak-ng
fi
[[ $mode != orca-wayland ]] || require_tools mutter
unset QT_QPA_PLATFORM SPEECHD_ADDRESS

# The session bus comes after the display and the home folder: the
# accessibility bus it starts for the program and the reader takes them
# from its environment.
start_x_server 1280x1024
start_session_bus
# A nested compositor's output is the X screen's top-left corner, which a
# window manager of the X server would frame and move.
if [[ $mode == orca-wayland ]]; then
    start_compositor mutter
else
    start_window_manager
fi

key() { xdotool key "$1"; }
close_key=alt+F4
if [[ $mode == orca-wayland ]]; then
    # Keys reach the nested compositor while the pointer is over its output.
    key() { press "$1"; }
    close_key=ctrl+q
fi
# Closed as a user would, through the window manager (on Wayland with
# Ctrl+Q); it must end cleanly.
close_program() {
    key "$close_key"
    ended_within 10 "$program_pid" || fail "the program did not end when its window was closed"
    [[ $status -eq 0 ]] || fail "the program ended with status $status: $(cat "$work/err")"
}

if [[ $mode == tree || $mode == extents ]]; then
    start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    "$python" "$here/accessible_$mode.py"
    close_program
    exit 0
fi

# A speech server of our own: espeak-ng through libao's null output, so
# nothing needs a sound card and the machine stays silent.
echo default_driver=null >"$HOME/.libao"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LogDir "$work"
CONF
speech-dispatcher --run-single --timeout 0 >"$work/speech-dispatcher.out" 2>&1 &
pids+=($!)
wait_for --while $! 30 "speech-dispatcher to start" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
    fail "speech-dispatcher did not start: $(cat "$work/speech-dispatcher.out")"

log=$work/orca.log
"$python" "$here/orca_launcher.py" "$log" >"$work/orca.out" 2>&1 &
orca_pid=$!
# Orca takes seconds over a clean shutdown, and its settings are thrown away.
kill_at_exit+=("$orca_pid")

# What Orca has said so far, one utterance a line.
spoken() {
    sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)' *{[^{}]*}$/\1/p" "$log" 2>/dev/null
}
# The number of utterances up to the first after the first $1 that contains $2.
said_after() {
    local found
    found=$(spoken | tail -n +$(($1 + 1)) | grep -n -F -m 1 -- "$2") || return 1
    echo $(($1 + ${found%%:*}))
}
heard=0
# Waits until Orca says something containing $1, after what was heard before.
hear() {
    heard=$(wait_for --while "$orca_pid" 30 "Orca to say \"$1\"" said_after "$heard" "$1") ||
        fail "Orca did not say \"$1\"; after what was expected before it said: $(spoken | tail -n +$((heard + 1)) | paste -s -d '|'); $(tail -n 5 "$work/orca.out")"
}

orca_on() { grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" 2>/dev/null; }
wait_for --while "$orca_pid" 60 "Orca to start" orca_on ||
    fail "Orca is installed but did not start: $(tail -n 20 "$work/orca.out")"

if [[ $mode == orca-wayland ]]; then
    env -u DISPLAY WAYLAND_DISPLAY="$wayland_socket" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "$program" >"$work/out" 2>"$work/err" &
    program_pid=$!
    pids+=("$program_pid")
else
    start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi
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
