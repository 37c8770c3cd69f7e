#!/usr/bin/env bash
# The icon is one design in every size: each of the hicolor theme's sizes has
# its picture (resources/icons/SIZE.png) at that size, and the SVG, drawn at
# each size, matches it: within antialiasing at 128 pixels and up, within a
# tolerance that still tells a wrong colour or symbol at the small sizes.
# The window's own icon, MAINICON, stays 32 x 32 in at most 16 colours.
# Usage: icons.sh SOURCE-DIR
set -euo pipefail
icons=$1/resources/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in rsvg-convert compare identify; do
    command -v "$tool" >/dev/null ||
        { echo "SKIP: $tool is not installed (scripts/install-deps.sh --test installs librsvg2-bin, imagemagick)"; exit 77; }
done

for size in 16 22 24 32 48 64 128 256 512; do
    png=$icons/$size.png
    [[ -f $png ]] || fail "no $size x $size icon, $png"
    [[ $(identify -format '%wx%h' "$png") == "${size}x$size" ]] ||
        fail "$png is $(identify -format '%wx%h' "$png"), not ${size}x$size"
    rsvg-convert --width "$size" --height "$size" "$icons/scalable.svg" -o "$work/$size.png"
    # The root mean square difference over all channels, alpha included, 0 to 1.
    # (compare's status says only whether the pictures differ at all.)
    rmse=$(compare -metric RMSE "$png" "$work/$size.png" null: 2>&1 || true)
    rmse=$(sed -n 's/.*(\(.*\)).*/\1/p' <<<"$rmse")
    limit=0.05
    ((size >= 128)) && limit=0.02
    awk -v d="$rmse" -v l="$limit" 'BEGIN { exit !(d != "" && d <= l) }' ||
        fail "the SVG drawn at $size x $size differs from $size.png by $rmse (at most $limit allowed)"
    echo "$size x $size: the SVG differs by $rmse"
done

main=$1/resources/MAINICON.png
[[ $(identify -format '%wx%h' "$main") == 32x32 ]] || fail "MAINICON is $(identify -format '%wx%h' "$main")"
colours=$(identify -format '%k' "$main")
((colours <= 16)) || fail "MAINICON has $colours colours, more than 16"
echo "PASS: the icon in $(find "$icons" -name '*.png' | wc -l) sizes matches its SVG; MAINICON is 32 x 32 in $colours colours"
