#!/usr/bin/env bash
# Checks what a desktop and a software centre read from an installed tree:
# the program, the desktop entry, the icon in every size of the hicolor
# theme and as SVG, and the AppStream metainfo, validated, held to the
# pictures in docs/ and the releases in NEWS, and composed, offline, into
# the catalogue entry a software centre shows.
# Usage: installed_files.sh ROOT PREFIX APP-ID SOURCE-DIR [PLUGINS-FROM-PROGRAM]
#   ROOT     where the tree is: a DESTDIR, / for the installed system (then
#            only APP-ID is composed), or a package build (build_package.sh's
#            folder), whose binary package is unpacked
#   PREFIX   the prefix it was installed for, such as /usr
#   PLUGINS-FROM-PROGRAM  where the program looks for its plugins, from its
#            own folder, where it has any
set -euo pipefail
# shellcheck source=../support/tools.sh source-path=SCRIPTDIR
source "$(dirname "$(readlink -f "$0")")/../support/tools.sh"
require_tools python3 desktop-file-validate appstreamcli /usr/libexec/appstreamcli-compose appstream-util
root=$(readlink -f "$1")
prefix=$2
id=$3
source=$4
plugins=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ -f $root/tree ]]; then
    deb=$(find "$root" -maxdepth 1 -name 'quorvel-puzzle_*.deb')
    if [[ -z $deb ]]; then
        echo "SKIP: no package was built in $root (see the package_build test)"
        exit 77
    fi
    dpkg-deb --extract "$deb" "$work/root"
    root=$work/root
fi
tree=$root${prefix%/}
[[ $root == / ]] && tree=$prefix
desktop=$tree/share/applications/$id.desktop
metainfo=$tree/share/metainfo/$id.metainfo.xml

# Usage: xml FILE PATH: the text (whitespace folded) or, for PATH/@NAME, the
# attribute of every element at PATH (ElementTree's paths), one a line.
xml() {
    python3 - "$@" <<'EOF'
import gzip, sys, xml.etree.ElementTree as ET
path, query = sys.argv[1], sys.argv[2]
attribute = None
if "/@" in query:
    query, attribute = query.rsplit("/@", 1)
with (gzip.open if path.endswith(".gz") else open)(path) as f:
    for element in ET.parse(f).getroot().iterfind(query):
        print(element.get(attribute, "") if attribute else " ".join((element.text or "").split()))
EOF
}
# The width and height a PNG's header gives, as big-endian words at 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }

[[ -x $tree/games/XQuorvel ]] || fail "games/XQuorvel is not installed, or not executable"
if [[ -n $plugins ]]; then
    [[ -f $tree/games/$plugins/wayland-graphics-integration-client/libquorvel_wayland_buffers.so ]] ||
        fail "the Wayland buffer integration is not where the program looks: $(cd "$tree" && find . -name '*.so')"
    [[ -f $tree/games/$plugins/wayland-decoration-client/libquorvel_title_bar.so ]] ||
        fail "the Wayland title bar is not where the program looks: $(cd "$tree" && find . -name '*.so')"
fi
for file in "$desktop" "$metainfo"; do
    [[ -f $file ]] || fail "${file#"$tree"/} is not installed"
done
man=$(find "$tree/share/man/man6" -name 'XQuorvel.6*' 2>/dev/null)
[[ -n $man ]] || fail "the manual page share/man/man6/XQuorvel.6 is not installed"
news=$(find "$tree/share/doc/quorvel-puzzle" -name 'NEWS*' 2>/dev/null)
[[ -n $news ]] || fail "NEWS is not installed in share/doc/quorvel-puzzle"

for size in 16 22 24 32 48 64 128 256 512; do
    icon="$tree/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ -f $icon ]] || fail "no ${size}x${size} icon"
    [[ $(png_size "$icon") == "${size}x$size" ]] || fail "the ${size}x${size} icon is $(png_size "$icon")"
done
svg=$tree/share/icons/hicolor/scalable/apps/$id.svg
if [[ ! -f $svg ]] || ! xml "$svg" . >/dev/null 2>&1; then
    fail "no scalable icon, or one that is not XML: $svg"
fi

desktop-file-validate "$desktop"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
# By its full path, since the games folder is not on every PATH.
grep -qxF "Exec=${prefix%/}/games/XQuorvel" "$desktop" ||
    fail "the desktop entry does not start the installed program: $(grep '^Exec=' "$desktop")"

# Both validators Debian 12's archive and software centres use pass it:
# AppStream's own without a single note, even a pedantic one; appstream-glib's
# in its relaxed mode (its strict one knows neither <branding> nor
# <recommends>, which AppStream 0.16 does, and wants translations, which the
# program has none of by design).
appstreamcli validate --no-color --no-net --pedantic "$metainfo" >"$work/appstreamcli.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstreamcli.log")"
if grep -E '^[EWIP]: ' "$work/appstreamcli.log"; then
    fail "appstreamcli validate --pedantic has the notes above"
fi
appstream-util validate-relax --nonet "$metainfo" >"$work/appstream-util.log" 2>&1 ||
    fail "appstream-util validate-relax: $(cat "$work/appstream-util.log")"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo launches another desktop entry"

# Each screenshot is a picture of docs/, published under its name, and the
# size given is that picture's.
paste -d ' ' <(xml "$metainfo" screenshots/screenshot/image) \
    <(xml "$metainfo" screenshots/screenshot/image/@width) \
    <(xml "$metainfo" screenshots/screenshot/image/@height) >"$work/screenshots"
[[ $(wc -l <"$work/screenshots") -ge 3 ]] || fail "fewer than three screenshots: $(cat "$work/screenshots")"
while read -r url width height; do
    picture=$source/docs/$(basename "$url")
    [[ -f $picture ]] || fail "the screenshot $url is not one of docs/"
    [[ $(png_size "$picture") == "${width}x$height" ]] ||
        fail "the metainfo gives $url as ${width}x$height, docs/$(basename "$url") is $(png_size "$picture")"
done <"$work/screenshots"
[[ $(xml "$metainfo" screenshots/screenshot/caption | grep -c .) -eq $(wc -l <"$work/screenshots") ]] ||
    fail "a screenshot has no caption"

# One release per NEWS entry ("1.1.0 (2026-12-22)"), newest first, with
# the same dates and a description each.
grep -E '^[0-9]+(\.[0-9]+)+ \([0-9]{4}-[0-9]{2}-[0-9]{2}\)$' "$source/NEWS" | tr -d '()' >"$work/news"
paste -d ' ' <(xml "$metainfo" releases/release/@version) <(xml "$metainfo" releases/release/@date) >"$work/releases"
diff "$work/news" "$work/releases" >"$work/releases.diff" ||
    fail "the metainfo's releases differ from NEWS (< NEWS, > metainfo): $(cat "$work/releases.diff")"
[[ $(xml "$metainfo" 'releases/release/description/p' | grep -c .) -ge $(wc -l <"$work/news") ]] ||
    fail "a release has no description"

# What a distribution's catalogue makes of it, offline: the entry with its
# icons cached from the theme, the screenshots and the releases.
components=()
[[ $root == / ]] && components=(--components="$id")
appstreamcli compose --no-color --no-net --print-report=full --prefix="$prefix" --origin=quorvel \
    --result-root="$work/catalogue" --hints-dir="$work/hints" "${components[@]}" "$root" \
    >"$work/compose.log" 2>&1 || fail "appstreamcli compose failed: $(cat "$work/compose.log")"
if grep -E '^ *[EW]: ' "$work/compose.log"; then
    fail "appstreamcli compose: $(cat "$work/compose.log")"
fi
catalogue=$(find "$work/catalogue" -name 'quorvel.xml.gz')
[[ -n $catalogue ]] || fail "appstreamcli compose made no catalogue: $(cat "$work/compose.log")"
entry="component[id='$id']"
[[ $(xml "$catalogue" "$entry/name") == "Quorvel Puzzle" ]] || fail "the catalogue has no entry for $id"
cached_sizes=$(xml "$catalogue" "$entry/icon[@type='cached']/@width")
for size in 48 64 128; do
    cached=$(find "$work/catalogue" -path "*/icons/quorvel/${size}x$size/$id.png")
    [[ -n $cached && $(png_size "$cached") == "${size}x$size" ]] || fail "the catalogue has no ${size}x$size icon"
    grep -qx "$size" <<<"$cached_sizes" ||
        fail "the catalogue entry does not name its ${size}x$size icon"
done
diff <(cut -d ' ' -f 1 "$work/screenshots") <(xml "$catalogue" "$entry/screenshots/screenshot/image") ||
    fail "the catalogue entry's screenshots are not the metainfo's"
newest=$(xml "$catalogue" "$entry/releases/release/@version")
[[ ${newest%%$'\n'*} == "$(head -n 1 "$work/news" | cut -d ' ' -f 1)" ]] ||
    fail "the catalogue entry's newest release is not NEWS's"
echo "PASS: installed files are complete and valid; the catalogue entry has $(find "$work/catalogue" -path '*/icons/*' -name '*.png' | wc -l) icons and $(wc -l <"$work/screenshots") screenshots"
