// Times the engine; the byte-order listing is the floor the collation is measured against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/collation.h"
#include "puzzle/evaluator.h"
#include "puzzle/result_listing.h"

namespace {

using puzzle::AllResultsHi;
using puzzle::AllResultsLo;
using puzzle::ZeroToNineHi;
using puzzle::ZeroToNineLo;

void BM_EvaluateAllChoices(benchmark::State& state) {
    for (auto _ : state) {
        std::int32_t sum = 0;
        for (std::int32_t op1 = puzzle::Addition; op1 <= puzzle::Division; ++op1) {
            for (std::int32_t op2 = puzzle::Addition; op2 <= puzzle::Division; ++op2) {
                for (std::int32_t op3 = puzzle::Addition; op3 <= puzzle::Division; ++op3) {
                    sum += puzzle::Evaluate(op1, op2, op3);
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EvaluateAllChoices);

void BM_CollectResults(benchmark::State& state) {
    const auto lo = static_cast<std::int32_t>(state.range(0));
    const auto hi = static_cast<std::int32_t>(state.range(1));
    // Made once per process, as the program keeps it; not part of a call.
    const puzzle::LineCollator& collator = puzzle::KeptLineCollator("");
    for (auto _ : state) {
        benchmark::DoNotOptimize(puzzle::CollectResults(lo, hi, collator));
    }
}
BENCHMARK(BM_CollectResults)
    ->Args({ZeroToNineLo, ZeroToNineHi})
    ->Args({AllResultsLo, AllResultsHi});

// The same evaluations and formatting, sorted by plain byte comparison.
void BM_CollectResultsByteOrderFloor(benchmark::State& state) {
    const auto lo = static_cast<std::int32_t>(state.range(0));
    const auto hi = static_cast<std::int32_t>(state.range(1));
    for (auto _ : state) {
        std::vector<std::string> lines = puzzle::CollectUnsortedResults(lo, hi);
        std::sort(lines.begin(), lines.end());
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_CollectResultsByteOrderFloor)
    ->Args({ZeroToNineLo, ZeroToNineHi})
    ->Args({AllResultsLo, AllResultsHi});

// ICU keeps the rules it has loaded, so this is the cost of every collator after
// the first; the first in a process also loads them (a fraction of a millisecond).
void BM_MakeCollator(benchmark::State& state) {
    for (auto _ : state) {
        const puzzle::LineCollator collator("de_DE");
        benchmark::DoNotOptimize(&collator);
    }
}
BENCHMARK(BM_MakeCollator);

}  // namespace

BENCHMARK_MAIN();
