// The parser of colour text used by attributes, style values and scripts: hexadecimal forms,
// rgb(), rgba(), hsl(), hsv() and names. The function forms are recognised by wildcard
// patterns, case-sensitive and without white space around them; their components are read
// leniently (missing digits read as 0) and clamped.
#include <algorithm>

#include "gool/color.h"
#include "gool/color_space.h"
#include "tool/text/ascii.h"
#include "tool/text/slice.h"
#include "tool/unicode/wildcard.h"

namespace gool {
namespace {

void skip_space(tool::chars& s) {
  while (s.length && tool::ascii::is_space(s.first())) s.prune(1);
}

// A number read from the front of a component, and whether "%" follows it directly.
struct component {
  double number = 0;
  bool percent = false;
};

bool percent_follows(tool::chars s) { return s.length && s.first() == '%'; }

// Leading white space, then decimal digits as an unsigned integer (no digits: 0). The value
// saturates instead of wrapping, which clamping to a byte cannot tell apart.
component read_unsigned(tool::chars s) {
  skip_space(s);
  constexpr uint32_t cap = 1000000;
  uint32_t n = 0;
  for (; s.length && tool::ascii::is_digit(s.first()); s.prune(1)) n = std::min(cap, n * 10 + uint32_t(s.first() - '0'));
  return {double(n), percent_follows(s)};
}

// Leading white space, an optional sign, digits with an optional fraction; the fallback when
// there are no digits.
component read_decimal(tool::chars s, double fallback) {
  skip_space(s);
  bool negative = s.length && s.first() == '-';
  if (s.length && (s.first() == '-' || s.first() == '+')) s.prune(1);
  double n = 0;
  bool any = false;
  for (; s.length && tool::ascii::is_digit(s.first()); s.prune(1), any = true) n = n * 10 + (s.first() - '0');
  if (s.length && s.first() == '.') {
    s.prune(1);
    for (double scale = 0.1; s.length && tool::ascii::is_digit(s.first()); s.prune(1), scale /= 10, any = true)
      n += (s.first() - '0') * scale;
  }
  if (!any) return {fallback, false};
  return {negative ? -n : n, percent_follows(s)};
}

// An rgb component: percentages are taken of 255 with integer division.
uint8_t rgb_channel(tool::chars piece) {
  component c = read_unsigned(piece);
  return clamp_to_byte(c.percent ? double(uint32_t(c.number) * 255 / 100) : c.number);
}

uint8_t rgba_alpha(tool::chars piece) {
  component c = read_decimal(piece, 1);
  double a = c.number * 255;
  if (c.percent) a /= 100;
  return clamp_to_byte(a);  // the conversion truncates
}

// The comma-separated pieces between a function's parenthesis and its end, empty pieces kept.
// Returns how many pieces there were; only the first max are stored.
template <size_t max>
size_t split_arguments(tool::chars text, size_t prefix, tool::chars (&pieces)[max]) {
  tool::chars rest = text.sub(prefix, text.length - prefix - 1);
  size_t n = 0;
  for (;;) {
    int64_t comma = rest.index_of(',');
    tool::chars piece = comma < 0 ? rest : rest.head(size_t(comma));
    if (n < max) pieces[n] = piece;
    ++n;
    if (comma < 0) return n;
    rest.prune(size_t(comma) + 1);
  }
}

// "#" followed by 3, 4, 6 or 8 digits; a character that is no digit stops the reading and
// leaves the components not yet read at their defaults.
color_ref parse_hex(tool::chars digits) {
  size_t n = digits.length;
  if (n != 3 && n != 4 && n != 6 && n != 8) return color_unset;
  size_t width = n <= 4 ? 1 : 2;
  uint8_t parts[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / width; ++i) {
    int hi = tool::ascii::hex_value(digits[i * width]);
    int lo = width == 1 ? hi : tool::ascii::hex_value(digits[i * width + 1]);
    if (hi < 0 || lo < 0) break;
    parts[i] = uint8_t(hi << 4 | lo);
  }
  return make_packed(parts[0], parts[1], parts[2], parts[3]);
}

color_ref parse_rgb(tool::chars text, size_t prefix, bool with_alpha) {
  tool::chars pieces[4];
  size_t n = split_arguments(text, prefix, pieces);
  if (n < (with_alpha ? 4u : 3u)) return color_unset;
  uint8_t alpha = with_alpha ? rgba_alpha(pieces[3]) : 255;
  return make_packed(rgb_channel(pieces[0]), rgb_channel(pieces[1]), rgb_channel(pieces[2]), alpha);
}

// hsl() and hsv(): hue in degrees, the other two as percentages.
struct hue_triple {
  double hue, second, third;
};
hue_triple read_hue_triple(tool::chars text) {
  tool::chars pieces[3];
  split_arguments(text, 4, pieces);
  auto fraction = [](tool::chars p) { return std::clamp(read_unsigned(p).number, 0.0, 100.0) / 100; };
  return {std::clamp(read_unsigned(pieces[0]).number, 0.0, 360.0), fraction(pieces[1]), fraction(pieces[2])};
}

color_ref from_rgb_bytes(rgb_bytes b) { return make_packed(b.red, b.green, b.blue); }

}  // namespace

color_ref parse_color(tool::chars text) {
  if (text.empty()) return color_unset;
  if (text.first() == '#') return parse_hex(text.sub(1));
  if (tool::matches_wildcard(text, "rgba(*,*,*,*)")) return parse_rgb(text, 5, true);
  if (tool::matches_wildcard(text, "rgb(*,*,*)")) return parse_rgb(text, 4, false);
  if (tool::matches_wildcard(text, "hsl(*,*,*)")) {
    hue_triple t = read_hue_triple(text);
    return from_rgb_bytes(hsl_to_rgb_bytes(t.hue, t.second, t.third));
  }
  if (tool::matches_wildcard(text, "hsv(*,*,*)")) {
    hue_triple t = read_hue_triple(text);
    return from_rgb_bytes(hsv_to_rgb_bytes(std::min(t.hue, 359.99), t.second, t.third));
  }
  return color_by_name(text).value_or(color_unset);
}

}  // namespace gool
