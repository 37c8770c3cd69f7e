#!/usr/bin/env bash
# Installs the build into a temporary prefix and validates what a desktop reads from it.
# Usage: installed_files.sh BUILD-DIR APP-ID [PLUGINS-FROM-PROGRAM]
# PLUGINS-FROM-PROGRAM: where the program looks for its plugins, from its own folder.
set -euo pipefail
build=$1
id=$2
plugins=${3:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in games/XQuorvel \
    "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" \
    share/man/man6/XQuorvel.6.gz \
    share/doc/quorvel-puzzle/changelog.gz \
    share/doc/quorvel-puzzle/copyright; do
    [[ -f $prefix/$file ]] || fail "$file is not installed"
done
[[ -x $prefix/games/XQuorvel ]] || fail "games/XQuorvel is not executable"
if [[ -n $plugins ]]; then
    [[ -f $prefix/games/$plugins/wayland-graphics-integration-client/libquorvel_wayland_buffers.so ]] ||
        fail "the Wayland buffer integration is not where the program looks: $(cd "$prefix" && find . -name '*.so')"
fi
for size in 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ -f $icon ]] || fail "no ${size}x${size} icon"
    # The PNG header holds the width and height as big-endian words at 16 and 20.
    read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{print $3*256+$4, $7*256+$8}')
    [[ "$width x $height" == "$size x $size" ]] || fail "the ${size}x${size} icon is $width x $height"
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
# By its full path, since the games folder is not on every PATH.
grep -qxF "Exec=$prefix/games/XQuorvel" "$prefix/share/applications/$id.desktop" ||
    fail "the desktop entry does not start the installed program: $(grep '^Exec=' "$prefix/share/applications/$id.desktop")"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml"
appstream-util validate --nonet "$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo launches another desktop entry"
echo "PASS: installed files are complete and valid"
