#!/usr/bin/env bash
# The end-to-end session of the real program under valgrind's memcheck: no
# invalid reads or writes, no definite leaks.
# Usage: valgrind_session.sh PATH-TO-XQuorvel
set -uo pipefail
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/common.sh source-path=SCRIPTDIR
source "$here/../support/common.sh"
require_tools valgrind
log=$work/valgrind.log

# With debug information, frames in the program's sources then read "ui/...".
# Under valgrind the program starts and answers many times slower.
QUORVEL_E2E_PATIENCE=10 QUORVEL_E2E_WRAPPER="valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite --num-callers=40 --fullpath-after=$(dirname "$(dirname "$here")")/ --log-file=$log.%p" \
    "$here/desktop_session.sh" "$program"
status=$?
# The session skips for the same reasons as this test: a tool is missing.
[[ $status -ne 77 ]] || exit 77
# The program's own log; helpers it may start log beside it.
cat "$log".* >"$log" 2>/dev/null
rm -f "$log".*
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable' "$log" | sed 's/^==[0-9]*== */valgrind: /'
[[ $status -eq 0 ]] || fail "the session under valgrind failed"
if grep -q -E 'Invalid (read|write|free)|Mismatched free|Source and destination overlap' "$log"; then
    grep -A 25 -E 'Invalid (read|write|free)|Mismatched free' "$log" | head -60
    fail "valgrind saw invalid memory accesses"
fi
# A leak is the program's when its own code allocated the block; one a
# library allocated for itself (Qt's D-Bus thread, GLib) is the library's to
# fix, even when the program's code led there (valgrind_leak_filter.sh
# checks the filter on recorded cases).
own_leaks=$(awk -v program="$program" -f "$here/own_leaks.awk" "$log")
if [[ -n $own_leaks ]]; then
    printf '%s\n' "$own_leaks" | head -80
    fail "valgrind found definite leaks in the program's code"
fi
echo "PASS: no invalid accesses and no definite leaks under valgrind"
