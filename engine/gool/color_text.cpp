// Printing colour references and ARGB colours back as colour text.
#include "gool/color.h"
#include "tool/format/format.h"

namespace gool {

namespace {

// The alpha as a whole percentage, truncated.
tool::ustring color_rgba_text(int r, int g, int b, int a) {
  if (a == 255) return tool::format(u"rgb(%d,%d,%d)", r, g, b);
  return tool::format(u"rgba(%d,%d,%d,%d%%)", r, g, b, a * 100 / 255);
}

}  // namespace

tool::ustring argb_to_css_text(argb c) {
  return color_rgba_text(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF), int(c >> 24));
}

tool::ustring color_to_string(color_ref c) {
  if (c == color_unset) return tool::ustring();
  // A system colour prints from its low word, as a packed colour with its code as red.
  packed_color p = packed_color(c);
  int r = red_of(p), g = green_of(p), b = blue_of(p), a = alpha_of(p);
  if (a == 0) return u"transparent";
  return color_rgba_text(r, g, b, a);
}

}  // namespace gool
