// Lists the operator choices whose whole-number X lies in a range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace puzzle {

class LineCollator;

// The ranges of X the two listings ask for: 0 to 9, and every whole value.
// The second is not symmetric, by design.
inline constexpr std::int32_t ZeroToNineLo = 0;
inline constexpr std::int32_t ZeroToNineHi = 9;
inline constexpr std::int32_t AllResultsLo = -1000000;
inline constexpr std::int32_t AllResultsHi = 100000;

// The text line of one choice: X right-justified in four columns (wider
// values in full), then the three operators, e.g. "  55 = 9 * 3 * 2 + 1 ".
std::string FormatResultLine(std::int32_t value, std::int32_t op1, std::int32_t op2,
                             std::int32_t op3);

// The lines of every choice whose X is a whole number from lo to hi
// inclusive, in the order the choices are tried (op1 slowest, op3 fastest).
std::vector<std::string> CollectUnsortedResults(std::int32_t lo, std::int32_t hi);

// The same lines sorted as text by `collator`. With every X in 0..55 padded
// to four columns this puts them in ascending order of X.
std::vector<std::string> CollectResults(std::int32_t lo, std::int32_t hi,
                                        const LineCollator& collator);

}  // namespace puzzle
