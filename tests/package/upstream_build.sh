#!/usr/bin/env bash
# The upstream build as a packager configures it: with BUILD_TESTING=OFF it
# neither needs nor looks for the tests' libraries (GoogleTest, Qt Test) or
# the benchmarks' (off unless asked for); and the builder's own flags are
# used as they are: no hardening flag of the project's replaces one of the
# builder's, and its prefix map stays the only one.
# Usage: upstream_build.sh SOURCE-DIR [CMAKE-GENERATOR]   (Ninja by default)
set -euo pipefail
source=$(readlink -f "$1")
generator=${2:-Ninja}
# shellcheck source=../support/tools.sh source-path=SCRIPTDIR
source "$(dirname "$(readlink -f "$0")")/../support/tools.sh"
# The generator's build tool, which configuring looks for.
builder="make"
[[ $generator == Ninja* ]] && builder=ninja
require_tools cmake "$builder" python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# As if the packages that hold them were not installed.
without_test_libraries=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
# Usage: configure FOLDER CMAKE-OPTIONS...: configures a build of its own;
# the log is FOLDER.log.
configure() {
    local folder=$work/$1
    shift
    cmake -S "$source" -B "$folder" -G "$generator" -DCMAKE_BUILD_TYPE=None "$@" >"$folder.log" 2>&1
}

# Proof that the switch is what keeps them out: with the tests on, the same
# configuration fails.
if configure with-tests -DBUILD_TESTING=ON "${without_test_libraries[@]}"; then
    fail "configuring with the tests on succeeded without GoogleTest and Qt Test, so this test proves nothing"
fi
# A builder's flags, each stronger than, or different from, the project's own.
builder_cflags="-O2 -ffile-prefix-map=$source=. -fstack-protector-all -fstack-clash-protection -fcf-protection=full -D_FORTIFY_SOURCE=3"
CXXFLAGS=$builder_cflags LDFLAGS="-Wl,-z,relro -Wl,-z,now" configure without-tests -DBUILD_TESTING=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${without_test_libraries[@]}" ||
    fail "configuring with BUILD_TESTING=OFF needs a test library: $(tail -n 20 "$work/without-tests.log")"
if grep -r -l -E 'tst_|puzzle_tests|puzzle_bench|replay_jpeg' "$work/without-tests" --include='*.ninja' \
    --include=Makefile | head -n 3 | grep .; then
    fail "with BUILD_TESTING=OFF, tests or benchmarks are still built (named in the files above)"
fi

# The compile commands of the program's units: the builder's flags, and none
# of the project's of the same kinds after them.
python3 - "$work/without-tests/compile_commands.json" "$source" <<'EOF' >"$work/flags" || fail "no compile commands"
import json, sys
source = sys.argv[2]
for unit in json.load(open(sys.argv[1])):
    if unit["file"].startswith(source + "/ui/"):
        print(unit["command"])
EOF
[[ -s $work/flags ]] || fail "no compile command for the program's units"
for flag in -fstack-protector-strong -D_FORTIFY_SOURCE=2 "-fcf-protection " "-ffile-prefix-map=$source/="; do
    if grep -F -e "$flag" "$work/flags" | head -n 1 | grep .; then
        fail "the project's $flag is added to the builder's flags"
    fi
done
grep -q -F -e "$builder_cflags" "$work/flags" || fail "the builder's flags are not used as they are: $(head -n 1 "$work/flags")"
# The program's link: the builder's relro and now, once each.
if [[ -f $work/without-tests/build.ninja ]]; then
    link=$(sed -n '/^build ui\/XQuorvel: /,/^$/s/^  LINK_FLAGS = //p' "$work/without-tests/build.ninja")
else
    link=$(cat "$work/without-tests/ui/CMakeFiles/XQuorvel.dir/link.txt")
fi
[[ $(grep -o -e '-z,relro' -e '-z,now' <<<"$link" | sort | uniq -c | awk '{print $1}' | paste -sd ' ') == "1 1" ]] ||
    fail "the program's link flags are not the builder's alone: $link"
echo "PASS: BUILD_TESTING=OFF configures without the test libraries; the builder's flags are used as they are"
