// Filters of layers: a CSS filter list becomes a chain of image effects through a builder
// that each back end implements. A layer_filter is what painting hands push_filter_layer.
#pragma once

#include "gool/color.h"
#include "tool/resource.h"

namespace gool {

// Each operation appends one effect to the chain (its input is the chain so far) and answers
// whether it could.
class filter_graph_builder {
public:
  virtual bool blur(float deviation) = 0;
  virtual bool brightness(float amount) = 0;
  virtual bool contrast(float amount) = 0;
  virtual bool grayscale(float amount) = 0;
  virtual bool hue_rotate(float radians) = 0;
  virtual bool invert(float amount) = 0;
  virtual bool opacity(float amount) = 0;
  virtual bool saturate(float amount) = 0;
  virtual bool sepia(float amount) = 0;
  // The content's shadow, grown (or shrunk, for a negative spread) by spread pixels first.
  virtual bool drop_shadow(float dx, float dy, float blur, float spread, argb color) = 0;

protected:
  ~filter_graph_builder() = default;
};

class layer_filter : public tool::resource_x<layer_filter> {
public:
  // Builds the chain; false (or a chain of no effects) leaves the content as drawn, unfiltered.
  virtual bool build(filter_graph_builder& builder) const = 0;
};

}  // namespace gool
