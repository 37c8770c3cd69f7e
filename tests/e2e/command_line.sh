#!/usr/bin/env bash
# The real program's command line: --help and --version with no display at all,
# refusals that name what is wrong, and Qt's own options reaching Qt.
# Usage: command_line.sh PATH-TO-XQuorvel VERSION
set -uo pipefail
program=$(readlink -f "$1")
version=$2
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
unset QT_QPA_PLATFORM

# Runs the program with no display of any kind; sets status, out and err.
run() {
    timeout 20 "$program" "$@" >"$work/out" 2>"$work/err"
    status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

# Every check is made and reported; the test fails at the end.
run --version
[[ $status -eq 0 && $out == "XQuorvel $version" && -z $err ]] ||
    record_failure "--version: status $status, printed '$out' '$err'"
run --help
[[ $status -eq 0 && $out == "Usage: XQuorvel"* && $out == *--version* && -z $err ]] ||
    record_failure "--help: status $status, printed '$out' '$err'"

# Help or a version that cannot be written is a failure, said on standard error.
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" --help >/dev/full 2>"$work/err"
status=$?
[[ $status -eq 1 && $(cat "$work/err") == "XQuorvel: could not write to standard output: No space left on device" ]] ||
    record_failure "--help >/dev/full: status $status, printed '$(cat "$work/err")'"
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" --version >&- 2>"$work/err"
status=$?
[[ $status -eq 1 && $(cat "$work/err") == "XQuorvel: could not write to standard output: Bad file descriptor" ]] ||
    record_failure "--version with standard output closed: status $status, printed '$(cat "$work/err")'"

for arguments in "--frobnicate|frobnicate" "-x|'x'" "stray.txt|stray.txt" "-platform=xcb|-platform VALUE"; do
    IFS='|' read -r argument named <<<"$arguments"
    run "$argument"
    [[ $status -eq 2 && -z $out && $err == "XQuorvel: "*"$named"* ]] ||
        record_failure "$argument: status $status, printed '$out' '$err'"
done

# Qt's own options get to Qt: it names a plugin it cannot find.
run -platform nosuchplugin
[[ $status -eq 1 && $err == *nosuchplugin* && $err == *"XQuorvel: cannot start"* ]] ||
    record_failure "-platform nosuchplugin: status $status, printed '$err'"
# A missing X server must not turn a failure so far into a skip.
! any_failure || exit 1

# -display alone is enough to show the window on that display, and a style
# Qt does not have is named, and the window shows all the same.
require_tools Xvfb xdotool
start_x_server 1024x768
start_session_bus
display=$DISPLAY
env -u DISPLAY "$program" -display "$display" -style nosuchstyle -reverse >"$work/shown.log" 2>&1 &
shown=$!
pids+=("$shown")
wait_for --while "$shown" 30 "the main window to appear on $display" visible_window 'Quorvel Puzzle' >/dev/null ||
    record_failure "-display $display: no window there: $(cat "$work/shown.log")"
grep -q "invalid style override 'nosuchstyle'" "$work/shown.log" ||
    record_failure "-style did not reach Qt: $(cat "$work/shown.log")"

finish "the command line"
