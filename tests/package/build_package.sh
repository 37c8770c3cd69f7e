#!/usr/bin/env bash
# Builds the Debian package the way a distribution does: upstream's tarball
# (scripts/orig-tarball.sh) and the source tree beside it, then
# dpkg-buildpackage -us -uc, which makes the source package, the binary
# package and its -dbgsym. The tree is the checkout's tracked files as they
# are now, uncommitted changes included (what a clean clone would hold once
# they are committed); untracked files are not part of it. The package's own
# run of the test suite is left out (nocheck), since the suite runs on its
# own beside this. The time zone, locale and umask are the caller's.
# Leaves in OUT-DIR: the packages, the .changes, build.log, and tree (the
# commit built, which COMMIT builds again).
# Usage: build_package.sh SOURCE-DIR OUT-DIR [COMMIT]
set -euo pipefail
# shellcheck source=../support/tools.sh source-path=SCRIPTDIR
source "$(dirname "$(readlink -f "$0")")/../support/tools.sh"
require_tools git xz dpkg-buildpackage dh
source=$(readlink -f "$1")
out=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! git -C "$source" rev-parse --verify --quiet HEAD >/dev/null; then
    echo "SKIP: $source is not a git checkout, so what it holds is not known"
    exit 77
fi
tree=${3:-}
if [[ -z $tree ]]; then
    # A commit of the worktree's tracked files that changes nothing checked
    # out; dated and signed alike every time, so that the same files give
    # the same commit, and needing no name of the user's.
    date=$(git -C "$source" log -1 --format=%cI)
    tree=$(GIT_AUTHOR_DATE=$date GIT_COMMITTER_DATE=$date GIT_AUTHOR_NAME=package_build \
        GIT_COMMITTER_NAME=package_build GIT_AUTHOR_EMAIL=package_build@localhost \
        GIT_COMMITTER_EMAIL=package_build@localhost git -C "$source" stash create)
    tree=${tree:-$(git -C "$source" rev-parse HEAD)}
fi

# A folder of an earlier run (it holds its tree file) is made anew.
[[ ! -e $out || -f $out/tree ]] || fail "$out is in the way: it is not an earlier package build"
rm -rf "$out"
mkdir -p "$out"
out=$(readlink -f "$out")
echo "$tree" >"$out/tree"
log=$out/build.log
orig=$("$source/scripts/orig-tarball.sh" "$tree" "$out") || fail "no upstream tarball made"
folder=$(basename "$orig" .orig.tar.xz | tr _ -)
git -C "$source" archive --prefix="$folder/" "$tree" | tar -x -C "$out"

if ! (
    cd "$out/$folder"
    export DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}"
    dpkg-buildpackage -us -uc -Pnocheck -Jauto
) >"$log" 2>&1; then
    fail "dpkg-buildpackage failed: $(tail -n 40 "$log")"
fi
changes=$(find "$out" -maxdepth 1 -name '*.changes')
[[ -n $changes ]] || fail "dpkg-buildpackage made no .changes"
echo "PASS: built $(basename "$changes") from $tree: $(grep -A20 '^Files:' "$changes" | awk 'NF == 5 {print $5}' | paste -sd ' ')"
