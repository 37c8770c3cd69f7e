#!/usr/bin/env bash
# Without a usable display the program says so in one line and exits with status 1.
# Usage: without_display.sh PATH-TO-XQuorvel
set -uo pipefail
program=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

expect_clean_failure() {
    local what=$1 pattern=$2
    shift 2
    (cd "$work" && ulimit -c unlimited && "$@" "$program" >"$work/out" 2>"$work/err")
    local status=$?
    if [[ $status -ne 1 ]]; then
        echo "FAIL: $what: exit status $status, not 1"; failed=1
    elif ! grep -q -E "$pattern" "$work/err"; then
        echo "FAIL: $what: no clear message; it printed: $(cat "$work/err")"; failed=1
    elif compgen -G "$work/core*" >/dev/null; then
        echo "FAIL: $what: left a core dump"; failed=1
    else
        echo "ok: $what: $(tail -n 1 "$work/err")"
    fi
}

expect_clean_failure "no display at all" "^XQuorvel: needs a graphical display" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
[[ $(wc -l <"$work/err") -eq 1 ]] || { echo "FAIL: more than one line without a display"; failed=1; }
expect_clean_failure "a display nobody serves" "^XQuorvel: cannot start" \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711
exit $failed
