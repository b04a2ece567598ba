// How far a filter chain carries ink beyond what was drawn: a builder that makes no effects
// but follows their reach, so that a filter layer can take room for its blur and shadows.
#pragma once

#include "gool/filter_graph.h"
#include "gool/geom.h"

namespace gool {

// Each effect acts on what the ones before it left: a blur spreads all sides by three
// deviations, a shadow adds its copy moved by its offsets and grown by its spread and blur.
// Sides are distances outwards, at most the largest bitmap side each.
class filter_reach final : public filter_graph_builder {
public:
  // The largest deviation the blur effects apply; a larger one blurs the same.
  static constexpr float blur_deviation_most = 250;

  bool blur(float deviation) override;
  bool brightness(float) override { return true; }
  bool contrast(float) override { return true; }
  bool grayscale(float) override { return true; }
  bool hue_rotate(float) override { return true; }
  bool invert(float) override { return true; }
  bool opacity(float) override { return true; }
  bool saturate(float) override { return true; }
  bool sepia(float) override { return true; }
  bool drop_shadow(float dx, float dy, float blur, float spread, argb color) override;

  // Left, top, right and bottom distances, rounded up.
  rect sides() const;
  bool is_empty() const { return left_ <= 0 && top_ <= 0 && right_ <= 0 && bottom_ <= 0; }

private:
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// The rectangle grown outwards by per-side distances (as filter_reach::sides gives them),
// saturating at the ends of the coordinate range.
rect grown_by_sides(const rect& r, const rect& sides);

}  // namespace gool
