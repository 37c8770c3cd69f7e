#!/usr/bin/env bash
# Started from a folder that holds a planted libjpeg.so.62, neither the
# build-tree program nor the packaged one loads it; and no program of the
# build has a run path entry that could point the loader there.
# Usage: planted_library.sh BUILD-DIR PACKAGE-BUILD-DIR
set -euo pipefail
# shellcheck source=../support/tools.sh source-path=SCRIPTDIR
source "$(dirname "$(readlink -f "$0")")/../support/tools.sh"
require_tools readelf nm cc dpkg-deb
build=$(readlink -f "$1")
built=$(readlink -f "$2")
program=$build/ui/XQuorvel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# An empty run path entry, or a relative one, means the folder the program
# is started in. The packaged program needs no run path at all.
while IFS= read -r -d '' file; do
    [[ $(head -c 4 "$file") == $'\x7fELF' ]] || continue
    paths=$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
    [[ -z $paths ]] && continue
    IFS=: read -r -a entries <<<"$paths:"
    for entry in "${entries[@]}"; do
        [[ $entry == /* || $entry == \$ORIGIN* ]] && continue
        fail "${file#"$build"/} has the run path '$paths', which names the current folder"
        break
    done
done < <(find "$build" -type f -perm -u+x -not -path "$built/*" -print0)

deb=$(find "$built" -maxdepth 1 -name 'quorvel-puzzle_*.deb' 2>/dev/null)
if [[ -z $deb ]]; then
    [[ $failed -eq 0 ]] || exit 1
    echo "SKIP: no package was built in $built (see the package_build test)"
    exit 77
fi
dpkg-deb --extract "$deb" "$work/root"
installed=$work/root/usr/games/XQuorvel
if readelf -d "$installed" | grep -E '\((RPATH|RUNPATH)\)'; then
    fail "the packaged program has a run path"
fi

# The impostor exits with 42 as soon as it is loaded. It defines the symbols
# and versions the program takes from libjpeg, so that the loader, which
# binds every symbol at start (-z now), accepts it and runs its constructor.
planted=$work/planted
mkdir "$planted"
nm -D --undefined-only "$program" | awk '$2 ~ /^jpeg_.*@/ { split($2, s, "@"); print s[2], s[1] }' \
    >"$work/symbols"
[[ -s $work/symbols ]] || fail "the program takes no symbols from libjpeg; nothing to plant"
{
    echo '#include <unistd.h>'
    echo '__attribute__((constructor)) static void planted(void) { _exit(42); }'
    awk '{ print "void " $2 "(void) {}" }' "$work/symbols"
} >"$work/planted.c"
awk '{ versions[$1] = versions[$1] " " $2 ";" }
     END { for (v in versions) print v " { global:" versions[v] " };" }' "$work/symbols" >"$work/versions"
cc -shared -fPIC -Wl,-soname,libjpeg.so.62 -Wl,--version-script="$work/versions" \
    -o "$planted/libjpeg.so.62" "$work/planted.c"

# Proof that the impostor works once the loader looks in that folder.
status=0
(cd "$planted" && LD_LIBRARY_PATH=. "$program" --version) >/dev/null 2>&1 || status=$?
[[ $status -eq 42 ]] || fail "the planted library did not run when put on the library path (status $status)"

for candidate in "$program" "$installed"; do
    status=0
    output=$(cd "$planted" && "$candidate" --version 2>&1) || status=$?
    if [[ $status -eq 42 ]]; then
        fail "${candidate#"$work"/} loaded the planted library from the folder it was started in"
    elif [[ $status -ne 0 || $output != "XQuorvel "* ]]; then
        fail "${candidate#"$work"/} --version: status $status: $output"
    fi
done

[[ $failed -eq 0 ]] || exit 1
echo "PASS: no run path names the current folder; the planted library stayed unloaded"
