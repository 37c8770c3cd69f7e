#!/usr/bin/env bash
# The real program under scarce address space (ulimit -v) and stack
# (ulimit -s): at every limit it either works or says why in one line and
# ends with status 1, never hangs or crashes.
# Usage: scarce_limits.sh PATH-TO-XQuorvel [--sanitized]
#   --sanitized  the program is built with AddressSanitizer, which maps
#                terabytes of shadow memory and cannot start under ulimit -v
set -euo pipefail
program=$(readlink -f "$1")
sanitized=${2:-}
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/x_server.sh source-path=SCRIPTDIR
source "$here/../support/x_server.sh"
start_x_session 1280x1024
start_window_manager

# Runs the program under the ulimit settings given (bash's syntax), with
# the arguments after --; sets status and err. A refusal ends at once: 30 s
# is a hang.
refused() {
    local limits=$1
    shift
    status=0
    (ulimit -c 0 && eval "ulimit $limits" && exec timeout 30 "$program" "$@") \
        >"$work/out" 2>"$work/err" || status=$?
    err=$(cat "$work/err")
}
expect_refusal() {
    local name=$1 reason=$2
    check "$name: status" "$status" 1
    check "$name: lines said" "$(wc -l <"$work/err")" 1
    [[ $err == "XQuorvel: cannot start: $reason"* ]] || check "$name: the reason" "$err" "$reason..."
}
# The program under these limits shows its window, lists every result and
# opens the About box.
works() {
    local limits=$1
    (ulimit -c 0 && eval "ulimit $limits" && exec "$program") >"$work/out" 2>"$work/err" &
    local pid=$!
    pids+=("$pid")
    local window about
    if ! window=$(wait_for --while "$pid" 30 "the main window to appear" visible_window 'Quorvel Puzzle'); then
        check "ulimit $limits: the main window" "none: $(cat "$work/err")" shown
        kill "$pid" 2>/dev/null || true
        return
    fi
    xdotool mousemove --window "$window" 230 286 click 1 mousemove --window "$window" 367 22 click 1
    if about=$(wait_for --while "$pid" 30 "the About box to appear" visible_window About); then
        xdotool windowclose "$about" || true
    fi
    check "ulimit $limits: the About box" "${about:+opened}" opened
    xdotool windowclose "$window"
    local status
    ended_within 20 "$pid" || status="still running"
    check "ulimit $limits: status" "$status" 0
}

if [[ $sanitized == --sanitized ]]; then
    echo "skipped: ulimit -v, since AddressSanitizer reserves terabytes of address space for its shadow memory before the program runs"
else
    # Across the edge the libraries and Qt's threads meet, in steps.
    for kib in 80000 84000 88000 92000 96000 100000 655359; do
        refused "-v $kib"
        expect_refusal "ulimit -v $kib" "only $kib KiB of address space may be mapped (ulimit -v), and it needs 655360 KiB"
    done
    works "-v 655360"
fi

for kib in 32 64 80 511; do
    refused "-s $kib"
    expect_refusal "ulimit -s $kib" "the stack may grow to only $kib KiB (ulimit -s), and it needs 512 KiB"
done
refused "-s 32" --version
expect_refusal "ulimit -s 32, --version" "the stack may grow to only 32 KiB"
# A soft limit with room under the hard one is raised, as for open files.
works "-Ss 64"
works "-s 512"

finish "under every limit the program worked or said why in one line"
