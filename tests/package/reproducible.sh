#!/usr/bin/env bash
# Two builds of the checked-out commit give byte-identical .deb files: each from
# a fresh clone, in folders of different names and depths, one after the other,
# under different time zones, locales and umasks (but cpack's, see below), and
# with no SOURCE_DATE_EPOCH from outside. Only the program is built (the app
# preset). Uncommitted changes are not part of it: this checks the commit.
# Usage: reproducible.sh SOURCE-DIR
set -euo pipefail
source=$1
skip=77
if ! commit=$(git -C "$source" rev-parse --verify --quiet HEAD); then
    echo "SKIP: $source is not a git checkout"
    exit $skip
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Usage: build FOLDER TZ LC_ALL UMASK
build() {
    local folder=$1 log
    log=$work/$(basename "$folder").log
    git clone --quiet --no-checkout "$source" "$folder"
    git -C "$folder" checkout --quiet --detach "$commit"
    if ! (
        cd "$folder"
        export TZ=$2 LC_ALL=$3
        umask "$4"
        unset SOURCE_DATE_EPOCH
        cmake --preset app && cmake --build --preset app && cd build/app
        # cpack writes the umask into the .deb's own archive headers (the
        # files inside are made 644 and 755); Debian's builders use 022.
        umask 022
        cpack -G DEB
    ) >"$log" 2>&1; then
        fail "the build in $folder failed: $(tail -n 40 "$log")"
    fi
    find "$folder/build/app" -maxdepth 1 -name '*.deb'
}

# UTC, and UTC+14 written as a POSIX rule, which needs no time zone data.
first=$(build "$work/a" UTC C.UTF-8 022)
second=$(build "$work/a-second/build-from-a-longer-path" XYZ-14 C 002)
[[ -n $first && -n $second ]] || fail "a build made no .deb"

if ! cmp "$first" "$second"; then
    for deb in "$first" "$second"; do
        mkdir -p "$deb.parts"
        (cd "$deb.parts" && ar x "$deb" && md5sum ./*)
        dpkg-deb --contents "$deb" >"$deb.contents"
    done
    diff "$first.contents" "$second.contents" || true
    fail "two builds of $commit differ: $first, $second"
fi
echo "PASS: two builds of $commit give the same $(basename "$first"), $(sha256sum <"$first" | cut -c1-16)"
