#!/usr/bin/env bash
# debian/control and scripts/install-deps.sh name the same packages: the
# Build-Depends needed without the tests are install-deps' build list (less
# debhelper-compat, which the package build alone needs), and those marked
# <!nocheck> are its test list. A package added to one and not the other
# fails here, before a clean machine or a Debian builder finds it missing.
# Usage: build_depends.sh SOURCE-DIR
set -euo pipefail
source=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
if ! perl -MDpkg::Deps -e 1 2>/dev/null; then
    echo "SKIP: dpkg's Perl modules are not installed (Debian package libdpkg-perl, which dpkg-dev pulls in; scripts/install-deps.sh --test installs it)"
    exit 77
fi

# The Build-Depends' package names, one a line, with the given build
# profiles active (none, or nocheck).
build_depends() {
    perl -MDpkg::Control::Info -MDpkg::Deps -e '
        my ($control, @profiles) = @ARGV;
        my $field = Dpkg::Control::Info->new($control)->get_source()->{"Build-Depends"};
        my $deps = deps_parse($field, build_dep => 1, reduce_profiles => 1,
            build_profiles => \@profiles) or die "cannot parse Build-Depends\n";
        deps_iterate($deps, sub { print $_[0]->{package}, "\n"; 1 });
    ' "$source/debian/control" "$@" | sort -u
}
list() { "$source/scripts/install-deps.sh" --list "$1" | sort -u; }

all=$(build_depends)
without_tests=$(build_depends nocheck | grep -vx debhelper-compat)
tests_only=$(comm -23 <(echo "$all") <(build_depends nocheck))
[[ -n $without_tests && -n $tests_only ]] || fail "could not read the Build-Depends of $source/debian/control"

# Usage: compare WHAT CONTROL-NAMES INSTALL-DEPS-NAMES
compare() {
    local only_control only_script
    only_control=$(comm -23 <(echo "$2") <(echo "$3") | paste -sd ' ')
    only_script=$(comm -13 <(echo "$2") <(echo "$3") | paste -sd ' ')
    [[ -z $only_control ]] || fail "$1: debian/control has $only_control, which install-deps.sh lacks"
    [[ -z $only_script ]] || fail "$1: install-deps.sh has $only_script, which debian/control lacks"
}
compare "to build" "$without_tests" "$(list build)"
compare "to test (<!nocheck>)" "$tests_only" "$(list test)"
echo "PASS: $(wc -l <<<"$without_tests") packages to build and $(wc -l <<<"$tests_only") to test, the same in both"
