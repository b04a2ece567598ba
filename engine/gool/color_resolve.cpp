// Turning colour references into the drawing form.
#include "gool/color.h"
#include "gool/system_colors.h"

namespace gool {
namespace {

argb through_callback(uint32_t code) { return system_color_callback(system_color_tag + code); }

// Black or white, whichever stands out against the accent colour.
argb accent_text_color() {
  argb accent = through_callback(system_color_accent);
  uint32_t r = (accent >> 16) & 0xFF, g = (accent >> 8) & 0xFF, b = accent & 0xFF;
  return r + 2 * g + b >= 512 ? 0xFF000000u : 0xFFFFFFFFu;
}

}  // namespace

argb resolve_color(color_ref c) {
  if (is_packed(c)) return argb_from_packed(packed_color(c));
  if (c == color_unset) return 0x00FFFFFFu;
  switch (uint32_t code = system_color_code_of(c)) {
    case system_color_accent_text: return accent_text_color();
    case system_color_window_background: return 0x00282828u;
    default: return through_callback(code);
  }
}

}  // namespace gool
