// Colours as the style system carries them (64-bit colour references) and as drawing wants
// them (32-bit ARGB), with the parser, name lookup, resolution and printing of colour text.
//
// Packed colour: red | green << 8 | blue << 16 | (255 - alpha) << 24, so that a word written
// with red in the low byte is opaque and a top byte of 0xFF is fully transparent.
// Colour reference: a packed colour when the top bit is clear; otherwise no colour (unset) or
// a system colour code added to the unset marker.
// ARGB: 0xAARRGGBB, in memory blue, green, red, alpha.
#pragma once

#include <cstdint>
#include <optional>

#include "tool/text/slice.h"

namespace tool {
template <class C, class OC>
class string_t;
using ustring = string_t<char16_t, char>;
}  // namespace tool

namespace gool {

using color_ref = uint64_t;
using packed_color = uint32_t;
using argb = uint32_t;

inline constexpr color_ref color_unset = 0x8000000000000000ull;
// The style layer's inherit marker; it shares its word with system colour 1.
inline constexpr color_ref color_inherit = color_unset + 1;

// System colour codes with a meaning of their own beyond the callback.
enum system_color_code : uint32_t {
  system_color_current = 3,             // "currentcolor"
  system_color_accent = 38,             // "window-accent-color"
  system_color_accent_text = 39,        // "window-accent-text-color"
  system_color_window_background = 40,  // "window-system-background"
};

constexpr bool is_packed(color_ref c) { return (c & color_unset) == 0; }
constexpr bool is_system_color(color_ref c) { return !is_packed(c) && c != color_unset; }
constexpr uint32_t system_color_code_of(color_ref c) { return uint32_t(c); }
// The reference of system colour code (its low byte).
constexpr color_ref system_color_ref(uint32_t code) { return color_unset + (code & 0xFF); }

constexpr packed_color make_packed(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
  return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16 | uint32_t(255 - alpha) << 24;
}
constexpr uint8_t red_of(packed_color c) { return uint8_t(c); }
constexpr uint8_t green_of(packed_color c) { return uint8_t(c >> 8); }
constexpr uint8_t blue_of(packed_color c) { return uint8_t(c >> 16); }
constexpr uint8_t alpha_of(packed_color c) { return uint8_t(255 - (c >> 24)); }

constexpr argb make_argb(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
  return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}
// Red and blue exchanged, alpha inverted; the conversion is its own inverse.
constexpr packed_color packed_from_argb(argb c) {
  return ((c >> 16) & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16 | (~c & 0xFF000000u);
}
constexpr argb argb_from_packed(packed_color c) { return packed_from_argb(c); }

// A number as a byte: truncated, clamped to 0..255, NaN as 0.
constexpr uint8_t clamp_to_byte(double v) { return v > 0 ? v < 255 ? uint8_t(v) : 255 : 0; }

// Three colour bytes, as the per-tag default styles keep them.
struct rgb_bytes {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const rgb_bytes&) const = default;
};
// Three integers, each clamped to 0..255.
constexpr rgb_bytes clamp_rgb_bytes(int red, int green, int blue) {
  auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  return {clamp(red), clamp(green), clamp(blue)};
}
// The three bytes in one integer, the first byte highest.
constexpr uint32_t pack_rgb_bytes(rgb_bytes b) { return uint32_t(b.red) << 16 | uint32_t(b.green) << 8 | b.blue; }

// Colour text: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", rgb(), rgba(), hsl(), hsv() or a name.
// Unset for empty or unrecognised text.
color_ref parse_color(tool::chars text);
// Exact lower-case named or system colour; nothing when the name is unknown.
std::optional<color_ref> color_by_name(tool::chars name);
// The drawing form; system colours go through the system colour callback.
argb resolve_color(color_ref c);
// "transparent", "rgb(r,g,b)" or "rgba(r,g,b,a%)"; empty for unset.
tool::ustring color_to_string(color_ref c);
// "rgb(r,g,b)" for an opaque ARGB colour, else "rgba(r,g,b,a%)".
tool::ustring argb_to_css_text(argb c);
// A colour that stands out against c (the editors' caret): c inverted when its luma is below
// 64 or above 196, else black on light and white on dark colours; c's alpha is kept.
argb contrast_color(argb c);

}  // namespace gool
