// The writers of the overflow, scroll-manner, float, page-break, mapping, popup-position and
// drag-and-drop rows. The two-axis properties parse into scratch fields copied to both axes.
#include "html/style/overflow_values.h"
#include "html/style/property_custom.h"
#include "html/style/style.h"

namespace html::property_custom {

// Parses once and copies the outcome to both axes, accepted or not. With a single item the scratch
// manner is still empty, so the shorthand also clears the scroll manners set before it.
bool set_overflow(const property_input& in) {
  int32_t code = style_marker::not_set;
  tool::value manner;
  bool ok = parse_overflow_value(code, manner, in.items);
  in.target.overflow_x = in.target.overflow_y = code;
  in.target.scroll_manner_x = in.target.scroll_manner_y = manner;
  return ok;
}

// Parses straight into the fields of one axis. Unlike the two-axis form, a refused first item
// leaves the axis as it was, and a single item keeps the earlier scroll manner.
template <bool vertical>
bool set_overflow_axis(const property_input& in) {
  style& s = in.target;
  return parse_overflow_value(vertical ? s.overflow_y : s.overflow_x, vertical ? s.scroll_manner_y : s.scroll_manner_x, in.items);
}

// As in the overflow shorthand, the scratch value is copied even when the parser refuses, which
// empties both axes.
bool set_scroll_manner(const property_input& in) {
  tool::value manner;
  bool ok = parse_scroll_manner_value(manner, in.item(0));
  in.target.scroll_manner_x = in.target.scroll_manner_y = manner;
  return ok;
}

template <bool vertical>
bool set_scroll_manner_axis(const property_input& in) {
  return parse_scroll_manner_value(vertical ? in.target.scroll_manner_y : in.target.scroll_manner_x, in.item(0));
}

// Answers true whatever the parser says. For an unknown bare name the field simply keeps its
// former value.
bool set_float(const property_input& in) {
  parse_float_value(in.target.float_, in.item(0));
  return true;
}

// The parser works on the style's own word, since a plain keyword needs the old top bits.
bool set_mapping(const property_input& in) { return parse_mapping_value(in.target.mapping, in.items); }

bool set_popup_position(const property_input& in) {
  return parse_popup_position_value(in.target.popup_position, in.target.popup_position_2, in.items);
}

bool set_draggable(const property_input& in) { return parse_draggable_value(in.target.draggable, in.item(0)); }
bool set_drop(const property_input& in) { return parse_drop_value(in.target.drop, in.item(0)); }

template <int which>
bool set_page_break(const property_input& in) {
  style& s = in.target;
  int32_t& field = which == 0 ? s.page_break_before : which == 1 ? s.page_break_after : s.page_break_inside;
  return parse_page_break_value(field, in.item(0));
}

// The templates are only declared in the header, so other source files link to these instances. A
// new template argument used elsewhere needs its own line here.
template bool set_overflow_axis<false>(const property_input&);
template bool set_overflow_axis<true>(const property_input&);
template bool set_scroll_manner_axis<false>(const property_input&);
template bool set_scroll_manner_axis<true>(const property_input&);
template bool set_page_break<0>(const property_input&);
template bool set_page_break<1>(const property_input&);
template bool set_page_break<2>(const property_input&);

}  // namespace html::property_custom
