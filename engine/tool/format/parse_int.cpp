// The small signed-integer reader of narrow text that path data is read with. White space is
// the ASCII set of the "C" locale, so that bytes of multi-byte UTF-8 never count as space.
#include "tool/format/formatted_input.h"

#include "tool/text/ascii.h"

namespace tool {

bool parse_int(chars& s, int32_t& result) {
  bool negative = !s.empty() && s[0] == '-';
  if (negative || (!s.empty() && s[0] == '+')) s.prune(1);
  while (!s.empty() && ascii::is_space(s[0])) s.prune(1);
  if (s.empty() || !ascii::is_digit(s[0])) return false;
  uint32_t magnitude = 0;
  for (; !s.empty() && ascii::is_digit(s[0]); s.prune(1)) magnitude = magnitude * 10 + uint32_t(s[0] - '0');
  result = int32_t(negative ? 0u - magnitude : magnitude);
  return true;
}

}  // namespace tool
