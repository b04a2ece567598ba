// The value parsers shared by the property rows: the keyword tests, plain lengths and colours,
// the border shape and corner radii, the border and outline shorthands, the transform origin, and the numeric
// parsers of opacities, miter limits, durations and iteration counts. Parsers answer whether
// they accepted the value; shorthands place each item where it fits and skip the rest.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "html/css/length.h"
#include "html/style/style_values.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

class rect_style;
class style;

bool is_none_value(const tool::value& v);
// A length item (a length or a length() call), and a colour item (a colour or a colour call).
bool is_length_item_value(const tool::value& v);
bool is_color_item_value(const tool::value& v);
// The null kind, or the keyword length of the same name (is_inherit_value: style_values.h).
bool is_auto_value(const tool::value& v);

// The length converter in a reading mode (what a bare number means); false leaves the
// length undefined.
bool parse_length_value(length& out, const tool::value& v, int mode);
// The field becomes not set, then inherit, transparent for "none", or the colour; true when
// it is set afterwards.
bool parse_color_value(gool::color_ref& out, const tool::value& v);

// A path string becomes the border shape; anything else is refused and changes nothing.
bool parse_border_shape_value(rect_style& r, tool::slice<tool::value> items);
// Corners 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; axes 0 x, 1 y.
bool parse_border_radius_value(rect_style& r, tool::slice<tool::value> items);
bool parse_corner_radius_value(rect_style& r, int corner, tool::slice<tool::value> items);
bool parse_corner_radius_axis_value(rect_style& r, int corner, int axis, tool::slice<tool::value> items);
// Sides 0 left, 1 top, 2 right, 3 bottom.
void parse_border_side_value(style& s, int side, tool::slice<tool::value> items);
void parse_outline_value(style& s, tool::slice<tool::value> items);
void parse_transform_origin_value(style& s, tool::slice<tool::value> items);

// 0..255 from a number or numeric text; -1 not recognised, -2 inherit.
int32_t parse_opacity_value(const tool::value& v);
// +infinity for undefined and the null kinds.
float parse_miter_limit_value(const tool::value& v);
// Milliseconds of a duration value; -1 for anything else.
int32_t duration_ms_from_value(const tool::value& v);
// -3 for "infinite", an integer as it is, 0 for anything else.
int32_t iteration_count_from_value(const tool::value& v);

}  // namespace html
