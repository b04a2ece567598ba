// Which glyphs of a paragraph a selection covers, and whether a position belongs to the
// paragraph. A selection that starts or ends outside the block covers the block's text up to
// or from its end inside, or all of it when the block lies between the two ends.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/text_flow.h"

namespace html::tflow {

bool text_flow::selection_glyph_range(view* v, element* block, const bookmark& a, const bookmark& b, uint32_t& first,
                                      uint32_t& end) const {
  first = end = 0;
  if (!a.is_live() || !b.is_live() || !block || runs.is_empty()) return false;
  const bookmark* lo = &a;
  const bookmark* hi = &b;
  if (*hi < *lo) std::swap(lo, hi);
  uint32_t n = uint32_t(text.length());
  bool rtl = false;
  auto index_of = [&](const bookmark& m) { return char_index_of(block, m, true, rtl); };
  // A position on the block itself stands at an edge of its text.
  bool lo_in = lo->target->is_inside(block, true), hi_in = hi->target->is_inside(block, true);
  int32_t from = 0, to = int32_t(n);
  if (lo_in && hi_in) {
    from = std::max(index_of(*lo), 0);
    int32_t i = index_of(*hi);
    to = lo->same_as(*hi) ? from : i <= 0 ? int32_t(n) : i;
  } else if (lo_in) {
    from = std::max(index_of(*lo), 0);
  } else if (hi_in) {
    to = std::max(index_of(*hi), 0);
  } else {
    // Neither end inside: all of it when the block lies between them.
    if (!(block->first_caret_position() >= *lo && block->last_caret_position() <= *hi)) return false;
  }
  from = std::clamp<int32_t>(from, 0, int32_t(n));
  to = std::clamp<int32_t>(to, from, int32_t(n));
  first = glyph_of_char(uint32_t(from));
  end = std::max(first, glyph_of_char(uint32_t(to)));
  return true;
}

bool text_flow::contains_position(const bookmark& b) const {
  if (!b.is_valid()) return false;
  if (runs.is_empty()) return b.target->is_connected() && b.at() == 0;
  int32_t pos = b.at();
  for (const text_run& r : runs)
    if (r.node.ptr() == b.target.ptr() && pos >= r.node_offset && pos < r.node_offset + int32_t(r.length)) return true;
  return false;
}

}  // namespace html::tflow
