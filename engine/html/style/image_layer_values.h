// Parsers of an image layer's position, size, attachment and frame. The position and size
// parsers consume what they accept from the front of the slice, so that the background and
// foreground shorthands go on with the rest.
#pragma once

#include <cstdint>

#include "html/css/length.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

struct image_layer;

// A length in dips, or "left"/"top" 0%, "center" 50%, "right"/"bottom" 100%; refused values
// keep the target.
bool parse_position_coordinate_value(length& out, const tool::value& v);
// Horizontal and vertical, swapped when the words say the first is vertical; true when both read.
bool parse_position_pair_value(length& x, length& y, const tool::value& first, const tool::value& second);
// The layer's four position sides, written only on success.
bool parse_image_position_value(image_layer& layer, tool::slice<tool::value>& items);
// "cover", "contain", or a width with an optional height (auto when missing).
bool parse_image_size_value(length& width, length& height, tool::slice<tool::value>& items);
// "scroll" 0, "fixed" 1, "local" 2, matched exactly (the keyword table's reader ignores case).
bool parse_layer_attachment_value(int32_t& out, const tool::value& v);
// "first" 1, "animate" 0, "last" and "current" -2, or an integer frame.
bool parse_image_frame_value(int32_t& out, const tool::value& v);

}  // namespace html
