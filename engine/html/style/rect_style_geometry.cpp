// The box part's geometry questions: the border width a side takes, whether two box parts lay
// out differently, and whether a box's height follows its content.
#include "html/style/rect_style.h"

namespace html {

namespace {

// Two undefined lengths count as the same without being compared; once either is set, equals()
// decides.
bool geometry_length_differs(const length& a, const length& b) {
  return (!a.is_undefined() || !b.is_undefined()) && !a.equals(b);
}

// Covers only min-content and max-content; auto is tested separately where it matters.
bool is_intrinsic_keyword(const length& l) {
  return l.is_keyword(length::kw_min_content) || l.is_keyword(length::kw_max_content);
}

}  // namespace

length rect_style::used_border_width(int side) const {
  int32_t s = border_style[side];
  // An unset, inherited or none (0) style gives a width of zero, whatever width was declared.
  if (!int_is_set(s) || int_is_inherit(s) || s == 0) return length::make_ppx(0);
  return border_width[side].is_undefined() ? length::make_keyword(length::kw_medium) : border_width[side];
}

bool rect_style::box_differs(const rect_style& o) const {
  // Borders are compared by used width, so a changed width under style none makes no difference.
  for (int side = 0; side < 4; ++side)
    if (!used_border_width(side).equals(o.used_border_width(side))) return true;
  for (int side = 0; side < 4; ++side)
    if (geometry_length_differs(padding[side], o.padding[side])) return true;
  for (int side = 0; side < 4; ++side)
    if (geometry_length_differs(margin[side], o.margin[side])) return true;
  // A new size field counts as geometry only once it is listed here.
  const length rect_style::*sizes[] = {&rect_style::width,     &rect_style::height,     &rect_style::min_width,
                                       &rect_style::min_height, &rect_style::max_width, &rect_style::max_height,
                                       &rect_style::border_spacing_x, &rect_style::border_spacing_y};
  for (auto field : sizes)
    if (geometry_length_differs(this->*field, o.*field)) return true;
  // An unset visibility compares as 0.
  return int_or_zero(visibility) != int_or_zero(o.visibility);
}

bool rect_style::height_depends_on_content() const {
  if (is_intrinsic_keyword(width) || is_intrinsic_keyword(min_width) || is_intrinsic_keyword(max_width)) return true;
  // An undefined height counts as auto. With a definite height, only an intrinsic minimum or
  // maximum height still gives true.
  if (height.is_undefined() || height.is_keyword(length::kw_auto) || is_intrinsic_keyword(height)) return true;
  return is_intrinsic_keyword(min_height) || is_intrinsic_keyword(max_height);
}

}  // namespace html
