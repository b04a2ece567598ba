// A font made by the application for a family list, size, weight, style and metrics mode. Its
// glyphs and metrics belong to the back end that made it; the key and the cached pixel
// metrics are shared.
#pragma once

#include <cstdint>
#include <limits>

#include "tool/resource.h"
#include "tool/text/string.h"

namespace gool {

class font : public tool::resource_x<font> {
public:
  font() = default;
  font(tool::wchars family, float size, int weight, bool italic, int design_metrics)
      : family(family), weight(weight), italic(italic ? 1 : 0), size(size), design_metrics(design_metrics) {}

  virtual tool::wchars family_name() const { return family.to_slice(); }
  // Of the five key fields.
  virtual uint32_t hash() const;
  // Space and the control characters count as present in any font.
  virtual bool has_glyph(char32_t) const { return false; }
  virtual uint16_t glyph_index(char32_t) { return 0; }
  // The advance of a glyph in pixels at a size; false (outputs untouched) when it is unknown.
  virtual bool glyph_advance(uint16_t /*glyph*/, float /*size*/, float& /*width*/, float& /*height*/) { return false; }
  virtual void metrics(int& out_ascent, int& out_descent, int& out_x_height, float /*size*/) {
    out_ascent = ascent;
    out_descent = descent;
    out_x_height = x_height;
  }
  // The advance of the digit zero at the font's size (the ch unit), computed once.
  float ch_width();

  // Whether two fonts have the same key.
  bool same_key(const font& o) const {
    return family == o.family && weight == o.weight && italic == o.italic && size == o.size &&
           design_metrics == o.design_metrics;
  }

  tool::ustring family;
  int weight = 400;
  int italic = 0;
  float size = 0;
  int design_metrics = 1;
  int ascent = 0, descent = 0, x_height = 0;
  float cap_height = 0;
  float zero_advance = std::numeric_limits<float>::infinity();
};

}  // namespace gool
