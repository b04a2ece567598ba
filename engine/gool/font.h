// A font made by the application for a family, size, weight and style. Its metrics and
// shaping belong to the back end that made it.
#pragma once

#include "tool/resource.h"

namespace gool {

class font : public tool::resource_x<font> {
public:
  // The advance width of the digit zero, in pixels: the size of the "ch" unit.
  virtual float ch_width() = 0;
};

}  // namespace gool
