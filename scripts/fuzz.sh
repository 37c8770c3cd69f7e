#!/usr/bin/env bash
# Fuzzes the JPEG decoder and the XSETTINGS parser side by side for a bounded time; fails on any crash, leak,
# timeout or allocation beyond the decoder's bound.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=die.sh source-path=SCRIPTDIR
source scripts/die.sh
seconds=${1:-60}

scripts/install-deps.sh --test
scripts/build-fuzz-libjpeg.sh
cmake --preset fuzz >/dev/null || die "configuring the build failed (see above)"
cmake --build --preset fuzz || die "the build failed (see above)"

# Both fuzzers run at once, each on one CPU. The seeds are the project's own
# pictures; what the runs add, and their logs, stay out of the tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=$work/jpeg
xsettings_corpus=$work/xsettings
mkdir "$corpus" "$xsettings_corpus"
cp resources/about.jpg tests/data/jpeg/*.jpg "$corpus/"
# Not the picture of the largest size allowed: as a seed it fills the corpus
# with pictures that large, each taking 400 times as long as the About
# picture, and the run reaches five times fewer inputs.
find tests/data/jpeg/regressions -type f ! -name README.md ! -name at-the-pixel-limit.jpg -exec cp {} "$corpus/" \;
mkdir -p fuzz-artifacts

# The decoder refuses pictures of more than 4 Mpixel (16 MiB of pixels);
# anything that allocates far past that is a failure. Inputs stay within
# twice the About picture's size: the largest seed (20,000 comments, 100 kB)
# would otherwise make every input that long and the run eight times slower.
build/fuzz/tests/fuzz/fuzz_jpeg "$corpus" \
    -dict=tests/fuzz/jpeg.dict -max_total_time="$seconds" -max_len=32768 \
    -malloc_limit_mb=96 -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix=fuzz-artifacts/ 2>"$work/jpeg.log" &
jpeg_fuzzer=$!
# The XSETTINGS parser, from no seed: its format is small enough for the
# fuzzer to find it alone.
build/fuzz/tests/fuzz/fuzz_xsettings "$xsettings_corpus" -max_total_time="$seconds" -max_len=4096 \
    -malloc_limit_mb=96 -timeout=10 -artifact_prefix=fuzz-artifacts/ 2>"$work/xsettings.log" &
xsettings_fuzzer=$!

jpeg_status=0 xsettings_status=0
wait "$jpeg_fuzzer" || jpeg_status=$?
wait "$xsettings_fuzzer" || xsettings_status=$?
if [[ $jpeg_status -ne 0 ]]; then
    tail -n 60 "$work/jpeg.log" >&2
    die "the decoder failed on an input, kept in fuzz-artifacts/; add it to tests/data/jpeg/regressions/"
fi
if [[ $xsettings_status -ne 0 ]]; then
    tail -n 60 "$work/xsettings.log" >&2
    die "the XSETTINGS parser failed on an input, kept in fuzz-artifacts/"
fi

# libFuzzer's last line: "#RUNS DONE cov: EDGES ft: FEATURES ...".
summary=$(sed -n -E 's/^#([0-9]+)[[:space:]]+DONE[[:space:]]+cov: ([0-9]+) ft: ([0-9]+).*/\1 \2 \3/p' "$work/jpeg.log" | tail -n 1)
read -r runs edges features <<<"$summary"
echo "fuzz: ${runs:-?} runs in $seconds s, coverage ${edges:-?} edges, ${features:-?} features"
# The wrapper alone has about 60 edges; the seeds alone reach about 900 in
# libjpeg's decoder. Far fewer means libjpeg is not instrumented, so the
# run checked nothing inside it.
if [[ -z $edges || $edges -lt 500 ]]; then
    die "coverage stayed at ${edges:-no} edges: the run did not reach inside libjpeg"
fi
echo "fuzz: no failures in $seconds s"
echo "fuzz: the XSETTINGS parser, no failures in $seconds s"
