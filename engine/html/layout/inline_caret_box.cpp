// The box of an inline element: the union of its caret boxes in the paragraph that lays it out.
// The element's text is one stretch of the flow, so its glyphs are one range: every line item
// starting in that range adds its extent across the line's height.
#include <algorithm>
#include <cmath>

#include "html/layout/text_block.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// The text block above the element through layout parents (a loop, not recursion), every
// element on the way visible; null when a laid-out box or a hidden element comes first. The
// walk ends at the paragraph, so its cost is the inline nesting, not the document's depth.
element* caret_box_block(view* v, element& e) {
  if (!e.is_visible(v)) return nullptr;
  for (element* p = e.get_layout_parent(); p; p = p->get_layout_parent()) {
    if (!p->is_visible(v)) return nullptr;
    if (p->is_text_block()) return p->parent() ? p : nullptr;
    if (p->has_layout_data()) return nullptr;
  }
  return nullptr;
}

// The glyph range of the runs from the element's content; false when it has none.
bool caret_box_glyphs(const text_block_layout_data& d, element& e, uint32_t& first, uint32_t& end) {
  size_t n = d.runs.length(), a = 0, b = n;
  while (a < n && !(d.runs[a].node && d.runs[a].node->is_inside(&e, false))) ++a;
  if (a == n) return false;
  while (b > a && !(d.runs[b - 1].node && d.runs[b - 1].node->is_inside(&e, false))) --b;
  first = d.runs[a].first_glyph;
  end = d.runs[b - 1].first_glyph + uint32_t(std::max(d.runs[b - 1].glyph_count, 0));
  return true;
}

}  // namespace

bool text_block::inline_caret_box(view* v, element& e, element*& block, gool::rect& out) {
  const style* s = e.current_style();
  if (!v || !s || s->display != style::display_inline) return false;
  block = caret_box_block(v, e);
  if (!block) return false;
  text_block_layout_data* d = flow_of(*block, v);
  if (!d) return false;
  tool::handle<text_block_layout_data> hold(d);
  uint32_t first = 0, end = 0;
  if (!caret_box_glyphs(*d, e, first, end)) return false;
  bool any = false;
  for (const tflow::line_item& it : d->line_items) {
    if (it.first_glyph < first || it.first_glyph >= end || it.line < 0 || size_t(it.line) >= d->lines.length()) continue;
    float w = line_item_width(*d, it);
    float left = it.is_rtl() ? it.x - w : it.x;
    const tflow::text_line& l = d->lines[size_t(it.line)];
    gool::rect r{int32_t(std::floor(left)), l.top, int32_t(std::ceil(left + w)), l.top + l.height};
    out = any ? gool::rect{std::min(out.left, r.left), std::min(out.top, r.top), std::max(out.right, r.right),
                           std::max(out.bottom, r.bottom)}
              : r;
    any = true;
  }
  if (any) out = {out.left - d->content_offset_x, out.top - d->content_offset_y, out.right - d->content_offset_x,
                  out.bottom - d->content_offset_y};
  return any;
}

}  // namespace html
