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
failed=0
# Every check is made and reported; the test fails at the end.
fail() { echo "FAIL: $*"; failed=1; }

# Runs the program with no display of any kind; sets status, out and err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@" \
        >"$work/out" 2>"$work/err"
    status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

run --version
[[ $status -eq 0 && $out == "XQuorvel $version" && -z $err ]] ||
    fail "--version: status $status, printed '$out' '$err'"
run --help
[[ $status -eq 0 && $out == "Usage: XQuorvel"* && $out == *--version* && -z $err ]] ||
    fail "--help: status $status, printed '$out' '$err'"

for arguments in "--frobnicate|frobnicate" "-x|'x'" "stray.txt|stray.txt" "-platform=xcb|-platform VALUE"; do
    IFS='|' read -r argument named <<<"$arguments"
    run "$argument"
    [[ $status -eq 2 && -z $out && $err == "XQuorvel: "*"$named"* ]] ||
        fail "$argument: status $status, printed '$out' '$err'"
done

# Qt's own options get to Qt: it names a plugin it cannot find, and a style
# it does not have, and the program still starts.
run -platform nosuchplugin
[[ $status -eq 1 && $err == *nosuchplugin* && $err == *"XQuorvel: cannot start"* ]] ||
    fail "-platform nosuchplugin: status $status, printed '$err'"
env -u DISPLAY -u WAYLAND_DISPLAY timeout 2 "$program" -platform offscreen -style nosuchstyle -reverse \
    >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 124 ]] || fail "-platform offscreen -style nosuchstyle -reverse: ended with status $status: $(cat "$work/err")"
grep -q "invalid style override 'nosuchstyle'" "$work/err" || fail "-style did not reach Qt: $(cat "$work/err")"

# -display alone is enough to show the window on that display.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    start_x_server 1024x768
    display=$DISPLAY
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -display "$display" >"$work/shown.log" 2>&1 &
    pids+=($!)
    DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Quorvel Puzzle$' >/dev/null ||
        fail "-display $display: no window there: $(cat "$work/shown.log")"
else
    echo "note: Xvfb or xdotool missing, -display left unchecked"
fi

[[ $failed -eq 0 ]] || exit 1
echo "PASS: the command line"
