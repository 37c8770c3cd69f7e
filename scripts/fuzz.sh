#!/usr/bin/env bash
# Fuzzes the JPEG decoder, then the XSETTINGS parser, each for a bounded time; fails on any crash, leak,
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

# The seeds are the project's own pictures; what the run adds stays out of the tree.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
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
status=0
build/fuzz/tests/fuzz/fuzz_jpeg "$corpus" \
    -dict=tests/fuzz/jpeg.dict -max_total_time="$seconds" -max_len=32768 \
    -malloc_limit_mb=96 -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix=fuzz-artifacts/ 2>"$corpus.log" || status=$?
if [[ $status -ne 0 ]]; then
    tail -n 60 "$corpus.log" >&2
    rm -f "$corpus.log"
    die "the decoder failed on an input, kept in fuzz-artifacts/; add it to tests/data/jpeg/regressions/"
fi

# libFuzzer's last line: "#RUNS DONE cov: EDGES ft: FEATURES ...".
summary=$(sed -n -E 's/^#([0-9]+)[[:space:]]+DONE[[:space:]]+cov: ([0-9]+) ft: ([0-9]+).*/\1 \2 \3/p' "$corpus.log" | tail -n 1)
read -r runs edges features <<<"$summary"
rm -f "$corpus.log"
echo "fuzz: ${runs:-?} runs in $seconds s, coverage ${edges:-?} edges, ${features:-?} features"
# The wrapper alone has about 60 edges; the seeds alone reach about 900 in
# libjpeg's decoder. Far fewer means libjpeg is not instrumented, so the
# run checked nothing inside it.
if [[ -z $edges || $edges -lt 500 ]]; then
    die "coverage stayed at ${edges:-no} edges: the run did not reach inside libjpeg"
fi
echo "fuzz: no failures in $seconds s"

# The XSETTINGS parser, from no seed: its format is small enough for the
# fuzzer to find it alone.
xsettings_corpus=$(mktemp -d)
trap 'rm -rf "$corpus" "$xsettings_corpus"' EXIT
status=0
build/fuzz/tests/fuzz/fuzz_xsettings "$xsettings_corpus" -max_total_time="$seconds" -max_len=4096 \
    -malloc_limit_mb=96 -timeout=10 -artifact_prefix=fuzz-artifacts/ 2>"$xsettings_corpus.log" || status=$?
if [[ $status -ne 0 ]]; then
    tail -n 60 "$xsettings_corpus.log" >&2
    rm -f "$xsettings_corpus.log"
    die "the XSETTINGS parser failed on an input, kept in fuzz-artifacts/"
fi
rm -f "$xsettings_corpus.log"
echo "fuzz: the XSETTINGS parser, no failures in $seconds s"
