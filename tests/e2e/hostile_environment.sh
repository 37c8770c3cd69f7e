#!/usr/bin/env bash
# Runs the window tests under the environments users' machines actually have:
# the hostile locales of tests/hostile_locales.cmake (the engine's tests run
# under the same list as tests of their own), missing fonts, 2x scaling. Each
# must pass without crashing, hanging or printing a stack trace.
# Usage: hostile_environment.sh BUILD-DIR
set -uo pipefail
build=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/common.sh source-path=SCRIPTDIR
source "$here/../support/common.sh"
require_tools fc-list

window=("$build/tests/ui/tst_main_window" listingButtons clicksReplaceTheList everythingFitsAtTheFontsInUse)
about=("$build/tests/ui/tst_about_box")

# run NAME ENV-ASSIGNMENTS... -- COMMAND...
run() {
    local name=$1
    shift
    local settings=()
    while [[ $1 != -- ]]; do settings+=("$1"); shift; done
    shift
    timeout 120 env "${settings[@]}" QT_QPA_PLATFORM=offscreen "$@" >"$work/out" 2>&1
    local status=$?
    if [[ $status -ne 0 ]] || grep -q -E 'Stack trace|Received signal|Sanitizer|terminate called' "$work/out"; then
        record_failure "$name ($(basename "$1"), status $status)"
        tail -n 30 "$work/out"
    else
        echo "ok: $name ($(basename "$1"))"
    fi
}

# One entry a line: a name, the collation the engine must use (which the
# window tests do not check), and the settings, on top of an environment
# without LC_ALL, LC_COLLATE and LANG.
while IFS='|' read -r name _ settings; do
    read -r -a assignments <<<"$settings"
    run "locale $name" -u LC_ALL -u LC_COLLATE -u LANG "${assignments[@]}" -- "${window[@]}"
done <"$build/tests/hostile-locales.txt"

# Without Liberation Sans the layout falls back on DejaVu and must still fit.
dejavu=$(fc-list --format '%{file}\n' 'DejaVu Sans' | head -n 1)
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$(dirname "$dejavu")</dir>
  <cachedir>$work/fontconfig-cache</cachedir>
</fontconfig>
CONF
run "no Liberation fonts" FONTCONFIG_FILE="$work/fonts.conf" -- "${window[@]}"
run "no Liberation fonts" FONTCONFIG_FILE="$work/fonts.conf" -- "${about[@]}"

run "scale factor 2" QT_SCALE_FACTOR=2 -- "${window[@]}"
run "scale factor 2" QT_SCALE_FACTOR=2 -- "${about[@]}"
finish "the window tests under every hostile locale, without Liberation fonts and at 2x"
