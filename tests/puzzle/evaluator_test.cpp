// Checks Evaluate against exact rational arithmetic and the known value counts.
#include "puzzle/evaluator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "exact_arithmetic.h"
#include "known_values.h"

namespace {

using exact::ExactValue;
using exact::Rational;
using puzzle::Evaluate;
using puzzle::NoIntegerResult;

// Puts the evaluator's answers beside exact fractions, a table of value counts and cases worked by
// hand. ForEachChoice calls its visitor with each of the 64 operator triples, the last operator
// changing fastest, and the exhaustive tests place their checks inside that visitor. Its loops
// need the operator codes to be consecutive from Addition to Division. A fractional value is
// expected as NoIntegerResult, so those choices are compared too.
template <typename F>
void ForEachChoice(F visit) {
    for (std::int32_t op1 = puzzle::Addition; op1 <= puzzle::Division; ++op1) {
        for (std::int32_t op2 = puzzle::Addition; op2 <= puzzle::Division; ++op2) {
            for (std::int32_t op3 = puzzle::Addition; op3 <= puzzle::Division; ++op3) {
                visit(op1, op2, op3);
            }
        }
    }
}

TEST(Evaluator, EveryChoiceMatchesExactArithmetic) {
    ForEachChoice([](std::int32_t op1, std::int32_t op2, std::int32_t op3) {
        using puzzle::OperatorSymbols;
        const Rational exact =
            ExactValue(OperatorSymbols[op1], OperatorSymbols[op2], OperatorSymbols[op3]);
        // Rational is in lowest terms, so a denominator of 1 means a whole value: 9 / 3 is held as
        // 3/1, while 9 + 3 / 2 + 1 comes to 23/2 and expects the sentinel.
        const std::int32_t expected =
            exact.den == 1 ? static_cast<std::int32_t>(exact.num) : NoIntegerResult;
        EXPECT_EQ(Evaluate(op1, op2, op3), expected) << "ops " << op1 << op2 << op3;
    });
}

TEST(Evaluator, ExactlyTheDivisionsOfThreeByTwoAreFractional) {
    ForEachChoice([](std::int32_t op1, std::int32_t op2, std::int32_t op3) {
        // Comparing two truth values fails in both directions. The 2 divides 3, 27 or 3 again (9 /
        // 3), all odd, so a half remains that the final 1 cannot remove.
        EXPECT_EQ(Evaluate(op1, op2, op3) == NoIntegerResult, op2 == puzzle::Division)
            << "ops " << op1 << op2 << op3;
    });
}

TEST(Evaluator, ValueCountsOverAllChoices) {
    std::map<std::int32_t, int> counts;
    ForEachChoice([&counts](std::int32_t op1, std::int32_t op2, std::int32_t op3) {
        ++counts[Evaluate(op1, op2, op3)];
    });
    std::map<std::int32_t, int> expected = WholeValueCounts;
    // The table holds whole values only; without this entry the 16 fractional choices would make
    // the maps differ.
    expected[NoIntegerResult] = FractionalChoices;
    EXPECT_EQ(counts, expected);
}

TEST(Evaluator, KnownValues) {
    struct Case {
        const char* text;
        std::int32_t op1, op2, op3, value;
    };
    // The literal codes 1 to 4 also pin the numbering of +, -, * and /.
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
    for (std::int32_t op1 = puzzle::Addition; op1 <= puzzle::Division; ++op1) {
        for (std::int32_t op2 = puzzle::Addition; op2 <= puzzle::Division; ++op2) {
            EXPECT_EQ(Evaluate(op1, op2, puzzle::Multiplication),
                      Evaluate(op1, op2, puzzle::Division))
                << "ops " << op1 << op2;
        }
    }
}

}  // namespace
