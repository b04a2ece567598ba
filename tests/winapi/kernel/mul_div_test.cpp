/*
 * Runs MulDiv over a table of factors and divisors that covers rounding, signs, a zero divisor and
 * the limits of int.
 */
#include <gtest/gtest.h>

#include <climits>

#include "windows.h"

TEST(MulDiv, RoundsHalfAwayFromZeroAndFailsWithMinusOne) {
  // 10 * 120 / 96 is 12.5 and gives 13; 7 * 3 / -2 is -10.5 and gives -11. The failure value -1 is
  // also a real result, as for -1 * 1 / 2.
  struct {
    int a, b, c, expected;
  } cases[] = {
      {1, 1, 2, 1},          {-1, 1, 2, -1},      {3, 2, 4, 2},           {-3, 2, 4, -2},
      {10, 120, 96, 13},     {10, 144, 96, 15},   {7, 3, -2, -11},        {-7, -3, 2, 11},
      {1, 1, 3, 0},          {2, 1, 3, 1},        {5, 1, 0, -1},          {INT_MAX, 2, 1, -1},
      {INT_MIN, 1, 1, INT_MIN}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, 2, 2, INT_MIN}, {0, 5, 7, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}
