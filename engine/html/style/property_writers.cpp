// The writers of the property rows that are shorthands or have rules of their own: the box
// rule for edges, the inline sides, the border and outline shorthands, the string rules whose
// texts go to the document's pools, and the numeric properties that saturate outside numbers.
#include <cmath>

#include "gool/application.h"
#include "html/css/font_shorthand.h"
#include "html/css/style_bag.h"
#include "html/style/gradient_values.h"
#include "html/style/keyword_tables.h"
#include "html/style/property_custom.h"
#include "html/style/style.h"
#include "html/style/style_interning.h"
#include "html/style/style_values.h"
#include "html/style/text_values.h"
#include "html/style/transform_values.h"
#include "html/style/value_parsers.h"
#include "tool/format/saturate.h"
#include "tool/text/string_convert.h"
#include "tool/value/value_objects.h"

namespace html::property_custom {

namespace {

// The result is the value's written form, so a url comes out with its "url(...)" wrapping; where
// the bare address is wanted, url_text_of is used instead.
tool::string narrow_text_of(const tool::value& v) {
  tool::string out;
  tool::ustring text = v.to_string();
  tool::wide_to_ansi(out, text.to_slice());
  return out;
}

tool::string pooled_text(const property_input& in, const tool::value& v) {
  tool::string text = narrow_text_of(v);
  return intern_string_a(in.doc, text.to_slice());
}

// A url is a string value with the unit string_url, so is_string() holds for it too. Code that
// treats urls apart from other strings has to ask this first.
bool is_url(const tool::value& v) { return v.is_string() && v.units() == tool::value::string_url; }

// A url value's own text: its written form wraps it in "url(...)".
tool::string url_text_of(const tool::value& v) {
  tool::string out;
  tool::wide_to_ansi(out, v.get_chars());
  return out;
}

// Edges by item count: which item each side (left, top, right, bottom) takes.
constexpr int box_pattern[5][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 2}, {3, 0, 1, 2}};

// The box rule over lengths: one item fills every side (only when the left side took it, for
// fields that copy only what was accepted); two to four items follow the edge pattern.
bool set_box_lengths(const property_input& in, length (&sides)[4], bool copy_refused) {
  // No items or more than four leave all the sides as they were, and the row still counts as
  // handled.
  size_t n = in.items.length;
  if (n == 0 || n > 4) return true;
  if (n == 1) {
    bool ok = parse_length_value(sides[0], in.items[0], length::mode_dip);
    // With copy_refused the other three sides take whatever the left side holds even when the
    // parse returned false; without it a refused item leaves them alone.
    if (ok || copy_refused) sides[1] = sides[2] = sides[3] = sides[0];
    return true;
  }
  // With three items "1 2 3" the pattern row is {1, 0, 1, 2}: left and right take 2, top takes 1
  // and bottom takes 3. Each side is parsed on its own, so one refused item does not stop the
  // others.
  for (int side = 0; side < 4; ++side) parse_length_value(sides[side], in.items[size_t(box_pattern[n][side])], length::mode_dip);
  return true;
}

// Two items set the left and right sides, exchanged in right-to-left text; one item fills both.
bool set_inline_lengths(const property_input& in, length (&sides)[4]) {
  // The sides are indexed left, top, right, bottom, so 0 and 2 are the inline pair; top and bottom
  // are not touched here.
  if (in.items.length == 1) {
    if (parse_length_value(sides[0], in.items[0], length::mode_dip)) sides[2] = sides[0];
  } else if (in.items.length == 2) {
    parse_length_value(sides[0], in.items[0], length::mode_dip);
    parse_length_value(sides[2], in.items[1], length::mode_dip);
    // The items were parsed as start then end, so "10 20" with direction 1 ends as left 20 and
    // right 10. The direction is the one the target holds at this moment; a direction written
    // later does not move the sides again.
    if (in.target.direction == 1) std::swap(sides[0], sides[2]);
  }
  return true;
}

// The start side is the left one in left-to-right text and the right one in right-to-left text;
// the end side is the opposite. The test start != rtl covers all four cases: start and ltr give 0,
// start and rtl give 2, end and ltr give 2, end and rtl give 0.
bool set_inline_side(const property_input& in, length (&sides)[4], bool start) {
  bool rtl = in.target.direction == 1;
  parse_length_value(sides[start != rtl ? 0 : 2], in.item(0), length::mode_dip);
  return true;
}

// One item sets x and copies it to y; two set both; other counts change nothing (the pair
// properties that clear first pass clear_first).
bool set_length_pair(const property_input& in, length& x, length& y, bool clear_first, bool more_take_two) {
  size_t n = in.items.length;
  // Clearing comes before the count is looked at, so a count that sets nothing leaves both fields
  // unset instead of keeping their earlier values.
  if (clear_first) x.clear(), y.clear();
  if (n == 1) {
    parse_length_value(x, in.items[0], length::mode_dip);
    // The copy does not depend on the parse being accepted: y ends equal to x in either case.
    y = x;
  } else if (n == 2 || (more_take_two && n > 2)) {
    parse_length_value(x, in.items[0], length::mode_dip);
    parse_length_value(y, in.items[1], length::mode_dip);
  }
  return true;
}

// Strings by the string rule: a string's text pooled, "none" as the text "none".
bool set_string_field(const property_input& in, tool::string& field) {
  const tool::value& v = in.item(0);
  // A value that is neither a string nor none leaves the field unchanged.
  if (v.is_string()) field = pooled_text(in, v);
  else if (is_none_value(v)) field = intern_string_a(in.doc, tool::chars("none"));
  return true;
}

tool::value all_items_array(const property_input& in) { return tool::value::make_array_of(in.items); }

// A url string's text after "#", pooled.
bool set_reference(const property_input& in, tool::string& field) {
  const tool::value& v = in.item(0);
  // False means "not a reference", which lets set_fill go on to try a gradient.
  if (!is_url(v)) return false;
  tool::string text = narrow_text_of(v);
  // The id is a view into the local text, narrowed step by step without copying, so the text has
  // to live until the id is interned at the end.
  tool::chars id = text.to_slice();
  for (size_t i = 0; i < id.length; ++i)
    if (id[i] == '#') {
      // For "url(icons.svg#a)" this leaves "a)": the written form's closing characters are still
      // there, and the next loop cuts them.
      id = tool::chars(id.start + i + 1, id.length - i - 1);
      break;
    }
  // The id ends where the url's text does: "url(#a)" names "a".
  for (size_t i = 0; i < id.length; ++i)
    if (id[i] == ')' || id[i] == '"' || id[i] == '\'') {
      id.length = i;
      break;
    }
  field = intern_string_a(in.doc, id);
  return true;
}

// Joins families with commas, walking nested arrays to their leaves: "Arial" followed by a list of
// "Verdana" and "serif" gives "Arial,Verdana,serif". The comma depends on the output having text
// already, so the same buffer has to be passed through all the calls for one declaration.
void append_family(tool::array<char16_t>& out, const tool::value& v) {
  if (v.is_array()) {
    for (const tool::value& item : v.array_items()) append_family(out, item);
    return;
  }
  if (out.length()) out.push(u',');
  // The string is kept in a local because the loop runs over a slice of it.
  tool::ustring text = v.to_string();
  for (char16_t c : text.to_slice()) out.push(c);
}

}  // namespace

bool set_font(const property_input& in) {
  style& s = in.target;
  // The shorthand resets its fields before parsing. The empty family and undefined size are also
  // what tells the code below which of the two still has to come from the system font.
  s.font_family = tool::ustring();
  s.font_size.clear();
  s.font_weight = s.font_style = style_marker::not_set;
  tool::ustring family;
  // The family comes back as separate text, so that it can be interned before the style holds it.
  font_from_values(in.items, s, family);
  if (!family.is_empty()) s.font_family = intern_string_ci_w(in.doc, family.to_slice());
  // The system is asked only when the family or the size is missing; weight and style are never
  // filled from it.
  if (!s.font_family.is_empty() && !s.font_size.is_undefined()) return true;
  // The rest from the system's message font; its size, in points, becomes dips.
  gool::application::system_font system;
  gool::application* app = gool::application::current();
  // Without an application or a system font the missing parts stay unset, and the row still counts
  // as handled.
  if (!app || !app->get_system_font(tool::wchars(u"system"), system)) return true;
  if (s.font_family.is_empty()) s.font_family = intern_string_ci_w(in.doc, system.family.to_slice());
  // A point is 1/72 inch and a dip 1/96 inch, so a 9 point font becomes 9 * 96 / 72 = 12 dips.
  if (s.font_size.is_undefined()) s.font_size = length::from_number(double(system.size) * 96.0 / 72.0, length::dip);
  return true;
}

// One writer serves all the transition longhands; the member pointer picks the field. The values
// are stored unparsed.
template <tool::value transition_def::*raw>
bool set_transition_longhand(const property_input& in) {
  style& s = in.target;
  // The definition is created by the first longhand that needs it, and later ones fill in their
  // own field of the same object.
  if (!s.transition) s.transition = new transition_def();
  // A single item is stored bare and two or more as an array, so a reader of the field has to
  // expect both shapes.
  s.transition.ptr()->*raw = in.items.length < 2 ? in.item(0) : all_items_array(in);
  return true;
}
// The template's body is in this source file, so a longhand used from another one links only if it
// is instantiated here; a new longhand needs its own line.
template bool set_transition_longhand<&transition_def::delay>(const property_input&);
template bool set_transition_longhand<&transition_def::duration>(const property_input&);
template bool set_transition_longhand<&transition_def::property>(const property_input&);
template bool set_transition_longhand<&transition_def::timing>(const property_input&);

bool set_font_family(const property_input& in) {
  if (is_inherit_value(in.item(0))) {
    // The family is a plain string with no marker value of its own, so inheriting is recorded as
    // the text "inherit".
    in.target.font_family = tool::ustring(u"inherit");
    return true;
  }
  tool::array<char16_t> families;
  for (const tool::value& v : in.items) append_family(families, v);
  in.target.font_family = intern_string_ci_w(in.doc, families.to_slice());
  return true;
}

// The parser writes into the field and its answer is dropped, so a refused value still reports the
// row as handled. Writers that return the parser's answer, such as set_cursor, report the refusal
// to the caller of set_style_property.
bool set_font_weight(const property_input& in) {
  parse_font_weight_value(in.target.font_weight, in.item(0));
  return true;
}

bool set_font_variant_ligatures(const property_input& in) {
  parse_font_variant_ligatures_value(in.target.font_variant_ligatures, in.items);
  return true;
}

bool set_letter_spacing(const property_input& in) {
  // "normal" is written as an explicit zero length and does not go through the length parser.
  if (in.item(0).is_symbol() && in.item(0).get_chars() == tool::wchars(u"normal"))
    in.target.letter_spacing = length(0, length::ppx);
  else
    parse_length_value(in.target.letter_spacing, in.item(0), length::mode_dip);
  return true;
}

bool set_text_decoration_line(const property_input& in) {
  parse_text_decoration_line_value(in.target.text_decoration_line, in.items);
  return true;
}

bool set_tab_size(const property_input& in) {
  const tool::value& v = in.item(0);
  // Floats go through the saturating conversion because casting a double outside the int32 range
  // is undefined in C++.
  in.target.tab_size = v.type() == tool::value::t_float ? tool::saturate_int32(v.get_double()) : v.get_int32(0);
  return true;
}

bool set_text_selection(const property_input& in) {
  parse_color_value(in.target.text_selection_color, in.item(0));
  // With one item only the text colour is written, and the background colour keeps its value.
  if (in.items.length >= 2) parse_color_value(in.target.text_selection_background_color, in.items[1]);
  return true;
}

// One item makes width and height equal. Both are cleared first, so three or more items leave both
// unset.
bool set_size(const property_input& in) { return set_length_pair(in, in.target.width, in.target.height, true, false); }

bool set_border(const property_input& in) {
  style& s = in.target;
  // Only the left side is parsed; the loop then copies its width, colour and style, so the four
  // sides end alike whatever they held before.
  parse_border_side_value(s, 0, in.items);
  for (int side = 1; side < 4; ++side) {
    s.border_width[side] = s.border_width[0];
    s.border_color[side] = s.border_color[0];
    s.border_style[side] = s.border_style[0];
  }
  return true;
}

// The side is the index in the four-sided fields: 0 left, 1 top, 2 right, 3 bottom.
template <int side>
bool set_border_side(const property_input& in) {
  parse_border_side_value(in.target, side, in.items);
  return true;
}
template bool set_border_side<0>(const property_input&);
template bool set_border_side<1>(const property_input&);
template bool set_border_side<2>(const property_input&);
template bool set_border_side<3>(const property_input&);

bool set_border_color(const property_input& in) {
  size_t n = in.items.length;
  gool::color_ref (&c)[4] = in.target.border_color;
  if (n == 1) {
    parse_color_value(c[0], in.items[0]);
    // The colour is copied to the other sides whether or not the parse accepted it, unlike in
    // set_border_style.
    c[1] = c[2] = c[3] = c[0];
  } else if (n >= 2 && n <= 4) {
    // The edge pattern is the one the lengths use: "red blue" gives {1, 0, 1, 0}, so top and
    // bottom are red and left and right blue.
    for (int side = 0; side < 4; ++side) parse_color_value(c[side], in.items[size_t(box_pattern[n][side])]);
  }
  return true;
}

bool set_border_style(const property_input& in) {
  int32_t (&st)[4] = in.target.border_style;
  // Only the first item is read. It goes to all four sides, and only when the parser accepted it.
  if (parse_border_style_value(st[0], in.item(0))) st[1] = st[2] = st[3] = st[0];
  return true;
}

// The last argument is copy_refused: border widths and margins spread a single item only when it
// was accepted, paddings and hit margins in either case.
bool set_border_width(const property_input& in) { return set_box_lengths(in, in.target.border_width, false); }
bool set_margin(const property_input& in) { return set_box_lengths(in, in.target.margin, false); }
bool set_padding(const property_input& in) { return set_box_lengths(in, in.target.padding, true); }
bool set_hit_margin(const property_input& in) { return set_box_lengths(in, in.target.hit_margin, true); }
// The inline rows have no fields of their own. They write the same left and right sides as the
// margin and padding rows, so for a given side the row that runs later wins.
bool set_margin_inline(const property_input& in) { return set_inline_lengths(in, in.target.margin); }
bool set_padding_inline(const property_input& in) { return set_inline_lengths(in, in.target.padding); }

template <bool start>
bool set_margin_inline_side(const property_input& in) {
  return set_inline_side(in, in.target.margin, start);
}
template <bool start>
bool set_padding_inline_side(const property_input& in) {
  return set_inline_side(in, in.target.padding, start);
}
template bool set_margin_inline_side<true>(const property_input&);
template bool set_margin_inline_side<false>(const property_input&);
template bool set_padding_inline_side<true>(const property_input&);
template bool set_padding_inline_side<false>(const property_input&);

// One item sets both axes; with more, the first is x, the second y and the rest are ignored.
bool set_overscroll_behavior(const property_input& in) {
  style& s = in.target;
  if (in.items.length == 1) {
    s.overscroll_behavior_x = s.overscroll_behavior_y = overscroll_behavior_from_value(in.items[0]);
  } else if (in.items.length >= 2) {
    s.overscroll_behavior_x = overscroll_behavior_from_value(in.items[0]);
    s.overscroll_behavior_y = overscroll_behavior_from_value(in.items[1]);
  }
  return true;
}

bool set_outline(const property_input& in) {
  parse_outline_value(in.target, in.items);
  return true;
}

bool set_z_index(const property_input& in) {
  const tool::value& v = in.item(0);
  // Integers are taken exactly, with no trip through double.
  if (v.type() == tool::value::t_int) {
    in.target.z_index = v.get_int32();
    return true;
  }
  double x = v.get_double(0);
  // NaN has no integer to round or saturate to, so it becomes "not set". Halves round away from
  // zero, 2.5 to 3 and -2.5 to -3, and 1e12 saturates to 2147483647.
  in.target.z_index = std::isnan(x) ? style_marker::not_set : tool::saturate_int32(tool::round_half_away(x));
  return true;
}

// A list of several items ("[" attr(title) "]") is kept whole, its items joined when shown.
bool set_content(const property_input& in) {
  if (in.items.length > 1) {
    // The list_space unit marks the array as a space-separated list; a single item is interned
    // bare below.
    in.target.content = intern_content_value(tool::value::make_array_of(in.items, tool::value::list_space));
    return true;
  }
  in.target.content = intern_content_value(in.item(0));
  return true;
}

// Nothing is cleared first, and of more than two items the first two are used.
bool set_border_spacing(const property_input& in) {
  return set_length_pair(in, in.target.border_spacing_x, in.target.border_spacing_y, false, true);
}
// Three or more items change nothing here, unlike in set_border_spacing.
bool set_outline_shift(const property_input& in) {
  return set_length_pair(in, in.target.outline_shift_x, in.target.outline_shift_y, false, false);
}

bool set_border_radius(const property_input& in) {
  parse_border_radius_value(in.target, in.items);
  return true;
}
template <int corner>
bool set_corner_radius(const property_input& in) {
  parse_corner_radius_value(in.target, corner, in.items);
  return true;
}
template <int corner, int axis>
bool set_corner_radius_axis(const property_input& in) {
  parse_corner_radius_axis_value(in.target, corner, axis, in.items);
  return true;
}
// These lists cover the four corners, then each corner with both axes; a row for any other
// combination would not link.
template bool set_corner_radius<0>(const property_input&);
template bool set_corner_radius<1>(const property_input&);
template bool set_corner_radius<2>(const property_input&);
template bool set_corner_radius<3>(const property_input&);
template bool set_corner_radius_axis<0, 0>(const property_input&);
template bool set_corner_radius_axis<0, 1>(const property_input&);
template bool set_corner_radius_axis<1, 0>(const property_input&);
template bool set_corner_radius_axis<1, 1>(const property_input&);
template bool set_corner_radius_axis<2, 0>(const property_input&);
template bool set_corner_radius_axis<2, 1>(const property_input&);
template bool set_corner_radius_axis<3, 0>(const property_input&);
template bool set_corner_radius_axis<3, 1>(const property_input&);

bool set_transform_origin(const property_input& in) {
  parse_transform_origin_value(in.target, in.items);
  return true;
}

namespace {

// A paint colour; currentcolor stays a marker that the painter reads as the element's colour,
// so that an element inheriting it paints in its own colour.
bool parse_paint_color(gool::color_ref& out, const tool::value& v) {
  // The marker case is taken out before the general parser sees the value. The result tells the
  // caller whether it was a colour at all.
  if (!is_currentcolor_value(v)) return parse_color_value(out, v);
  out = gool::system_color_ref(gool::system_color_current);
  return true;
}

}  // namespace

bool set_fill(const property_input& in) {
  // The forms are tried in order: colour, then url reference, then gradient. Each is tried only
  // when the ones before it returned false, so a url never reaches the gradient parser.
  if (!parse_paint_color(in.target.fill, in.item(0)) && !set_reference(in, in.target.fill_ref))
    parse_gradient_value(in.target.fill_paint, in.item(0));
  return true;
}

bool set_stroke(const property_input& in) {
  // A stroke takes a colour or a url reference; gradients are not tried here.
  if (!parse_paint_color(in.target.stroke, in.item(0))) set_reference(in, in.target.stroke_ref);
  return true;
}

// The stop colour has no field of its own and is kept in stroke. Both rows write that field, so on
// one style the later one wins.
bool set_stop_color(const property_input& in) {
  parse_paint_color(in.target.stroke, in.item(0));
  return true;
}

template <bool foreground>
bool set_cursor(const property_input& in) {
  // The parser's answer is passed on, so a refused cursor makes the row return false. The template
  // flag picks which of the two cursor fields is written.
  return parse_cursor_value(in.doc, foreground ? in.target.foreground_image_cursor : in.target.cursor, in.items);
}
template bool set_cursor<false>(const property_input&);
template bool set_cursor<true>(const property_input&);

bool set_font_variant(const property_input& in) { return parse_font_variant_value(in.target, in.items); }

bool set_text_decoration(const property_input& in) {
  style& s = in.target;
  return parse_text_decoration_value(s.text_decoration_line, s.text_decoration_style, s.text_decoration_color,
                                     s.text_decoration_thickness, in.items);
}

bool set_transform(const property_input& in) {
  parse_transform_value(in.target.transforms, in.items);
  return true;
}

bool set_stroke_miterlimit(const property_input& in) {
  in.target.stroke_miterlimit = parse_miter_limit_value(in.item(0));
  return true;
}

bool set_stroke_dasharray(const property_input& in) {
  // Even a single dash is stored as an array, and no items give an undefined value, not an empty
  // array.
  in.target.stroke_dasharray = in.items.length ? all_items_array(in) : tool::value();
  return true;
}

// The track items are stored unparsed, in an array even when there is just one.
bool set_flow_rows(const property_input& in) {
  in.target.flow_rows = all_items_array(in);
  return true;
}
bool set_flow_columns(const property_input& in) {
  in.target.flow_columns = all_items_array(in);
  return true;
}

bool set_behavior(const property_input& in) {
  const tool::value& first = in.item(0);
  if (is_none_value(first)) {
    in.target.behavior = intern_string_a(in.doc, tool::chars("none"));
  } else if (first.is_string()) {
    tool::string name = narrow_text_of(first);
    // The first item is already in the name, so the loop starts at 1. Each later item is joined
    // with a colon if it is a string with unit 5, else with a space: "a", "b" and such a "c" give
    // "a b:c".
    for (size_t i = 1; i < in.items.length; ++i) {
      const tool::value& v = in.items[i];
      name.append(tool::chars(v.is_string() && v.units() == 5 ? ":" : " "));
      name.append(narrow_text_of(v));
    }
    in.target.behavior = intern_string_a(in.doc, name.to_slice());
  }
  return true;
}

bool set_role(const property_input& in) {
  // Only a lone none empties the role; in a longer list the first item's text is taken, whatever
  // the rest are.
  if (in.items.length == 1 && is_none_value(in.items[0])) in.target.role = tool::ustring();
  else in.target.role = intern_string_w(in.item(0).to_string().to_slice());
  return true;
}

bool set_animation_name(const property_input& in) {
  // The scope is recorded together with the name, as set_animation does too, so that the name
  // stays tied to the style bag it was declared in. Write both or neither.
  in.target.animation_scope = in.scope;
  in.target.animation_name = pooled_text(in, in.item(0));
  return true;
}

bool set_animation_timing_function(const property_input& in) {
  // The result is assigned unconditionally; one without a curve reads as "not set" and so drops an
  // earlier easing.
  in.target.animation_timing_function = ease::from_value(in.item(0));
  return true;
}

// Each item in turn: a count, a duration (the first the duration, the second the delay), a fill
// mode, a direction, an easing, else a name.
bool set_animation(const property_input& in) {
  style& s = in.target;
  // The timing fields go back to "not set" first, so parts the shorthand leaves out do not keep
  // values from earlier declarations.
  s.animation_delay = s.animation_duration = style_marker::duration_not_set;
  s.animation_iteration_count = 0;
  s.animation_timing_function = ease::easing();
  s.animation_fill_mode = s.animation_direction = style_marker::not_set;
  int durations = 0;
  for (const tool::value& v : in.items) {
    // A result of 0 means the item is not a count, and 0 is also the field's "not set" value.
    if (int32_t count = iteration_count_from_value(v)) {
      s.animation_iteration_count = count;
      continue;
    }
    int32_t ms = duration_ms_from_value(v);
    if (ms != style_marker::duration_not_set) {
      // "2s 500ms" gives a duration of 2000 and a delay of 500.
      if (durations == 0) s.animation_duration = ms;
      else if (durations == 1) s.animation_delay = ms;
      // Counting goes on past two, so a third duration is consumed without being stored and is not
      // tried as a name.
      ++durations;
      continue;
    }
    // Keywords are tested before names, so an animation whose name is also a fill mode, direction
    // or easing keyword is read as the keyword.
    if (parse_animation_fill_mode_value(s.animation_fill_mode, v) || parse_animation_direction_value(s.animation_direction, v)) continue;
    ease::easing e = ease::from_value(v);
    // An easing without a curve means the item was not an easing; only then can a string be the
    // name.
    if (e.curve) {
      s.animation_timing_function = e;
    } else if (v.is_string()) {
      s.animation_name = pooled_text(in, v);
      s.animation_scope = in.scope;
    }
  }
  return true;
}

bool set_animation_duration(const property_input& in) {
  // A value that is not a duration comes back as duration_not_set, so it clears an earlier
  // duration and does not keep it.
  in.target.animation_duration = duration_ms_from_value(in.item(0));
  return true;
}
bool set_animation_delay(const property_input& in) {
  in.target.animation_delay = duration_ms_from_value(in.item(0));
  return true;
}
bool set_animation_iteration_count(const property_input& in) {
  // A value that is not a count gives 0, the same as "not set".
  in.target.animation_iteration_count = iteration_count_from_value(in.item(0));
  return true;
}

bool set_prototype(const property_input& in) {
  style& s = in.target;
  const tool::value& first = in.item(0);
  if (is_none_value(first)) {
    s.prototype_url = tool::string();
    s.prototype_name = intern_string_a(in.doc, tool::chars("none"));
  } else if (first.is_string()) {
    // The url is dropped before the second item is looked at, so a name given without a url does
    // not keep the url of an earlier declaration.
    s.prototype_url = tool::string();
    s.prototype_name = pooled_text(in, first);
    if (in.items.length >= 2 && is_url(in.items[1])) s.prototype_url = intern_string_a(in.doc, url_text_of(in.items[1]).to_slice());
  }
  return true;
}

bool set_aspect(const property_input& in) {
  // Each handler is a call or a string, optionally followed by a url that belongs to it: first(1)
  // url(a) second gives "first" with its parameter and the url a, then "second" with no url. Items
  // that are neither calls nor strings are skipped.
  for (size_t i = 0; i < in.items.length; ++i) {
    const tool::value& v = in.items[i];
    tool::string name;
    handler_list_v::params_t params;
    if (v.is_function()) {
      const tool::function_value* f = v.get_function();
      tool::wide_to_ansi(name, f->name.to_slice());
      params = f->items;
    } else if (v.is_string()) {
      name = narrow_text_of(v);
    } else {
      continue;
    }
    tool::string url;
    // The index moves past the url here. A url is a string too, so the loop would otherwise take
    // it as the name of another handler.
    if (i + 1 < in.items.length && is_url(in.items[i + 1])) url = url_text_of(in.items[++i]);
    in.target.aspects.add_handler(name, url, static_cast<handler_list_v::params_t&&>(params));
  }
  return true;
}

// These four share the string rule and differ only in the field they write.
bool set_vertical_scrollbar(const property_input& in) { return set_string_field(in, in.target.vertical_scrollbar); }
bool set_horizontal_scrollbar(const property_input& in) { return set_string_field(in, in.target.horizontal_scrollbar); }
bool set_style_set(const property_input& in) { return set_string_field(in, in.target.style_set); }
bool set_style_set_base(const property_input& in) { return set_string_field(in, in.target.style_set_base); }

bool set_context_menu(const property_input& in) {
  style& s = in.target;
  const tool::value& v = in.item(0);
  if (is_none_value(v)) {
    s.context_menu_selector = intern_string_a(in.doc, tool::chars("none"));
    // None sets both fields, while a url or a selector below writes its own field and leaves the
    // other as it was.
    s.context_menu_url = s.context_menu_selector;
  } else if (is_url(v)) {
    // The url test has to precede the string test, since a url passes both.
    s.context_menu_url = intern_string_a(in.doc, url_text_of(v).to_slice());
  } else if (v.is_string()) {
    s.context_menu_selector = pooled_text(in, v);
  }
  return true;
}

bool set_accept_drop(const property_input& in) {
  const tool::value& v = in.item(0);
  if (is_none_value(v)) in.target.accept_drop = intern_string_a(in.doc, tool::chars("none"));
  else if (v.is_string()) in.target.accept_drop = pooled_text(in, v);
  return true;
}

bool set_popup_animation(const property_input& in) {
  // The value is stored as it came, with no check here.
  in.target.popup_animation = in.item(0);
  return true;
}

bool set_zoom(const property_input& in) {
  const tool::value& v = in.item(0);
  length l;
  // Percents are tried first: 150%, stored as 150000, gives 150000 / 100000 = 1.5. Plain numbers
  // fall through and are the factor itself, so 2 means 2.0; other values leave the zoom unchanged.
  if (l.from_value(v, length::mode_number) && l.unit() == length::percent) in.target.zoom = float(l.stored()) / 100000.f;
  else if (v.type() == tool::value::t_int) in.target.zoom = float(v.get_int32());
  else if (v.type() == tool::value::t_float) in.target.zoom = float(v.get_double(1.0));
  return true;
}

}  // namespace html::property_custom
