// Checks Evaluate against exact rational arithmetic and the known value counts.
#include "puzzle/evaluator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <numeric>

namespace {

using puzzle::Evaluate;
using puzzle::NoIntegerResult;

// An exact fraction, kept in lowest terms with a positive denominator.
struct Rational {
    std::int64_t num;
    std::int64_t den = 1;

    static Rational Of(std::int64_t n, std::int64_t d) {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        const std::int64_t g = std::gcd(n, d);
        return {n / g, d / g};
    }
    friend Rational operator+(Rational a, Rational b) {
        return Of(a.num * b.den + b.num * a.den, a.den * b.den);
    }
    friend Rational operator-(Rational a, Rational b) {
        return Of(a.num * b.den - b.num * a.den, a.den * b.den);
    }
    friend Rational operator*(Rational a, Rational b) { return Of(a.num * b.num, a.den * b.den); }
    friend Rational operator/(Rational a, Rational b) { return Of(a.num * b.den, a.den * b.num); }
};

// 9 op 3 op 2 op 1 by the schoolbook rule: gather each run of * and / into a
// term from left to right, then add and subtract the terms from left to right.
Rational ExactValue(std::int32_t op1, std::int32_t op2, std::int32_t op3) {
    const std::array<Rational, 4> operands{{{9}, {3}, {2}, {1}}};
    const std::array<char, 3> ops{"+-*/"[op1 - 1], "+-*/"[op2 - 1], "+-*/"[op3 - 1]};

    Rational sum{0};
    char pending_sign = '+';
    Rational term = operands[0];
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const Rational next = operands[i + 1];
        switch (ops[i]) {
            case '*':
                term = term * next;
                break;
            case '/':
                term = term / next;
                break;
            default:
                sum = pending_sign == '+' ? sum + term : sum - term;
                pending_sign = ops[i];
                term = next;
        }
    }
    return pending_sign == '+' ? sum + term : sum - term;
}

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
        const Rational exact = ExactValue(op1, op2, op3);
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

TEST(Evaluator, OperatorSymbolsFollowTheCodes) {
    EXPECT_EQ(puzzle::OperatorSymbols[puzzle::Addition], '+');
    EXPECT_EQ(puzzle::OperatorSymbols[puzzle::Subtraction], '-');
    EXPECT_EQ(puzzle::OperatorSymbols[puzzle::Multiplication], '*');
    EXPECT_EQ(puzzle::OperatorSymbols[puzzle::Division], '/');
}

}  // namespace
