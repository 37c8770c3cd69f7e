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
#include "puzzle/evaluator.h"
#include "zero_to_nine_lines.h"

namespace {

using puzzle::CollectResults;

constexpr std::int32_t AllLo = -1000000;
constexpr std::int32_t AllHi = 100000;

std::int32_t ValueOf(const std::string& line) { return std::stoi(line.substr(0, 4)); }

std::map<std::int32_t, int> ValueCounts(const std::vector<std::string>& lines) {
    std::map<std::int32_t, int> counts;
    for (const std::string& line : lines) {
        ++counts[ValueOf(line)];
    }
    return counts;
}

TEST(ResultListing, LineCountsPerRange) {
    struct Case {
        const char* name;
        std::int32_t lo, hi;
        std::size_t lines;
    };
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {"zero to nine", 0, 9, 25},
        {"all results", AllLo, AllHi, 48},
        {"whole int32 range", Min, Max, 48},
        {"no value occurs", 17, 23, 0},
        {"lo above hi", 9, 0, 0},
        {"only the sentinel", puzzle::NoIntegerResult, puzzle::NoIntegerResult, 0},
        {"negative only", AllLo, -1, 0},
        {"one value", 55, 55, 1},
        {"one value, four ways", 4, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollectResults(c.lo, c.hi).size(), c.lines) << c.name;
    }
}

TEST(ResultListing, ZeroToNineHasTheKnownValueCounts) {
    const std::map<std::int32_t, int> expected{{0, 1}, {1, 2}, {2, 2}, {3, 3}, {4, 4},
                                               {5, 4}, {6, 3}, {7, 2}, {8, 2}, {9, 2}};
    EXPECT_EQ(ValueCounts(CollectResults(0, 9)), expected);
}

TEST(ResultListing, AllResultsCoverEveryWholeValueOnce) {
    const std::vector<std::string> lines = CollectResults(AllLo, AllHi);
    const std::map<std::int32_t, int> expected{
        {0, 1},  {1, 2},  {2, 2},  {3, 3},  {4, 4},  {5, 4},  {6, 3},  {7, 2},  {8, 2},
        {9, 2},  {10, 2}, {11, 1}, {13, 1}, {14, 3}, {15, 3}, {16, 1}, {24, 1}, {25, 2},
        {26, 1}, {28, 1}, {29, 2}, {30, 1}, {53, 1}, {54, 2}, {55, 1}};
    EXPECT_EQ(ValueCounts(lines), expected);
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
    for (const std::string& line : lines) {
        EXPECT_NE(line[13], '/') << "3 / 2 is never whole: " << line;
    }
}

TEST(ResultListing, LinesAreInAscendingOrderOfValue) {
    for (const auto& [lo, hi] : {std::pair{0, 9}, std::pair{AllLo, AllHi}}) {
        const std::vector<std::string> lines = CollectResults(lo, hi);
        EXPECT_TRUE(std::is_sorted(
            lines.begin(), lines.end(),
            [](const std::string& a, const std::string& b) { return ValueOf(a) < ValueOf(b); }))
            << "range " << lo << ".." << hi;
    }
}

TEST(ResultListing, SortingOnlyReordersTheLinesInLoopOrder) {
    std::vector<std::string> sorted = CollectResults(AllLo, AllHi);
    std::vector<std::string> unsorted = puzzle::CollectUnsortedResults(AllLo, AllHi);
    ASSERT_EQ(unsorted.size(), 48u);
    EXPECT_EQ(unsorted.front(), "  15 = 9 + 3 + 2 + 1 ");
    EXPECT_EQ(unsorted.back(), "   6 = 9 / 3 * 2 / 1 ");
    std::sort(sorted.begin(), sorted.end());
    std::sort(unsorted.begin(), unsorted.end());
    EXPECT_EQ(sorted, unsorted);
}

TEST(ResultListing, LineText) {
    EXPECT_EQ(CollectResults(55, 55), std::vector<std::string>{"  55 = 9 * 3 * 2 + 1 "});
    EXPECT_EQ(CollectResults(0, 0), std::vector<std::string>{"   0 = 9 / 3 - 2 - 1 "});
    for (const std::string& line : CollectResults(AllLo, AllHi)) {
        EXPECT_EQ(line.size(), 21u) << '"' << line << '"';
    }
}

TEST(ResultListing, ZeroToNineGivesTheKnownLinesInOrder) {
    const std::vector<std::string> expected(ZeroToNineLines.begin(), ZeroToNineLines.end());
    EXPECT_EQ(CollectResults(0, 9), expected);
}

// Each line's operators, read back from its text and worked out exactly,
// give the value the line starts with.
TEST(ResultListing, EveryLineShowsHowItsValueIsMade) {
    const std::vector<std::string> lines = CollectResults(AllLo, AllHi);
    std::set<std::string> choices;
    for (const std::string& line : lines) {
        ASSERT_EQ(line.substr(4, 5), " = 9 ") << line;
        const char op1 = line[9], op2 = line[13], op3 = line[17];
        EXPECT_EQ(line.substr(10, 3) + line.substr(14, 3) + line.substr(18), " 3  2  1 ") << line;
        const exact::Rational value = exact::ExactValue(op1, op2, op3);
        EXPECT_EQ(value.den, 1) << line;
        EXPECT_EQ(value.num, ValueOf(line)) << line;
        choices.insert({op1, op2, op3});
    }
    EXPECT_EQ(choices.size(), 48u);
}

TEST(ResultListing, RepeatedCallsGiveTheSameLines) {
    EXPECT_EQ(CollectResults(0, 9), CollectResults(0, 9));
    EXPECT_EQ(CollectResults(AllLo, AllHi), CollectResults(AllLo, AllHi));
}

TEST(ResultListing, WideValuesAreWrittenInFull) {
    struct Case {
        std::int32_t value;
        const char* line;
    };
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
