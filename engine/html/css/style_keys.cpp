// Owner keys as a prefix-free code: each "Z" in front adds a letter to the digits that
// follow, and the digits are base-25 letters "A" to "Y", so that a longer key sorts after
// every shorter one and keys of one length sort by their digits.
#include "html/css/style_keys.h"

namespace html {

tool::string style_key(uint32_t index) {
  constexpr uint32_t base = 25;
  uint64_t n = index;
  uint64_t span = base;
  int digits = 1;
  while (n >= span) {
    n -= span;
    span *= base;
    ++digits;
  }
  tool::string key;
  for (int i = 1; i < digits; ++i) key += 'Z';
  char buffer[16];
  for (int i = digits; i-- > 0; n /= base) buffer[i] = char('A' + n % base);
  key.append(tool::chars(buffer, size_t(digits)));
  return key;
}

}  // namespace html
