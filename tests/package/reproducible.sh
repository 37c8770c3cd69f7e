#!/usr/bin/env bash
# Two builds of one tree give byte-identical binary packages: a second
# dpkg-buildpackage run (build_package.sh) of the tree the first one built,
# in a folder of another name and depth, under another time zone, locale and
# umask, compared with the first's .deb files, the -dbgsym one included.
# dpkg-buildpackage takes SOURCE_DATE_EPOCH from debian/changelog, so no
# time of the build itself may reach a package.
# Usage: reproducible.sh SOURCE-DIR PACKAGE-BUILD-DIR
set -euo pipefail
source=$1
first=$(readlink -f "$2")
fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ ! -f $first/tree ]] || ! find "$first" -maxdepth 1 -name '*.deb' | grep -q .; then
    echo "SKIP: no package was built in $first (see the package_build test)"
    exit 77
fi
second=$first-again/from-a-folder-with-a-longer-name
rm -rf "$first-again"
mkdir -p "$second"
trap 'rm -rf "$first-again"' EXIT
# UTC+14 written as a POSIX rule, which needs no time zone data.
status=0
(
    umask 002
    TZ=XYZ-14 LC_ALL=C "$(dirname "$0")/build_package.sh" "$source" "$second/out" "$(cat "$first/tree")"
) || status=$?
# A skip (a tool missing) is passed on as one.
((status != 77)) || exit 77
((status == 0)) || fail "the second build failed"

# Where they differ, the members of each .deb and its file list show how.
differ=()
same=()
for deb in "$first"/*.deb; do
    name=$(basename "$deb")
    again=$second/out/$name
    [[ -f $again ]] || fail "the second build made no $name"
    if cmp "$deb" "$again"; then
        same+=("$name")
        continue
    fi
    differ+=("$name")
    for build in first second; do
        package=$deb
        [[ $build == second ]] && package=$again
        mkdir -p "$second/$build/$name"
        (cd "$second/$build/$name" && ar x "$package" && md5sum ./*)
        dpkg-deb --contents "$package" | sort -k 6 >"$second/$build/$name.contents"
    done
    diff "$second/first/$name.contents" "$second/second/$name.contents" || true
done
[[ ${#differ[@]} -eq 0 ]] || fail "two builds of $(cat "$first/tree") differ: ${differ[*]}"
echo "PASS: two builds of $(cat "$first/tree") give the same ${same[*]}"
