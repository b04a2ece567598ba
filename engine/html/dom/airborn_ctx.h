// The view's record of an element taken off the document flow: where it stands and the size
// asked for. The element holds it from its take-off until it lands.
#pragma once

#include <cstdint>

#include "tool/resource.h"

namespace html {

class airborn_ctx : public tool::resource {
public:
  static constexpr int32_t unset = INT32_MIN;
  // 0 floating in the view, 1 own window at a position, 2 at screen coordinates, 3 own window
  // while the element keeps its place in the flow.
  static constexpr int32_t in_view = 0, windowed = 1, on_screen = 2, in_flow = 3;
  int32_t mode = in_view;
  // The content box: view coordinates, screen coordinates in mode 2.
  int32_t x = 0, y = 0;
  int32_t width = unset, height = unset;
};

}  // namespace html
