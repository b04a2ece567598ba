// Cutting a line item short for an ellipsis: the glyphs that fit a width are kept, counted from
// the item's visual left (or right) edge whatever the run's direction.
#include "html/layout/text_block.h"
#include "html/layout/text_flow.h"

namespace html::tflow {

float line_item::truncate(const text_flow& f, float width, bool keep_one, bool from_right) {
  uint32_t end = first_glyph + glyph_count;
  if (end > f.advances.length()) end = uint32_t(f.advances.length());
  if (end <= first_glyph) {
    glyph_count = 0;
    return x;
  }
  float total = line_item_width(f, *this);
  float left = is_rtl() ? x - total : x;
  // Logical order runs rightwards in a left-to-right item: keeping its left part keeps the
  // first glyphs; otherwise the last ones.
  bool keep_first = is_rtl() == from_right;
  float kept = 0;
  uint32_t count = 0;
  for (uint32_t i = 0; i < end - first_glyph; ++i) {
    float a = f.advances[keep_first ? first_glyph + i : end - 1 - i];
    if (kept + a > width && !(keep_one && count == 0)) break;
    kept += a;
    ++count;
  }
  if (!keep_first) first_glyph = end - count;
  glyph_count = count;
  float new_left = from_right ? left + total - kept : left;
  x = is_rtl() ? new_left + kept : new_left;
  return from_right ? new_left : new_left + kept;
}

}  // namespace html::tflow
