// The Direct2D filter graph builder: each filter function becomes one built-in effect (or
// three for a drop shadow, four with a spread) on the offscreen device context of a filter layer.
#pragma once

#include <d2d1effects.h>

#include "gool/filter_graph.h"
#include "tool/os/com_asset.h"

namespace d2d {

class filter_builder final : public gool::filter_graph_builder {
public:
  filter_builder(ID2D1DeviceContext* context, ID2D1Image* source) : context_(context), source_(source) {}

  bool blur(float deviation) override;
  bool brightness(float amount) override;
  bool contrast(float amount) override;
  bool grayscale(float amount) override;
  bool hue_rotate(float radians) override;
  bool invert(float amount) override;
  bool opacity(float amount) override;
  bool saturate(float amount) override;
  bool sepia(float amount) override;
  bool drop_shadow(float dx, float dy, float blur, float spread, gool::argb color) override;

  // The last effect added; null when none was.
  com::asset<ID2D1Effect> tail() const { return tail_; }

private:
  // A new effect whose input 0 is the chain so far; null when it cannot be made.
  com::asset<ID2D1Effect> make(REFCLSID kind);
  bool color_matrix(const D2D1_MATRIX_5X4_F& m);
  com::asset<ID2D1Effect> spread_of(float spread);
  void set_chain_input(ID2D1Effect* effect, UINT32 index);

  ID2D1DeviceContext* context_;
  ID2D1Image* source_;
  com::asset<ID2D1Effect> tail_;
};

}  // namespace d2d
