#!/usr/bin/env bash
# Builds the static libjpeg-turbo the fuzz build decodes with: Debian's own
# source package of the version the program runs with, compiled with clang,
# libFuzzer's coverage, AddressSanitizer and UBSan, SIMD code included.
# The source comes through a package list of this script's own; the
# machine's apt sources and lists are only read. The result is kept in
# build/libjpeg-fuzz/ and rebuilt only when the version or the flags change.
# Usage: scripts/build-fuzz-libjpeg.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build/libjpeg-fuzz
flags="-O1 -gline-tables-only -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# shellcheck source=die.sh source-path=SCRIPTDIR
source scripts/die.sh

# Shows the end of a step's log when the step fails.
run_logged() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { tail -n 40 "$log" >&2; die "failed: $* (log: $log)"; }
}

for tool in apt-get apt-cache dpkg-query dpkg-source clang nasm cmake ninja; do
    command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh --test installs it)"
done

version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo 2>/dev/null) ||
    die "libjpeg62-turbo is not installed (scripts/install-deps.sh installs it)"
stamp="libjpeg-turbo $version; $flags; encoder without UBSan"
if [[ -f $out/prefix/lib/libjpeg.a && "$(cat "$out/stamp" 2>/dev/null)" == "$stamp" ]]; then
    echo "build-fuzz-libjpeg: libjpeg-turbo $version, instrumented, already built ($out/prefix)"
    exit 0
fi
start=$SECONDS
rm -rf "$out"
mkdir -p "$out/apt/lists/partial" "$out/apt/cache/archives/partial" "$out/src"

# Source entries for the archives that carry the installed version,
# from the mirrors the machine is already set up with.
apt-cache madison libjpeg62-turbo |
    awk -F' *[|] *' -v version="$version" '$2 == version {
        split($3, where, " "); split(where[2], suite, "/")
        print "deb-src " where[1] " " suite[1] " " suite[2]
    }' | sort -u >"$out/apt/sources.list"
[[ -s $out/apt/sources.list ]] ||
    die "no configured package source offers libjpeg62-turbo $version; run apt-get update, or upgrade it"

private_apt=(
    -o Dir::Etc::sourcelist="$out/apt/sources.list" -o Dir::Etc::sourceparts=-
    -o Dir::State::Lists="$out/apt/lists" -o Dir::Cache="$out/apt/cache"
)
run_logged "$out/apt-update.log" apt-get -q "${private_apt[@]}" update
# As root apt downloads as the _apt user; let it write where the source goes.
if [[ $(id -u) -eq 0 ]] && id _apt >/dev/null 2>&1; then
    chown _apt "$out/src"
fi
(cd "$out/src" && run_logged "$out/apt-source.log" apt-get -q "${private_apt[@]}" source "libjpeg-turbo=$version")
source_dir=$(find "$out/src" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
[[ -n $source_dir ]] || die "apt-get source unpacked nothing (log: $out/apt-source.log)"

# UBSan makes clang spend a minute on the Huffman encoder alone. The fuzzer
# never runs the encoder (jc*.c but jcomapi.c, which both sides share), so
# that goes without UBSan; the decoder keeps every check.
cat >"$out/encoder-flags.cmake" <<'CMAKE'
file(GLOB encoder_sources ${CMAKE_SOURCE_DIR}/jc*.c)
list(REMOVE_ITEM encoder_sources ${CMAKE_SOURCE_DIR}/jcomapi.c)
set_source_files_properties(${encoder_sources} PROPERTIES COMPILE_OPTIONS -fno-sanitize=undefined)
CMAKE
# The decompression API needs the static library alone: no shared library,
# no TurboJPEG, no tools.
run_logged "$out/configure.log" cmake -S "$source_dir" -B "$out/obj" -G Ninja \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER=clang -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_PROJECT_INCLUDE="$out/encoder-flags.cmake" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
run_logged "$out/build.log" cmake --build "$out/obj" --target jpeg-static

mkdir -p "$out/prefix/include" "$out/prefix/lib"
cp "$source_dir"/{jpeglib.h,jerror.h,jmorecfg.h} "$out/obj/jconfig.h" "$out/prefix/include/"
cp "$out/obj/libjpeg.a" "$out/prefix/lib/"
echo "$stamp" >"$out/stamp"
echo "build-fuzz-libjpeg: libjpeg-turbo $version from Debian's source, instrumented, built in $((SECONDS - start)) s ($out/prefix)"
