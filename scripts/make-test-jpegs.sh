#!/usr/bin/env bash
# Makes the small JPEG files the decoder tests and the fuzzer's seed corpus use,
# from the program's own About picture. Needs libjpeg-turbo-progs and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/data/jpeg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

djpeg -pnm resources/about.jpg >"$work/about.ppm"
convert "$work/about.ppm" -resize 90x120 "$work/small.ppm"
convert "$work/about.ppm" -resize '8x8!' "$work/tiny.ppm"
cjpeg -grayscale -quality 70 "$work/small.ppm" >"$out/grayscale.jpg"
cjpeg -progressive -quality 70 "$work/small.ppm" >"$out/progressive.jpg"
cjpeg -restart 1 -quality 70 "$work/small.ppm" >"$out/restart-markers.jpg"
cjpeg -quality 90 "$work/tiny.ppm" >"$out/tiny.jpg"
