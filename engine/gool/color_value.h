// Colours carried by tagged values: colour values (type 19), the inherit keyword and the
// colour function calls that the style layer evaluates.
#pragma once

#include "gool/color.h"

namespace tool {
class value;
}

namespace html {

// A function value named "rgb", "rgba", "color", "hsl", "hsv", "tint", "morph" or
// "currentcolor".
bool is_color_function_value(const tool::value& v);

// The colour of a colour value; the inherit marker for the inherit keyword; unset for
// everything else, colour function calls included (callers evaluate those first).
gool::color_ref value_to_color_ref(const tool::value& v);

}  // namespace html
