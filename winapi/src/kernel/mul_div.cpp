// MulDiv: the 64-bit product divided with rounding half away from zero.
#include <cstdint>
#include <cstdlib>

#include "winbase.h"

// Works on magnitudes and restores the sign last, so -5 * 1 / 2 becomes (5 + 1) / 2 = 3, then -3.
// A zero denominator or an overflow gives -1.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = int64_t(number) * numerator;
  bool negative = (product < 0) != (denominator < 0);
  uint64_t magnitude = uint64_t(std::llabs(product));
  uint64_t divisor = uint64_t(std::llabs(int64_t(denominator)));
  uint64_t quotient = (magnitude + divisor / 2) / divisor;
  // The negative side reaches one further, to -2147483648.
  if (quotient > uint64_t(INT32_MAX) + (negative ? 1 : 0)) return -1;
  return negative ? int(-int64_t(quotient)) : int(quotient);
}
