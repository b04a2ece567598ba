// Numbers as the C library's printf prints them in the C locale ("%g", "%.3g", "%f"), for texts
// whose form is that of C: the engine's own formatter prints fixed notation only.
#pragma once

#include "tool/text/string.h"

namespace tool {

// "%.*g" (general) or "%.*f" of v: "1e-07", "0.502", "10.000000", "nan", "-inf".
string c_number(double v, bool general, int precision);

}  // namespace tool
