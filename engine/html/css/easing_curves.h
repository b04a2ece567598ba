// The named easing curves in the order of the name table.
#pragma once

#include "html/css/easing.h"
#include "tool/text/slice.h"

namespace html::ease {

struct named_curve {
  const char16_t* name;
  curve_function curve;
};

tool::slice<named_curve> named_curves();

}  // namespace html::ease
