// A style length of an element in whole device pixels for layout: percentages against a given
// base, rounded half away from zero, clamped into the usable 32-bit range, never wrapped.
#pragma once

#include <cstdint>

#include "gool/geom.h"

namespace html {

class element;
class length;
class view;

int32_t layout_pixels(view* v, element* e, const length& l, gool::size base, bool horizontal);

}  // namespace html
