#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
# Usage: scripts/test.sh [--sanitize]
#   --sanitize  the same suite built with AddressSanitizer, UndefinedBehaviorSanitizer
#               and LeakSanitizer (build/asan/)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=die.sh source-path=SCRIPTDIR
source scripts/die.sh

preset=ci
case "${1:-}" in
    "") ;;
    --sanitize) preset=asan ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac

scripts/install-deps.sh --test
cmake --preset "$preset" >/dev/null || die "configuring the build failed (see above)"
cmake --build --preset "$preset" || die "the build failed (see above)"
# Each test works in a folder of its own and removes it; anything a test,
# or a tool it runs, leaves in TMPDIR shows up here, and fails the run.
leftovers=$(mktemp -d /tmp/quorvel-tests.XXXXXX)
status=0
TMPDIR=$leftovers ctest --preset "$preset" --parallel "$(nproc)" || status=$?
left=$(find "$leftovers" -mindepth 1 -maxdepth 1)
rm -rf "$leftovers"
[[ -z $left ]] || die "the tests left these behind in TMPDIR: ${left//$leftovers\//}"
exit "$status"
