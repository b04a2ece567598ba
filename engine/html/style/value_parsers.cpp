// Value parsers of lengths, colours, radii, the border and outline shorthands and the numeric
// properties. Numbers from outside saturate where they become integers.
#include "html/style/value_parsers.h"

#include <algorithm>
#include <cmath>

#include "gool/color_value.h"
#include "html/css/element_context.h"
#include "html/style/keyword_tables.h"
#include "html/style/style.h"
#include "tool/format/number_parse.h"
#include "tool/format/saturate.h"
#include "tool/text/text_ops.h"

namespace html {

namespace {

// Reads declared values into the fields of a style: lengths, colours, corner radii, border and
// outline parts, and single numbers. Small predicates classify a value, and the shorthands offer
// each item to the border style, length and colour parsers in that order, skipping what none of
// them takes. Single-number parsers return a marker or a fixed fallback when the value does not
// fit.
bool is_null_kind(const tool::value& v, uint32_t kind) { return v.type() == tool::value::t_null && v.units() == kind; }

// A keyword length carries its code in the value's bits, so the unit must be checked before the
// bits are compared.
bool is_keyword_length(const tool::value& v, int32_t code) {
  return v.type() == tool::value::t_length && v.units() == tool::value::unit_keyword && int32_t(v.bits()) == code;
}

bool is_number_value(const tool::value& v) {
  auto t = v.type();
  return t == tool::value::t_int || t == tool::value::t_float || t == tool::value::t_int64;
}

// Corner radii by item count: which item each corner takes (top-left, top-right,
// bottom-right, bottom-left); counts above four are refused.
constexpr int radius_pattern[5][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};

// Needs one to four items, because the count selects the pattern row. Each corner owns two
// neighbouring entries, horizontal then vertical. With three items the fourth corner takes item 1,
// the same as the second. With x_too false the horizontal entries are left alone.
void set_radii(rect_style& r, tool::slice<tool::value> items, bool x_too) {
  for (int corner = 0; corner < 4; ++corner) {
    length l;
    parse_length_value(l, items[size_t(radius_pattern[items.length][corner])], length::mode_dip);
    if (x_too) r.border_radius[corner * 2] = l;
    r.border_radius[corner * 2 + 1] = l;
  }
}

}  // namespace

bool is_none_value(const tool::value& v) { return is_null_kind(v, tool::value::null_none); }
bool is_length_item_value(const tool::value& v) { return v.type() == tool::value::t_length || is_length_function_value(v); }
bool is_color_item_value(const tool::value& v) { return v.type() == tool::value::t_color || is_color_function_value(v); }
// Auto has two forms, a null value of that kind and a keyword length, and both must be recognised.
bool is_auto_value(const tool::value& v) {
  return is_null_kind(v, tool::value::null_auto) || is_keyword_length(v, length::kw_auto);
}

bool parse_length_value(length& out, const tool::value& v, int mode) { return out.from_value(v, mode); }

// Writes out even when the answer is false, so callers that must keep an earlier colour parse into
// a local first.
bool parse_color_value(gool::color_ref& out, const tool::value& v) {
  out = is_none_value(v) ? gool::color_ref(0xFFFFFFFFu) : value_to_color_ref(v);
  return out != gool::color_unset;
}

bool parse_border_shape_value(rect_style& r, tool::slice<tool::value> items) {
  if (!items.length || !items[0].is_string() || items[0].units() != tool::value::string_path) return false;
  r.border_shape = new gool::path_image(tool::to_utf8_bom(items[0].get_chars(), false));
  return true;
}

bool parse_border_radius_value(rect_style& r, tool::slice<tool::value> declared) {
  // Radii replace a path shape, so the shape is dropped before any item is checked.
  r.border_shape = nullptr;
  // The sheet parser pairs the items around "/" (a slash list); spread the pair out again.
  tool::array<tool::value> spread;
  for (const tool::value& v : declared) {
    // For "10px 20px / 5px" the items are 10px and the pair (20px, 5px), which spread to 10px,
    // 20px, "/", 5px. The horizontal radii then become 10, 20, 10, 20 and the vertical ones 5
    // throughout.
    if (v.is_array() && v.units() == tool::value::list_slash && v.array_items().length == 2) {
      spread.push(v.array_items()[0]);
      spread.push(tool::value::make_string(tool::wchars(u"/")));
      spread.push(v.array_items()[1]);
    } else {
      spread.push(v);
    }
  }
  tool::slice<tool::value> items = spread.to_slice();
  // The item count stands for "no slash found", which makes the first slice below cover the whole
  // list.
  size_t slash = items.length;
  for (size_t i = 0; i < items.length; ++i)
    if (items[i].is_string() && items[i].get_chars() == tool::wchars(u"/")) {
      slash = i;
      break;
    }
  tool::slice<tool::value> first(items.start, slash);
  // Keeps the count within the rows of radius_pattern that set_radii may index.
  if (first.length == 0 || first.length > 4) return false;
  // The first half fills both axes; a second half then overwrites the vertical entries. With
  // nothing after the slash, the vertical radii stay equal to the horizontal ones.
  set_radii(r, first, true);
  if (slash == items.length) return true;
  tool::slice<tool::value> second(items.start + slash + 1, items.length - slash - 1);
  if (second.length > 4) return false;
  if (second.length) set_radii(r, second, false);
  return true;
}

bool parse_corner_radius_value(rect_style& r, int corner, tool::slice<tool::value> items) {
  if (items.length != 1 && items.length != 2) return false;
  parse_length_value(r.border_radius[corner * 2], items[0], length::mode_dip);
  // The last item is also the first when there is one, so a single radius serves both axes.
  parse_length_value(r.border_radius[corner * 2 + 1], items[items.length - 1], length::mode_dip);
  return true;
}

// Corner must be 0 to 3 and axis 0 (horizontal) or 1 (vertical); corner 2 on axis 1 is entry 5.
bool parse_corner_radius_axis_value(rect_style& r, int corner, int axis, tool::slice<tool::value> items) {
  if (!items.length) return false;
  parse_length_value(r.border_radius[corner * 2 + axis], items[0], length::mode_dip);
  return true;
}

void parse_border_side_value(style& s, int side, tool::slice<tool::value> items) {
  // A lone inherit has to reach all three parts, and each field type has its own inherit marker.
  if (items.length == 1 && is_inherit_value(items[0])) {
    s.border_style[side] = style_marker::inherit;
    s.border_width[side] = length::make_keyword(length::kw_inherit);
    s.border_color[side] = gool::color_inherit;
    return;
  }
  // Items may come in any order. Parts not mentioned keep their earlier values, as nothing is
  // reset here.
  for (const tool::value& item : items) {
    if (parse_border_style_value(s.border_style[side], item)) continue;
    // Parsed into a local so that an item which turns out to be a colour does not disturb the
    // stored width.
    length width;
    if (parse_length_value(width, item, length::mode_dip)) {
      s.border_width[side] = width;
      continue;
    }
    gool::color_ref c;
    if (parse_color_value(c, item)) s.border_color[side] = c;
  }
}

void parse_outline_value(style& s, tool::slice<tool::value> items) {
  // Lengths are told apart by position: in "2px solid 4px" the width is 2px and the offset 4px. A
  // further length would replace the offset.
  bool width_taken = false;
  for (const tool::value& item : items) {
    if (parse_border_style_value(s.outline_style, item)) continue;
    length l;
    if (parse_length_value(l, item, length::mode_number)) {
      (width_taken ? s.outline_offset : s.outline_width) = l;
      width_taken = true;
      continue;
    }
    gool::color_ref c;
    if (parse_color_value(c, item)) s.outline_color = c;
  }
}

// One item sets both axes. A refused first item leaves the origin untouched.
void parse_transform_origin_value(style& s, tool::slice<tool::value> items) {
  if (items.length != 1 && items.length != 2) return;
  length x;
  if (!parse_length_value(x, items[0], length::mode_dip)) return;
  s.transform_origin_x = x;
  if (items.length == 1) {
    s.transform_origin_y = x;
    return;
  }
  // When the second item is refused, x is cleared again so that the first item's value does not
  // stand alone.
  if (!parse_length_value(s.transform_origin_y, items[1], length::mode_dip)) s.transform_origin_x.clear();
}

// Maps 0 to 1 onto 0 to 255. An input of 2 gives 510 and is clamped to 255, and a negative one
// ends at 0. Text that is not a number counts as 0, while other value types give the not-set
// marker.
int32_t parse_opacity_value(const tool::value& v) {
  if (is_null_kind(v, tool::value::null_inherit)) return style_marker::opacity_inherit;
  double x;
  if (is_number_value(v)) x = v.get_double();
  else if (v.is_string()) {
    tool::wchars text = v.get_chars();
    if (!tool::try_parse_float(text, x)) x = 0;
  } else
    return style_marker::opacity_not_set;
  // NaN has no integer equivalent and must be caught before the conversion.
  if (std::isnan(x)) return style_marker::opacity_not_set;
  return int32_t(std::clamp<int64_t>(tool::saturate_to(x * 255.0, INT32_MIN, INT32_MAX), 0, 255));
}

// Undefined and null are caught first; otherwise the fallback of 0 could pass for a declared
// limit.
float parse_miter_limit_value(const tool::value& v) {
  if (v.is_undefined() || v.type() == tool::value::t_null) return style_marker::float_not_set;
  return float(v.get_double(0));
}

// Durations are held in seconds, so 0.25 becomes 250. Values too large for an int32 saturate.
int32_t duration_ms_from_value(const tool::value& v) {
  if (v.type() != tool::value::t_duration) return style_marker::duration_not_set;
  return tool::saturate_int32(double(float(v.get_double()) * 1000.0f));
}

// The count -3 stands for "infinite". Anything else that is not a plain integer, a float included,
// gives 0.
int32_t iteration_count_from_value(const tool::value& v) {
  if (v.is_string() && v.get_chars() == tool::wchars(u"infinite")) return -3;
  return v.type() == tool::value::t_int ? v.get_int32() : 0;
}

}  // namespace html
