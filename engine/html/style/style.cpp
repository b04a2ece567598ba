// Values derived from the computed style: the larger overflow, the box mode of each axis, and the
// border and padding widths as they are used.
#include "html/style/style.h"

#include <algorithm>


namespace html {
namespace {

constexpr int32_t or_zero(int32_t code) { return code == style::unset ? 0 : code; }

}  // namespace

int32_t style::max_overflow() const { return std::max(or_zero(overflow_x), or_zero(overflow_y)); }

int32_t style::box_mode(int axis) const {
  if (box_sizing != unset) return box_sizing;
  int32_t overflow = axis == 0 ? overflow_x : overflow_y;
  return overflow >= overflow_scroll && overflow <= overflow_scroll_indicator ? 1 : 0;
}

length style::used_border_width(int s) const {
  int32_t kind = border_styles[s];
  if (kind == unset || kind == 0 || box_mode(s & 1) >= 2) return length::make_ppx(0);
  return border_widths[s].is_undefined() ? length::make_keyword(length::kw_medium) : border_widths[s];
}

length style::used_padding(int s) const {
  return box_mode(s & 1) != 0 ? length::make_ppx(0) : paddings[s];
}

}  // namespace html
