// The 25 lines "Show results 0 thorugh 9" lists, in the order the user sees
// them: ascending X, and within one X the order every collation tried gives.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 25> ZeroToNineLines{
    "   0 = 9 / 3 - 2 - 1 ", "   1 = 9 / 3 - 2 * 1 ", "   1 = 9 / 3 - 2 / 1 ",
    "   2 = 9 - 3 * 2 - 1 ", "   2 = 9 / 3 - 2 + 1 ", "   3 = 9 - 3 - 2 - 1 ",
    "   3 = 9 - 3 * 2 * 1 ", "   3 = 9 - 3 * 2 / 1 ", "   4 = 9 - 3 - 2 * 1 ",
    "   4 = 9 - 3 - 2 / 1 ", "   4 = 9 - 3 * 2 + 1 ", "   4 = 9 / 3 + 2 - 1 ",
    "   5 = 9 - 3 - 2 + 1 ", "   5 = 9 / 3 * 2 - 1 ", "   5 = 9 / 3 + 2 * 1 ",
    "   5 = 9 / 3 + 2 / 1 ", "   6 = 9 / 3 * 2 * 1 ", "   6 = 9 / 3 * 2 / 1 ",
    "   6 = 9 / 3 + 2 + 1 ", "   7 = 9 - 3 + 2 - 1 ", "   7 = 9 / 3 * 2 + 1 ",
    "   8 = 9 - 3 + 2 * 1 ", "   8 = 9 - 3 + 2 / 1 ", "   9 = 9 - 3 + 2 + 1 ",
    "   9 = 9 + 3 - 2 - 1 ",
};
