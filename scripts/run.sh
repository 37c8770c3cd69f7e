#!/usr/bin/env bash
# Installs what is missing, builds the program in release mode and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=die.sh source-path=SCRIPTDIR
source scripts/die.sh

scripts/install-deps.sh
cmake --preset app >/dev/null || die "configuring the build failed (see above)"
cmake --build --preset app || die "the build failed (see above)"
exec build/app/ui/XQuorvel
