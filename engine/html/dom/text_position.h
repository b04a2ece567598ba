// Where a caret position lies in a laid-out paragraph: its glyph's edges and box, its line's
// box, and the caret rectangle drawn for it.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "tool/resource.h"

namespace html {

class element;

struct text_position {
  float leading = 0;
  float trailing = 0;
  int32_t glyph_top = 0, glyph_bottom = 0;
  int32_t line_top = 0, line_bottom = 0;
  int32_t line = -1;
  bool after = false;
  // Left, top, right and bottom in the block's coordinates.
  gool::rect caret_box;
  // The position is at an element (its caret spans the line).
  bool at_element = false;
  tool::handle<element> block;

  gool::rect caret_rect() const { return caret_box; }
};

}  // namespace html
