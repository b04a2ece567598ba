// Integer digits written into a small buffer inside the result, for the value emitter and
// other callers that must not allocate.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

// Writes the digits of value in radix (2 to 16) backwards, ending just before end, and returns
// where they start. At least one digit; 64 bits in octal take 22.
template <class C>
C* put_digits(C* end, uint64_t value, unsigned radix, bool upper = false) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  do {
    *--end = C(digits[value % radix]);
    value /= radix;
  } while (value);
  return end;
}

template <class C>
class int_text {
public:
  // At most 32 minimum digits are honoured.
  static constexpr size_t max_min_digits = 32;

  int_text(int64_t value, size_t min_digits = 1);

  slice<C> to_slice() const { return slice<C>(buffer_ + start_, capacity - 1 - start_); }
  operator slice<C>() const { return to_slice(); }
  const C* c_str() const { return buffer_ + start_; }

private:
  static constexpr size_t capacity = max_min_digits + 2;  // sign and terminating zero
  C buffer_[capacity];
  size_t start_;
};

extern template class int_text<char>;
extern template class int_text<char16_t>;

// "-9223372036854775808" and the like, as wide text.
inline int_text<char16_t> int64_to_wtext(int64_t number) { return int_text<char16_t>(number); }
// Narrow digits left-padded with "0" to min_digits, "-" before a negative value: -7, 3 -> "-007".
inline int_text<char> int_to_chars(int64_t value, size_t min_digits) { return int_text<char>(value, min_digits); }

}  // namespace tool
