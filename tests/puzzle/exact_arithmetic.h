// Exact rational arithmetic for 9 op 3 op 2 op 1, worked out independently of the evaluator.
#pragma once

#include <array>
#include <cstdint>
#include <numeric>

namespace exact {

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

// 9 op1 3 op2 2 op3 1, each op one of '+', '-', '*', '/', by the schoolbook
// rule: gather each run of * and / into a term from left to right, then add
// and subtract the terms from left to right.
inline Rational ExactValue(char op1, char op2, char op3) {
    const std::array<Rational, 4> operands{{{9}, {3}, {2}, {1}}};
    const std::array<char, 3> ops{op1, op2, op3};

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

}  // namespace exact
