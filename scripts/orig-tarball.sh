#!/usr/bin/env bash
# Makes upstream's release tarball of a commit, the commit's files without
# the packaging (debian/), named as dpkg-buildpackage looks for it beside the
# source folder: FOLDER/quorvel-puzzle_VERSION.orig.tar.xz, VERSION being the
# upstream part of the newest debian/changelog entry. The same commit always
# gives the same bytes. Prints the tarball's path.
# Usage: scripts/orig-tarball.sh [COMMIT [FOLDER]]
#   (by default HEAD, and the folder that holds the checkout)
set -euo pipefail
die() {
    echo "orig-tarball: $*" >&2
    exit 1
}
commit=${1:-HEAD}
folder=..
if [[ -n ${2:-} ]]; then
    folder=$(realpath -e "$2") || die "$2 is not a folder"
fi
cd "$(dirname "$0")/.."

git rev-parse --verify --quiet "$commit^{commit}" >/dev/null || die "$commit is not a commit of $(pwd)"
# The first line reads "quorvel-puzzle (1.1.0-1) unstable; urgency=medium".
version=$(git show "$commit:debian/changelog" | sed -n '1s/^[^ ]* (\([^)]*\)-[^-)]*).*/\1/p')
[[ -n $version ]] || die "no upstream version in the first line of $commit:debian/changelog"
[[ -d $folder ]] || die "$folder is not a folder"

tarball=$folder/quorvel-puzzle_$version.orig.tar.xz
# git archive stamps every file with the commit's time; xz on one thread
# always compresses alike.
git archive --format=tar --prefix="quorvel-puzzle-$version/" "$commit" -- . ':(exclude)debian' |
    xz -T1 -6 >"$tarball.part"
mv "$tarball.part" "$tarball"
echo "$tarball"
