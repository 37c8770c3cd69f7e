#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
# Usage: scripts/test.sh [--sanitize]
#   --sanitize  the same suite built with AddressSanitizer, UndefinedBehaviorSanitizer
#               and LeakSanitizer (build/asan/)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=ci
case "${1:-}" in
    "") ;;
    --sanitize) preset=asan ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac

scripts/install-deps.sh --test
cmake --preset "$preset" >/dev/null || { echo "test: configuring the build failed (see above)" >&2; exit 1; }
cmake --build --preset "$preset" || { echo "test: the build failed (see above)" >&2; exit 1; }
ctest --preset "$preset" --parallel "$(nproc)"
