#!/usr/bin/env bash
# Builds the .deb with CPack and checks its contents, its metadata and its manual
# page, and runs the packaged program from the unpacked files, installing nothing.
# With --lintian, Debian's checker must find no error, no warning and no
# hardening issue (for the hardened builds; sanitized and debug ones are not).
# Usage: debian_package.sh BUILD-DIR APP-ID VERSION [--lintian]
set -euo pipefail
build=$1
id=$2
version=$3
lint=${4:-}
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
    ./usr/share/man/man6/XQuorvel.6.gz \
    ./usr/share/doc/quorvel-puzzle/changelog.gz \
    ./usr/share/doc/quorvel-puzzle/copyright; do
    grep -qxF "$file" <<<"$files" || fail "the package lacks $file"
done
stray=$(grep -v '/$' <<<"$files" | grep -v -E '^\./usr/(games|lib/quorvel-puzzle|share/(applications|metainfo|icons|man/man6|doc))/' || true)
if [[ -n $stray ]]; then
    fail "the package holds files outside its install dirs: $stray"
fi

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == quorvel-puzzle ]] || fail "package name is $(field Package)"
[[ $(field Version) == "$version" ]] || fail "version is $(field Version), the build's is $version"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "architecture is $(field Architecture)"
[[ $(field Section) == games ]] || fail "section is $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no maintainer"
depends=$(field Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libicu72 libstdc++6 fonts-liberation; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[[ "$(field Recommends),$depends" == *qt6-wayland* ]] || fail "neither Recommends nor Depends names qt6-wayland"

# The packaged files, unpacked: the program is stripped, .comment included,
# and it answers --version with no display at all.
dpkg-deb --extract "$deb" "$out/root"
program=$out/root/usr/games/XQuorvel
file "$program" | grep -q ', stripped' || fail "the packaged program is not stripped"
if readelf -S "$program" | grep -qF ' .comment'; then
    fail "the packaged program keeps its .comment section"
fi
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version) ||
    fail "the packaged program's --version failed: $answer"
[[ $answer == "XQuorvel $version" ]] || fail "the packaged program's --version says '$answer'"

# The manual page renders, with nothing for man or groff to complain about.
page=$out/root/usr/share/man/man6/XQuorvel.6.gz
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >"$out/page" 2>"$out/page-warnings" ||
    fail "man could not render the manual page: $(cat "$out/page-warnings")"
[[ ! -s $out/page-warnings ]] || fail "man finds fault with the manual page: $(cat "$out/page-warnings")"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" >"$out/page.txt" 2>/dev/null
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" FILES; do
    grep -qx "$section" "$out/page.txt" || fail "the manual page has no $section section"
done
grep -q -- "--version" "$out/page.txt" || fail "the manual page does not describe --version"
grep -q "Quorvel Puzzle $version" "$out/page.txt" || fail "the manual page is not for version $version"

if [[ $lint == --lintian ]]; then
    # Info tags are shown too, for the hardening ones (hardening-no-bindnow, ...).
    lintian --fail-on none --display-info --pedantic --display-experimental "$deb" >"$out/lintian.log" 2>&1 ||
        fail "lintian did not run: $(cat "$out/lintian.log")"
    tags=$(grep -E '^(E|W): |^[IPX]: [^ ]+ hardening-' "$out/lintian.log" || true)
    [[ -z $tags ]] || fail "lintian: $tags"
    grep -E '^[A-Z]: ' "$out/lintian.log" || true
fi
echo "PASS: $(basename "$deb"): Depends: $depends"
