// The resolution of system colours: a process-wide callback that the windowing layer may
// replace while the window classes are registered, before drawing begins.
#pragma once

#include "gool/color.h"

namespace gool {

// Callbacks take a system colour code as system_color_tag + code and return ARGB.
inline constexpr uint32_t system_color_tag = 0xFF000000u;
using system_color_function = argb (*)(uint32_t tagged_code);

// Opaque ARGB from the Windows system colours; a code it does not map gives red = the code,
// green = blue = 0 and alpha 0.
argb default_system_color(uint32_t code);

extern system_color_function system_color_callback;

}  // namespace gool
