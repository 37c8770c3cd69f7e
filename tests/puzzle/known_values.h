// The whole values X = 9 op 3 op 2 op 1 takes, worked out by hand, and how
// many of the 64 operator choices give each. The other 16 choices, those
// with 3 / 2 in the middle, give no whole value.
#pragma once

#include <cstdint>
#include <map>

inline const std::map<std::int32_t, int> WholeValueCounts{
    {0, 1},  {1, 2},  {2, 2},  {3, 3},  {4, 4},  {5, 4},  {6, 3},  {7, 2},  {8, 2},
    {9, 2},  {10, 2}, {11, 1}, {13, 1}, {14, 3}, {15, 3}, {16, 1}, {24, 1}, {25, 2},
    {26, 1}, {28, 1}, {29, 2}, {30, 1}, {53, 1}, {54, 2}, {55, 1}};

inline constexpr int FractionalChoices = 16;
