// Bitmaps drawn stretched around a box: an expandable bitmap carries the nine-part cut that
// stretches it and the outsets that place it against the box; a shadow bitmap is one holding
// a pre-rendered, coloured box shadow.
#pragma once

#include "gool/bitmap.h"
#include "gool/graphics.h"

namespace gool {

class expandable_bitmap {
public:
  nine_part parts;
  // Where the bitmap lies against the box: left and top added to the box's, right and bottom
  // taken from the box's (outward outsets are negative).
  int outset_left = 0, outset_top = 0, outset_right = 0, outset_bottom = 0;

  rect placed_around(const rect& box) const {
    return {box.left + outset_left, box.top + outset_top, box.right - outset_right, box.bottom - outset_bottom};
  }
};

class shadow_bitmap : public expandable_bitmap, public bitmap {
public:
  // Transparent pixels allocated at once.
  explicit shadow_bitmap(size sz) : bitmap(sz, true, true) {}
  tool::chars get_type_name() const override { return "gool.shadow_bitmap"; }
};

}  // namespace gool
