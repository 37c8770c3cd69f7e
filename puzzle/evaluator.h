// Evaluates X = 9 op 3 op 2 op 1 for one choice of the three operators.
#pragma once

#include <cstdint>
#include <string_view>

namespace puzzle {

// Operator codes, in the order the puzzle enumerates them. Codes 1 and 2 are
// additive, 3 and 4 multiplicative.
inline constexpr std::int32_t Addition = 1;
inline constexpr std::int32_t Subtraction = 2;
inline constexpr std::int32_t Multiplication = 3;
inline constexpr std::int32_t Division = 4;

// Maps an operator code (1 to 4) to the character printed for it.
struct OperatorTable {
    std::string_view symbols;
    constexpr char operator[](std::int32_t code) const { return symbols[code - 1]; }
};
inline constexpr OperatorTable OperatorSymbols{"+-*/"};

// What Evaluate returns when X has a fractional part.
inline constexpr std::int32_t NoIntegerResult = -9999;

// X for the operators op1 (between 9 and 3), op2 (between 3 and 2) and op3
// (between 2 and 1), each a code from 1 to 4, with the usual precedence.
// Returns NoIntegerResult when X is not a whole number.
std::int32_t Evaluate(std::int32_t op1, std::int32_t op2, std::int32_t op3);

}  // namespace puzzle
