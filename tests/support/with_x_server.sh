#!/usr/bin/env bash
# Runs a command with DISPLAY naming an Xvfb server of its own, stopped afterwards.
# Usage: with_x_server.sh COMMAND [ARGS...]
# For tests on the offscreen platform under a GTK desktop theme: Qt's GTK theme
# plugin starts GTK, and GTK needs a display even when Qt draws off screen.
set -euo pipefail

work=$(mktemp -d)
xvfb=
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display number of the server's own choosing, so parallel runs never clash.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
if [[ ! -s "$work/display" ]]; then
    echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    exit 1
fi
DISPLAY=":$(cat "$work/display")"
export DISPLAY
# GTK keeps per-user state here; a private one keeps parallel runs apart.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
"$@"
