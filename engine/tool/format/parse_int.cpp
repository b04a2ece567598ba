// The small signed-integer reader of narrow text that path data is read with. White space is
// the ASCII set of the "C" locale, so that bytes of multi-byte UTF-8 never count as space.
#include "tool/format/formatted_input.h"

namespace tool {

namespace {

bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_decimal(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool parse_int(chars& s, int32_t& result) {
  bool negative = !s.empty() && s[0] == '-';
  if (negative || (!s.empty() && s[0] == '+')) s.prune(1);
  while (!s.empty() && is_ascii_space(s[0])) s.prune(1);
  if (s.empty() || !is_decimal(s[0])) return false;
  uint32_t magnitude = 0;
  for (; !s.empty() && is_decimal(s[0]); s.prune(1)) magnitude = magnitude * 10 + uint32_t(s[0] - '0');
  result = int32_t(negative ? 0u - magnitude : magnitude);
  return true;
}

}  // namespace tool
