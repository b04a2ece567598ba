// A style length of an element as whole device pixels: converted along one axis with the given
// percentage bases, rounded half away from zero; 0x80000000 when the result leaves 32 bits.
#pragma once

#include <cstdint>

#include "gool/geom.h"

namespace html {

class element;
class length;
class view;

int32_t element_pixels(view* v, element* e, const length& l, gool::size base, bool horizontal);
// The same before it is made whole-numbered and bounded: NaN when the length has no pixels.
double element_pixels_rounded(view* v, element* e, const length& l, gool::size base, bool horizontal);
// Whether a length holds a value (its unit is defined).
bool length_is_set(const length& l);

}  // namespace html
