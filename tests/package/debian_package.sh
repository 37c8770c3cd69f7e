#!/usr/bin/env bash
# Builds the .deb with CPack and checks its contents and metadata, installing nothing.
# Usage: debian_package.sh BUILD-DIR APP-ID
set -euo pipefail
build=$1
id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$out/cpack.log")"
deb=$(find "$out" -maxdepth 1 -name '*.deb' | head -n 1)
[[ -n $deb ]] || fail "cpack made no .deb"

files=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for file in ./usr/games/XQuorvel \
    "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/32x32/apps/$id.png" \
    "./usr/share/icons/hicolor/256x256/apps/$id.png" \
    ./usr/share/doc/quorvel-puzzle/copyright; do
    grep -qxF "$file" <<<"$files" || fail "the package lacks $file"
done
stray=$(grep -v '/$' <<<"$files" | grep -v -E '^\./usr/(games|share/(applications|metainfo|icons|doc))/' || true)
if [[ -n $stray ]]; then
    fail "the package holds files outside its install dirs: $stray"
fi

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == quorvel-puzzle ]] || fail "package name is $(field Package)"
[[ $(field Version) == 1.1.0 ]] || fail "version is $(field Version)"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "architecture is $(field Architecture)"
[[ $(field Section) == games ]] || fail "section is $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no maintainer"
depends=$(field Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libicu72 libstdc++6 fonts-liberation; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[[ "$(field Recommends),$depends" == *qt6-wayland* ]] || fail "neither Recommends nor Depends names qt6-wayland"
# The program is stripped, as a package's binaries should be.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/games/XQuorvel >"$out/XQuorvel"
file "$out/XQuorvel" | grep -q ', stripped' || fail "the packaged program is not stripped"
if readelf -S "$out/XQuorvel" | grep -qF ' .comment'; then
    fail "the packaged program keeps its .comment section"
fi
echo "PASS: $(basename "$deb"): Depends: $depends"
