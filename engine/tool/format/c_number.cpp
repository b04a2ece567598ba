// C-form numbers through std::to_chars, whose general and fixed forms are defined as printf's
// in the C locale.
#include "tool/format/c_number.h"

#include <charconv>
#include <cmath>

namespace tool {

string c_number(double v, bool general, int precision) {
  // The longest fixed text: 309 integer digits, a sign, a point and the decimals.
  char text[320 + 64];
  if (!general && precision > 64) precision = 64;
  std::chars_format f = general ? std::chars_format::general : std::chars_format::fixed;
  std::to_chars_result r = std::to_chars(text, text + sizeof text, v, f, precision);
  return r.ec == std::errc() ? string(text, size_t(r.ptr - text)) : string();
}

}  // namespace tool
