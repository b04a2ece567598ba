// Colour words from CSS text, and colour channels from values: what the value parser makes of
// colour names and "#" colours, and the readers of rgb() and alpha arguments.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "tool/text/slice.h"

namespace tool {
class value;
}

namespace html {

// "inherit" and "none" (exactly), colour names in any case, "#" forms and the colour
// functions of the graphics layer; unset for anything else.
gool::color_ref parse_color_name_value(tool::wchars text);

// A red, green or blue channel: an integer's low byte, or a percentage or a 0..1 fraction
// of 255, truncated and kept within a byte.
bool color_channel_from_value(const tool::value& v, uint8_t& out);
// An alpha channel: as a colour channel, except that an integer n gives (-n) mod 256.
bool alpha_from_value(const tool::value& v, uint8_t& out);
// A fraction: a percentage (a length of units %, or a "length" call) over 100, or a float.
bool fraction_from_value(const tool::value& v, double& out);

}  // namespace html
