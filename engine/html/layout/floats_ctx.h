// A block's floats context: the floats placed so far in one block formatting context, and the
// horizontal spans they leave free, in the block's content coordinates. Block layout places
// the floats; until it does, no float takes room and every span is unbounded.
#pragma once

#include <climits>
#include <cstdint>

#include "tool/resource.h"

namespace html {

class element;
class view;

// A horizontal span (left, right); the unbounded one where nothing limits it.
struct float_span {
  int32_t left = INT32_MIN / 2;
  int32_t right = INT32_MAX / 2;
};

class floats_ctx : public tool::resource {
public:
  // The free span at y beside the floats.
  virtual float_span free_span(int32_t /*y*/) { return {}; }
  // The first y at or below y where a band of the width is free beside the floats.
  virtual int32_t find_band(view*, int32_t y, int32_t /*width*/, element*) { return y; }
  // Place a float at or below y against the left or right edge and keep it.
  virtual void place_left_float(view*, int32_t /*y*/, element*) {}
  virtual void place_right_float(view*, int32_t /*y*/, element*) {}
  virtual void reset() {}
};

}  // namespace html
