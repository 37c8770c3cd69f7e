#!/usr/bin/env bash
# Without a usable display the program says so in one line and exits with status 1.
# Usage: without_display.sh PATH-TO-XQuorvel
set -uo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/common.sh source-path=SCRIPTDIR
source "$here/../support/common.sh"

expect_clean_failure() {
    local what=$1 pattern=$2
    shift 2
    (cd "$work" && ulimit -c unlimited && "$@" "${started:-$program}" >"$work/out" 2>"$work/err")
    local status=$?
    if [[ $status -ne 1 ]]; then
        record_failure "$what: exit status $status, not 1"
    elif ! grep -q -E "$pattern" "$work/err"; then
        record_failure "$what: no clear message; it printed: $(cat "$work/err")"
    elif compgen -G "$work/core*" >/dev/null; then
        record_failure "$what: left a core dump"
    elif [[ $(wc -l <"$work/err") -ne 1 ]]; then
        record_failure "$what: more than one line: $(cat "$work/err")"
    else
        echo "ok: $what: $(tail -n 1 "$work/err")"
    fi
}

expect_clean_failure "no display at all" "^XQuorvel: needs a graphical display" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
expect_clean_failure "a display nobody serves" "^XQuorvel: cannot start: could not connect to display :4711$" \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711

# A Wayland session on a machine without Qt's Wayland plugin: a copy of the
# program whose qt.conf offers it the X11 plugin alone.
mkdir -p "$work/no-wayland/plugins/platforms"
cp "$program" "$work/no-wayland/"
ln -s "$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)/platforms/libqxcb.so" \
    "$work/no-wayland/plugins/platforms/"
printf '[Paths]\nPlugins=%s\n' "$work/no-wayland/plugins" >"$work/no-wayland/qt.conf"
missing="^XQuorvel: cannot start: the Wayland platform plugin is missing \(install the package qt6-wayland\)$"
started=$work/no-wayland/XQuorvel
expect_clean_failure "a Wayland session without the Wayland plugin" "$missing" \
    env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-quorvel-none
expect_clean_failure "the Wayland platform asked for, without its plugin" "$missing" \
    env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-quorvel-none
finish "without a usable display, one line and status 1 each time"
