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
  // What the caret stands beside: a character, an element's box in a line (its caret spans
  // the line), or the corner of a block selected as a whole.
  enum caret_kind : uint8_t { text_caret = 0, element_caret = 1, corner_caret = 2 };
  caret_kind kind = text_caret;
  tool::handle<element> block;

  gool::rect caret_rect() const { return caret_box; }
};

}  // namespace html
