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

# A progressive file with more scans than the decoder accepts: the most that
# jpegtran writes (100, one coefficient each), then its last scan five times more.
for component in 0 1 2; do
    for k in $(seq 1 63); do echo "$component: $k-$k, 0, 0;"; done
done | sed '1i 0,1,2: 0-0, 0, 0;' | head -n 100 >"$work/scans.txt"
jpegtran -scans "$work/scans.txt" "$out/tiny.jpg" >"$work/hundred-scans.jpg"
python3 - "$work/hundred-scans.jpg" "$out/too-many-scans.jpg" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
last_scan = data[data.rindex(b"\xff\xda"):-2]
open(sys.argv[2], "wb").write(data[:-2] + last_scan * 5 + b"\xff\xd9")
PY
