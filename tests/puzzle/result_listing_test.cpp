// Checks which lines CollectResults keeps, their text and their order.
#include "puzzle/result_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exact_arithmetic.h"
#include "known_values.h"
#include "puzzle/collation.h"
#include "puzzle/evaluator.h"
#include "zero_to_nine_lines.h"

namespace {

using puzzle::AllResultsHi;
using puzzle::AllResultsLo;
using puzzle::CollectResults;
using puzzle::LineCollator;
using Lines = std::vector<std::string>;

// ICU's root collation; the listing's order in other collations is
// checked in collation_test.cpp.
const LineCollator& Root() {
    // Built on the first call and then shared, so every test compares lines sorted by the same
    // collator.
    static const LineCollator root("");
    return root;
}

// The value fills the first four characters, padded on the left, and stoi skips the padding: "  55
// = 9 * 3 * 2 + 1 " gives 55. A wider value would be cut, so this suits only lines whose value
// fits in four characters.
std::int32_t ValueOf(const std::string& line) { return std::stoi(line.substr(0, 4)); }

// Ranges with no line, one line or a few, and how many the larger ones give.
TEST(ResultListing, LinesPerRange) {
    struct Case {
        const char* name;
        std::int32_t lo, hi;
        std::size_t count;
        Lines lines;  // all of them, where there are few
    };
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    // The int32 range also takes in NoIntegerResult, so its count of 48 shows that the 16
    // fractional choices stay out even when the sentinel lies within the bounds.
    const Case cases[] = {
        {"zero to nine", puzzle::ZeroToNineLo, puzzle::ZeroToNineHi, 25, {}},
        {"all results", AllResultsLo, AllResultsHi, 48, {}},
        {"whole int32 range", Min, Max, 48, {}},
        {"no value occurs", 17, 23, 0, {}},
        {"lo above hi", 9, 0, 0, {}},
        {"only the sentinel", puzzle::NoIntegerResult, puzzle::NoIntegerResult, 0, {}},
        {"negative only", AllResultsLo, -1, 0, {}},
        {"the largest value", 55, 55, 1, {"  55 = 9 * 3 * 2 + 1 "}},
        {"the smallest value", 0, 0, 1, {"   0 = 9 / 3 - 2 - 1 "}},
        // Two lines, tried in the other order: the fewest that are sorted.
        {"two lines", 9, 9, 2, {"   9 = 9 - 3 + 2 + 1 ", "   9 = 9 + 3 - 2 - 1 "}},
        {"one value, four ways", 4, 4, 4, {}},
    };
    for (const Case& c : cases) {
        const Lines lines = CollectResults(c.lo, c.hi, Root());
        EXPECT_EQ(lines.size(), c.count) << c.name;
        // An empty list means that only the count is compared, as for the 25 lines of zero to
        // nine.
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines) << c.name;
        }
    }
}

// Comparing whole maps catches a missing value and an unexpected one as well as a wrong count.
TEST(ResultListing, AllResultsHaveTheKnownValueCounts) {
    std::map<std::int32_t, int> counts;
    for (const std::string& line : CollectResults(AllResultsLo, AllResultsHi, Root())) {
        ++counts[ValueOf(line)];
    }
    EXPECT_EQ(counts, WholeValueCounts);
}

TEST(ResultListing, ZeroToNineGivesTheKnownLinesInOrder) {
    const Lines expected(ZeroToNineLines.begin(), ZeroToNineLines.end());
    EXPECT_EQ(CollectResults(puzzle::ZeroToNineLo, puzzle::ZeroToNineHi, Root()), expected);
}

TEST(ResultListing, AllResultsAreInAscendingOrderOfValue) {
    const Lines lines = CollectResults(AllResultsLo, AllResultsHi, Root());
    // Lines of equal value pass in either order here; the exact order among them is pinned by the
    // zero to nine test.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return ValueOf(a) < ValueOf(b);
    }));
}

TEST(ResultListing, SortingOnlyReordersTheLinesInLoopOrder) {
    Lines sorted = CollectResults(AllResultsLo, AllResultsHi, Root());
    Lines unsorted = puzzle::CollectUnsortedResults(AllResultsLo, AllResultsHi);
    // Stops the test on a wrong size, since front() and back() need a line to exist.
    ASSERT_EQ(unsorted.size(), 48u);
    EXPECT_EQ(unsorted.front(), "  15 = 9 + 3 + 2 + 1 ");
    EXPECT_EQ(unsorted.back(), "   6 = 9 / 3 * 2 / 1 ");
    // Sorting both lists by plain string comparison removes the collator's order, so they match
    // only if they hold the same lines, each equally often.
    std::sort(sorted.begin(), sorted.end());
    std::sort(unsorted.begin(), unsorted.end());
    EXPECT_EQ(sorted, unsorted);
}

// Each line's operators, read back from its text and worked out exactly,
// give the value the line starts with; no choice is listed twice.
TEST(ResultListing, EveryLineShowsHowItsValueIsMade) {
    std::set<std::string> choices;
    for (const std::string& line : CollectResults(AllResultsLo, AllResultsHi, Root())) {
        ASSERT_EQ(line.substr(4, 5), " = 9 ") << line;
        // After the four-character value and " = 9 ", the operators stand at 9, 13 and 17: "   0 =
        // 9 / 3 - 2 - 1 " gives '/', '-' and '-'.
        const char op1 = line[9], op2 = line[13], op3 = line[17];
        EXPECT_EQ(line.substr(10, 3) + line.substr(14, 3) + line.substr(18), " 3  2  1 ") << line;
        const exact::Rational value = exact::ExactValue(op1, op2, op3);
        // Fractions are in lowest terms, so a whole value has denominator 1; 9 / 3 / 2 / 1 would
        // leave 3/2 and fail.
        EXPECT_EQ(value.den, 1) << line;
        EXPECT_EQ(value.num, ValueOf(line)) << line;
        choices.insert({op1, op2, op3});
    }
    // A repeated choice would collapse in the set and leave fewer than 48.
    EXPECT_EQ(choices.size(), 48u);
}

TEST(ResultListing, RepeatedCallsGiveTheSameLines) {
    EXPECT_EQ(CollectResults(0, 9, Root()), CollectResults(0, 9, Root()));
    EXPECT_EQ(CollectResults(AllResultsLo, AllResultsHi, Root()),
              CollectResults(AllResultsLo, AllResultsHi, Root()));
}

TEST(ResultListing, WideValuesAreWrittenInFull) {
    struct Case {
        std::int32_t value;
        const char* line;
    };
    // The value is printed as given, not computed: 9 + 3 - 2 * 1 is 10, yet the first case shows
    // 7. Short values are padded to four characters, longer ones are not cut.
    const Case cases[] = {
        {7, "   7 = 9 + 3 - 2 * 1 "},
        {-9999, "-9999 = 9 + 3 - 2 * 1 "},
        {-1000000, "-1000000 = 9 + 3 - 2 * 1 "},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648 = 9 + 3 - 2 * 1 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(puzzle::FormatResultLine(c.value, 1, 2, 3), c.line);
    }
}

}  // namespace
