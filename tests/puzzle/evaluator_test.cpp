// Checks Evaluate against exact rational arithmetic and the known value counts.
#include "puzzle/evaluator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "exact_arithmetic.h"

namespace {

using exact::ExactValue;
using exact::Rational;
using puzzle::Evaluate;
using puzzle::NoIntegerResult;

template <typename F>
void ForEachChoice(F visit) {
    for (std::int32_t op1 = 1; op1 <= 4; ++op1) {
        for (std::int32_t op2 = 1; op2 <= 4; ++op2) {
            for (std::int32_t op3 = 1; op3 <= 4; ++op3) {
                visit(op1, op2, op3);
            }
        }
    }
}

TEST(Evaluator, EveryChoiceMatchesExactArithmetic) {
    ForEachChoice([](std::int32_t op1, std::int32_t op2, std::int32_t op3) {
        const Rational exact = ExactValue("+-*/"[op1 - 1], "+-*/"[op2 - 1], "+-*/"[op3 - 1]);
        const std::int32_t expected =
            exact.den == 1 ? static_cast<std::int32_t>(exact.num) : NoIntegerResult;
        EXPECT_EQ(Evaluate(op1, op2, op3), expected) << "ops " << op1 << op2 << op3;
    });
}

TEST(Evaluator, ExactlyTheDivisionsOfThreeByTwoAreFractional) {
    ForEachChoice([](std::int32_t op1, std::int32_t op2, std::int32_t op3) {
        EXPECT_EQ(Evaluate(op1, op2, op3) == NoIntegerResult, op2 == puzzle::Division)
            << "ops " << op1 << op2 << op3;
    });
}

TEST(Evaluator, ValueCountsOverAllChoices) {
    std::map<std::int32_t, int> counts;
    ForEachChoice([&counts](std::int32_t op1, std::int32_t op2, std::int32_t op3) {
        ++counts[Evaluate(op1, op2, op3)];
    });
    const std::map<std::int32_t, int> expected{{NoIntegerResult, 16},
                                               {0, 1},
                                               {1, 2},
                                               {2, 2},
                                               {3, 3},
                                               {4, 4},
                                               {5, 4},
                                               {6, 3},
                                               {7, 2},
                                               {8, 2},
                                               {9, 2},
                                               {10, 2},
                                               {11, 1},
                                               {13, 1},
                                               {14, 3},
                                               {15, 3},
                                               {16, 1},
                                               {24, 1},
                                               {25, 2},
                                               {26, 1},
                                               {28, 1},
                                               {29, 2},
                                               {30, 1},
                                               {53, 1},
                                               {54, 2},
                                               {55, 1}};
    EXPECT_EQ(counts, expected);
}

TEST(Evaluator, KnownValues) {
    struct Case {
        const char* text;
        std::int32_t op1, op2, op3, value;
    };
    const Case cases[] = {
        {"9 + 3 + 2 + 1", 1, 1, 1, 15},
        {"9 * 3 * 2 + 1", 3, 3, 1, 55},
        {"9 / 3 - 2 - 1", 4, 2, 2, 0},
        {"9 - 3 * 2 - 1", 2, 3, 2, 2},
        {"9 + 3 * 2 - 1", 1, 3, 2, 14},
        {"9 - 3 * 2 + 1", 2, 3, 1, 4},
        {"9 + 3 / 2 + 1", 1, 4, 1, NoIntegerResult},
        {"9 / 3 / 2 / 1", 4, 4, 4, NoIntegerResult},
        {"9 * 3 - 2 * 1", 3, 2, 3, 25},
        {"9 - 3 + 2 / 1", 2, 1, 4, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Evaluate(c.op1, c.op2, c.op3), c.value) << c.text;
    }
}

TEST(Evaluator, FinalTimesOrDividedByOneAgree) {
    for (std::int32_t op1 = 1; op1 <= 4; ++op1) {
        for (std::int32_t op2 = 1; op2 <= 4; ++op2) {
            EXPECT_EQ(Evaluate(op1, op2, puzzle::Multiplication),
                      Evaluate(op1, op2, puzzle::Division))
                << "ops " << op1 << op2;
        }
    }
}

}  // namespace
