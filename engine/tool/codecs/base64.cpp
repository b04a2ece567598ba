// Groups of three bytes give four characters, most significant bits first; a final group of
// one or two bytes is completed with "=". The line counter only counts complete groups, so
// a line feed also ends input whose length is a multiple of 60, but never a padded group.
// Decoding gathers six bits per alphabet character and writes each full byte.
#include "tool/codecs/base64.h"

#include "tool/containers/array.h"

namespace tool {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int line_length = 80;

// The six bits of an alphabet character, or -1.
constexpr struct sextet_table {
  int8_t of[256];
  constexpr sextet_table() : of() {
    for (int c = 0; c < 256; ++c) of[c] = -1;
    for (int i = 0; i < 64; ++i) of[uint8_t(alphabet[i])] = int8_t(i);
  }
} sextets;

}  // namespace

void base64_decode(chars text, array<uint8_t>& out) {
  out.reserve(out.length() + text.length / 4 * 3 + 3);
  uint32_t bits = 0;
  int held = 0;
  for (char c : text) {
    int v = sextets.of[uint8_t(c)];
    if (v < 0) continue;
    bits = bits << 6 | uint32_t(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push(uint8_t(bits >> held));
    }
  }
}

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
