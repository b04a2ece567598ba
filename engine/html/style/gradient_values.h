// Parsers of "linear-gradient(...)" and "radial-gradient(...)" calls into gradient objects:
// the geometry arguments first, then one colour stop per remaining argument.
#pragma once

#include <cstdint>

#include "html/css/gradient.h"
#include "tool/value/value.h"

namespace html {

// "none" gives the shared null gradient. Once the geometry is read the target holds the new
// gradient, so a bad stop leaves it with the stops read so far (and answers false).
bool parse_gradient_value(tool::handle<gradient>& target, const tool::value& v);
// A start, end or centre point ("to right", "left top", lengths); true when every item was
// used, undefined coordinates then becoming 50%.
bool parse_gradient_point(const tool::value& arg, length& x, length& y);
// "circle 20px", "ellipse 10px 20px", "circle closest-side", each with an optional "at x y".
bool parse_radial_shape_prelude(const tool::value& arg, int32_t& shape, int32_t& size, length& cx, length& cy, length& rx,
                                length& ry);
// The argument after the centre: a shape word with a size keyword, or one or two radii.
bool parse_radial_size(const tool::value& arg, int32_t& shape, int32_t& size, length& rx, length& ry);
bool parse_radial_size_keyword(const tool::value& v, int32_t& size);
// Corner colours (top-left, top-right, bottom-right, bottom-left) equal along one edge pair
// make a two-colour gradient top to bottom, or left to right; null otherwise.
tool::handle<gradient> corner_colour_gradient(const gool::color_ref (&corners)[4]);

}  // namespace html
