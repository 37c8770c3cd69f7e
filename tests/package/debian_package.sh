#!/usr/bin/env bash
# Checks what dpkg-buildpackage made (build_package.sh): the upload holds
# the source and both binary packages; the binary package's fields, files,
# stripped and hardened program and manual page; the -dbgsym package's
# debugging information for that program; and what lintian says of the
# whole upload. The packaged program runs from the unpacked files, with no
# display at all; nothing is installed.
# Usage: debian_package.sh PACKAGE-BUILD-DIR APP-ID VERSION [PLUGINS-FROM-PROGRAM]
#   PLUGINS-FROM-PROGRAM  where the program looks for its plugins, from its
#            own folder, where it has any
set -euo pipefail
# shellcheck source=../support/tools.sh source-path=SCRIPTDIR
source "$(dirname "$(readlink -f "$0")")/../support/tools.sh"
require_tools dpkg-deb file readelf strings hardening-check man lintian qtpaths6
built=$1
id=$2
version=$3
plugins=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

changes=$(find "$built" -maxdepth 1 -name '*.changes' 2>/dev/null)
if [[ -z $changes ]]; then
    echo "SKIP: no package was built in $built (see the package_build test)"
    exit 77
fi
arch=$(dpkg --print-architecture)
deb=$built/quorvel-puzzle_${version}-1_$arch.deb
dbgsym=$built/quorvel-puzzle-dbgsym_${version}-1_$arch.deb
listed=$(grep -A20 '^Files:' "$changes" | awk 'NF == 5 {print $5}')
for file in "quorvel-puzzle_$version-1.dsc" "quorvel-puzzle_$version.orig.tar.xz" \
    "quorvel-puzzle_$version-1.debian.tar.xz" "$(basename "$deb")" "$(basename "$dbgsym")"; do
    grep -qxF "$file" <<<"$listed" || fail "the upload lacks $file: it holds $(paste -sd ' ' <<<"$listed")"
done

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == quorvel-puzzle ]] || fail "package name is $(field Package)"
[[ $(field Version) == "$version-1" ]] || fail "version is $(field Version), the build's is $version"
[[ $(field Architecture) == "$arch" ]] || fail "architecture is $(field Architecture)"
[[ $(field Section) == games ]] || fail "section is $(field Section)"
depends=$(field Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libicu72 libstdc++6 fonts-liberation; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# The Wayland buffer integration uses Qt's private classes, which may change
# in any Qt release: the package holds to the Qt it was built with.
qt=$(qtpaths6 --qt-query QT_VERSION)
grep -qF "qt6-base-abi (= $qt)" <<<"$depends" || fail "Depends does not pin Qt's private ABI to $qt: $depends"
[[ $(field Recommends) == qt6-wayland ]] || fail "Recommends is '$(field Recommends)', not qt6-wayland"

# Every file, and nothing else: the licence is in the copyright file only.
{
    echo ./usr/games/XQuorvel
    if [[ -n $plugins ]]; then
        echo "./$(realpath -m --relative-to=/ "/usr/games/$plugins")/wayland-graphics-integration-client/libquorvel_wayland_buffers.so"
        echo "./$(realpath -m --relative-to=/ "/usr/games/$plugins")/wayland-decoration-client/libquorvel_title_bar.so"
    fi
    echo "./usr/share/applications/$id.desktop"
    echo "./usr/share/metainfo/$id.metainfo.xml"
    for size in 16 22 24 32 48 64 128 256 512; do
        echo "./usr/share/icons/hicolor/${size}x$size/apps/$id.png"
    done
    echo "./usr/share/icons/hicolor/scalable/apps/$id.svg"
    echo ./usr/share/man/man6/XQuorvel.6.gz
    echo ./usr/share/lintian/overrides/quorvel-puzzle
    for doc in NEWS.gz changelog.Debian.gz copyright; do
        echo "./usr/share/doc/quorvel-puzzle/$doc"
    done
} | sort >"$work/expected"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort >"$work/files"
diff "$work/expected" "$work/files" >"$work/files.diff" ||
    fail "the package's files differ from those expected (< missing, > not expected): $(cat "$work/files.diff")"

# The program is stripped, .comment included; its debugging information is
# in the -dbgsym package under its build id; it is hardened; and it answers
# --version with no display at all.
dpkg-deb --extract "$deb" "$work/root"
dpkg-deb --extract "$dbgsym" "$work/dbgsym"
program=$work/root/usr/games/XQuorvel
file "$program" | grep -q ', stripped' || fail "the packaged program is not stripped"
if readelf -S "$program" | grep -qF ' .comment'; then
    fail "the packaged program keeps its .comment section"
fi
build_id=$(readelf -n "$program" | awk '/Build ID:/ {print $3}')
debug=$work/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
[[ -n $build_id && -f $debug ]] || fail "the -dbgsym package has no debugging information for build id '$build_id'"
# Each unit's file is named from the source tree and its folder from the
# build tree, as dpkg-buildflags' prefix map gives them (./ui/XQuorvel.cpp,
# built in ./obj-<triplet>/ui), so that the two never share one namespace;
# and no absolute build path is left.
readelf --debug-dump=info "$debug" 2>/dev/null |
    awk '/DW_TAG_compile_unit/ {unit = 1} unit && /DW_AT_name/ {name = $NF}
         unit && /DW_AT_comp_dir/ {print name, $NF; unit = 0}' >"$work/units"
grep -q '^\./ui/XQuorvel\.cpp ' "$work/units" ||
    fail "no unit in the debugging information is named ./ui/XQuorvel.cpp: $(head -n 5 "$work/units")"
if grep -v -E '^\./[^ ]+ \./obj-[^ /]+(/[^ ]*)?$' "$work/units"; then
    fail "the units above are not named from the source tree, in a folder of the build tree"
fi
if strings -a "$debug" | grep -F "$(readlink -f "$built")/"; then
    fail "the debugging information holds the build path $(readlink -f "$built")"
fi
hardening-check "$program" >"$work/hardening" 2>&1 || true
for property in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
    "Read-only relocations" "Immediate binding"; do
    grep -q "^ $property: yes" "$work/hardening" || fail "hardening-check: $(grep "$property" "$work/hardening")"
done
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version) ||
    fail "the packaged program's --version failed: $answer"
[[ $answer == "XQuorvel $version" ]] || fail "the packaged program's --version says '$answer'"

# The manual page renders, with nothing for man or groff to complain about.
page=$work/root/usr/share/man/man6/XQuorvel.6.gz
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >"$work/page" 2>"$work/page-warnings" ||
    fail "man could not render the manual page: $(cat "$work/page-warnings")"
[[ ! -s $work/page-warnings ]] || fail "man finds fault with the manual page: $(cat "$work/page-warnings")"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" >"$work/page.txt" 2>/dev/null
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" FILES; do
    grep -qx "$section" "$work/page.txt" || fail "the manual page has no $section section"
done
grep -q -- "--version" "$work/page.txt" || fail "the manual page does not describe --version"
grep -q "Quorvel Puzzle $version" "$work/page.txt" || fail "the manual page is not for version $version"

# lintian on the whole upload, every tag shown, even the pedantic and
# experimental ones: none may stay but those overridden with a reason
# (debian/source/lintian-overrides, debian/quorvel-puzzle.lintian-overrides).
# Its MLDBM storage (mldbm-elf-*) is not always removed at exit: into the
# test's own folder, then.
TMPDIR=$work lintian --fail-on none --pedantic --display-info --display-experimental "$changes" >"$work/lintian.log" 2>&1 ||
    fail "lintian did not run: $(cat "$work/lintian.log")"
tags=$(grep -E '^[EWIPX]: ' "$work/lintian.log" || true)
[[ -z $tags ]] || fail "lintian: $tags"
echo "PASS: $(basename "$deb") and its -dbgsym; Depends: $depends"
