#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
cmake --preset ci >/dev/null || { echo "test: configuring the build failed (see above)" >&2; exit 1; }
cmake --build --preset ci || { echo "test: the build failed (see above)" >&2; exit 1; }
ctest --preset ci --parallel "$(nproc)"
