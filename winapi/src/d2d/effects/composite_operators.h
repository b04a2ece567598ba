// The cairo operator behind each composite mode of DrawImage and the composite effect, and
// behind each mode of the Blend effect.
#pragma once

#include <cairo.h>

#include "d2d1effects.h"

namespace winapi::d2d {

// False for a mode the layer does not render.
bool composite_operator(UINT32 mode, cairo_operator_t& out);
bool blend_operator(UINT32 mode, cairo_operator_t& out);

// A mode that changes the destination outside the drawn image too (inside the clip), as
// though the image were transparent there.
bool composite_is_unbounded(UINT32 mode);

}  // namespace winapi::d2d
