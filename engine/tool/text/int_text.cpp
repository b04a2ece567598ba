// Digits are written backwards from the end of the buffer and padded with zeros to the minimum
// count; the magnitude is taken unsigned, so the most negative value keeps all its digits.
#include "tool/text/int_text.h"

namespace tool {

template <class C>
int_text<C>::int_text(int64_t value, size_t min_digits) {
  if (min_digits > max_min_digits) min_digits = max_min_digits;
  C* end = buffer_ + capacity - 1;
  *end = 0;
  // The magnitude in unsigned arithmetic, so the most negative value keeps all its digits.
  uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  C* p = put_digits(end, magnitude, 10);
  while (size_t(end - p) < min_digits) *--p = C('0');
  if (value < 0) *--p = C('-');
  start_ = size_t(p - buffer_);
}

template class int_text<char>;
template class int_text<char16_t>;

}  // namespace tool
