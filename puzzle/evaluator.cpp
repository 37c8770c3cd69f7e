// The puzzle's arithmetic: one of eight fixed bracketings, picked by precedence.
#include "puzzle/evaluator.h"

#include <cassert>
#include <cmath>

namespace puzzle {
namespace {

// 0 for the additive codes (1, 2), 1 for the multiplicative ones (3, 4).
constexpr std::int32_t PrecedenceClass(std::int32_t code) { return (code - 1) / 2; }

// Applies an operator to the running value and the next constant. Only its
// class is known to the caller, so one test per class picks the operation.
long double ApplyAdditive(std::int32_t code, long double value, long double operand) {
    return code == Addition ? value + operand : value - operand;
}

long double ApplyMultiplicative(std::int32_t code, long double value, long double operand) {
    return code == Multiplication ? value * operand : value / operand;
}

long double Apply(std::int32_t code, long double value, long double operand) {
    return PrecedenceClass(code) == 0 ? ApplyAdditive(code, value, operand)
                                      : ApplyMultiplicative(code, value, operand);
}

// 9 op1 3, built in: the operands are constants.
long double NineOpThree(std::int32_t op1) {
    switch (op1) {
        case Addition:
            return 12.0L;
        case Subtraction:
            return 6.0L;
        case Multiplication:
            return 27.0L;
        default:
            return 3.0L;
    }
}

// 3 op2 2 for a multiplicative op2.
long double ThreeOpTwo(std::int32_t op2) { return op2 == Multiplication ? 6.0L : 1.5L; }

// 2 op3 1 for a multiplicative op3: times or divided by one, it stays 2.
constexpr long double TwoOpOne = 2.0L;

long double EvaluateInPrecedenceOrder(std::int32_t op1, std::int32_t op2, std::int32_t op3) {
    const std::int32_t pattern =
        4 * PrecedenceClass(op1) + 2 * PrecedenceClass(op2) + PrecedenceClass(op3);
    switch (pattern) {
        case 1:  // (9 op1 3) op2 (2 op3 1)
        case 5:
            return ApplyAdditive(op2, NineOpThree(op1), TwoOpOne);
        case 2:  // (9 op1 (3 op2 2)) op3 1
            return ApplyAdditive(op3, ApplyAdditive(op1, 9.0L, ThreeOpTwo(op2)), 1.0L);
        case 3:  // 9 op1 ((3 op2 2) op3 1)
            return ApplyAdditive(op1, 9.0L, ApplyMultiplicative(op3, ThreeOpTwo(op2), 1.0L));
        default:  // 0, 4, 6, 7: ((9 op1 3) op2 2) op3 1
            return Apply(op3, Apply(op2, NineOpThree(op1), 2.0L), 1.0L);
    }
}

}  // namespace

std::int32_t Evaluate(std::int32_t op1, std::int32_t op2, std::int32_t op3) {
    assert(op1 >= Addition && op1 <= Division);
    assert(op2 >= Addition && op2 <= Division);
    assert(op3 >= Addition && op3 <= Division);

    const long double value = EvaluateInPrecedenceOrder(op1, op2, op3);
    const long double whole = std::trunc(value);
    if (whole != value) {
        return NoIntegerResult;
    }
    return static_cast<std::int32_t>(whole);
}

}  // namespace puzzle
