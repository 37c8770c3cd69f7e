// Tries all 64 operator choices, keeps those in range and sorts their lines.
#include "puzzle/result_listing.h"

#include <algorithm>
#include <cstdio>

#include "puzzle/collation.h"
#include "puzzle/evaluator.h"

namespace puzzle {

std::string FormatResultLine(std::int32_t value, std::int32_t op1, std::int32_t op2,
                             std::int32_t op3) {
    // Each symbol gets its own terminator because %s needs a C string. The codes must be 1 to 4,
    // as they index the symbol table directly.
    const char symbol1[] = {OperatorSymbols[op1], '\0'};
    const char symbol2[] = {OperatorSymbols[op2], '\0'};
    const char symbol3[] = {OperatorSymbols[op3], '\0'};
    // Room for the longest int32 and the fixed text around it.
    char line[48];
    // The longest value, -2147483648, takes 11 characters and the rest 17, so 28 fit in the buffer
    // and the returned length is exactly what was written.
    const int length = std::snprintf(line, sizeof line, "%4d = 9 %s 3 %s 2 %s 1 ", value, symbol1,
                                     symbol2, symbol3);
    return std::string(line, static_cast<std::size_t>(length));
}

// Evaluates all 4 * 4 * 4 choices on each call, whatever the range; lo greater than hi gives an
// empty list.
std::vector<std::string> CollectUnsortedResults(std::int32_t lo, std::int32_t hi) {
    std::vector<std::string> lines;
    for (std::int32_t op1 = Addition; op1 <= Division; ++op1) {
        for (std::int32_t op2 = Addition; op2 <= Division; ++op2) {
            for (std::int32_t op3 = Addition; op3 <= Division; ++op3) {
                const std::int32_t value = Evaluate(op1, op2, op3);
                // The all-results range holds the sentinel itself, so it
                // needs its own test.
                if (value >= lo && value <= hi && value != NoIntegerResult) {
                    lines.push_back(FormatResultLine(value, op1, op2, op3));
                }
            }
        }
    }
    return lines;
}

std::vector<std::string> CollectResults(std::int32_t lo, std::int32_t hi,
                                        const LineCollator& collator) {
    std::vector<std::string> lines = CollectUnsortedResults(lo, hi);
    if (lines.size() >= 2) {
        // No two lines are alike, since their operators differ, and Less breaks ties by bytes. The
        // result is therefore fully determined even though std::sort is not stable.
        std::sort(lines.begin(), lines.end(),
                  [&collator](const std::string& a, const std::string& b) {
                      return collator.Less(a, b);
                  });
    }
    return lines;
}

}  // namespace puzzle
