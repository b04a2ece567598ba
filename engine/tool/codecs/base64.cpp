// Groups of three bytes give four characters, most significant bits first; a final group of
// one or two bytes is completed with "=". The line counter only counts complete groups, so
// a line feed also ends input whose length is a multiple of 60, but never a padded group.
#include "tool/codecs/base64.h"

#include "tool/containers/array.h"

namespace tool {

namespace {

const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int line_length = 80;

}  // namespace

void base64_encode(bytes data, array<char>& out) {
  size_t full = data.length / 3 * 3;
  out.reserve(out.length() + (data.length + 2) / 3 * 4 + data.length / 60 + 1);
  int line = 0;
  for (size_t i = 0; i < full; i += 3) {
    uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
    char group[4] = {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], alphabet[v & 63]};
    out.append(group, 4);
    line += 4;
    if (line > line_length - 1) {
      out.push('\n');
      line = 0;
    }
  }
  size_t left = data.length - full;
  if (left == 0) return;
  uint32_t v = uint32_t(data[full]) << 16 | (left == 2 ? uint32_t(data[full + 1]) << 8 : 0);
  char group[4] = {alphabet[v >> 18], alphabet[(v >> 12) & 63], left == 2 ? alphabet[(v >> 6) & 63] : '=', '='};
  out.append(group, 4);
}

}  // namespace tool
