// The surface benchmarks' linear gradients as a back end draws them, the same as the cairo
// scene's patterns: red to blue over (0, 0) to (50 + i % 7, 40).
#pragma once

#include "gool/brush.h"

inline tool::handle<gool::linear_brush> scene_gradient(int i) {
  tool::handle<gool::linear_brush> b(new gool::linear_brush({0, 0}, {float(50 + i % 7), 40}));
  b->stops().push({0xFFFF0000, 0});
  b->stops().push({0xFF0000FF, 1});
  return b;
}
