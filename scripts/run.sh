#!/usr/bin/env bash
# Installs what is missing, builds the program in release mode and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset app >/dev/null || { echo "run: configuring the build failed (see above)" >&2; exit 1; }
cmake --build --preset app || { echo "run: the build failed (see above)" >&2; exit 1; }
exec build/app/ui/XQuorvel
