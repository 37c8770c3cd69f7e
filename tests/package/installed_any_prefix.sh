#!/usr/bin/env bash
# What `cmake --install` puts under a prefix other than /usr, through a
# DESTDIR as packagers install: the same files, the desktop entry starting
# the program from that prefix.
# Usage: installed_any_prefix.sh BUILD-DIR APP-ID SOURCE-DIR [PLUGINS-FROM-PROGRAM]
set -euo pipefail
build=$1
destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT
prefix=/opt/quorvel
DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" >"$destdir/install.log" ||
    { echo "FAIL: cmake --install failed: $(cat "$destdir/install.log")" >&2; exit 1; }
[[ -z $(find "$destdir" -mindepth 1 -maxdepth 1 -not -name opt -not -name install.log) ]] ||
    { echo "FAIL: cmake --install wrote outside $prefix: $(ls "$destdir")" >&2; exit 1; }
"$(dirname "$0")/installed_files.sh" "$destdir" "$prefix" "$2" "$3" "${4:-}"
