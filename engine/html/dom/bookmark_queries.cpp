// What a position's node says about it: caret stops, starts and ends of elements and blocks,
// the equivalent position without the after flag, moves by a movement kind, and the caret box
// of a position and of a range, from the text flow of the block that holds it.
#include "html/dom/bookmark.h"
#include "html/dom/caret_walker.h"
#include "html/dom/element.h"
#include "html/dom/text_position.h"
#include "html/layout/text_flow.h"

namespace html {
namespace {

element* bookmark_element(const bookmark& b) {
  return b.is_live() && b.target->is_element() ? static_cast<element*>(b.target.ptr()) : nullptr;
}

// The nearest element with a layout record at or above the node.
element* bookmark_layout_box(const bookmark& b) {
  element* e = b.target->is_element() ? static_cast<element*>(b.target.ptr()) : b.target->get_layout_parent();
  while (e && !e->has_layout_data()) e = e->get_layout_parent();
  return e;
}

}  // namespace

bool bookmark::is_at_end(view*) const { return is_live() && target->is_position_at_end(*this); }
bool bookmark::advance_into(view*) const { return is_live() && target->advance_position_into(*this); }

bool bookmark::is_at_start() const {
  element* e = bookmark_element(*this);
  return e && e->is_position_at_start(*this);
}

bool bookmark::is_at_last() const {
  element* e = bookmark_element(*this);
  return e && e->is_position_at_last(*this);
}

bool bookmark::is_at_start_of_block(view* v) const { return is_at_start() && bookmark_element(*this)->is_block_box(v); }
bool bookmark::is_at_end_of_block(view* v) const { return is_at_last() && bookmark_element(*this)->is_block_box(v); }
bool bookmark::is_at_start_of_inline_level(view* v) const { return is_at_start() && bookmark_element(*this)->is_inline_level(v); }

bookmark bookmark::normalized_copy() const {
  bookmark b = *this;
  if (b.is_live()) b.target->step_position_flag(b);
  return b;
}

bool bookmark::same_caret_place(const bookmark& o) const {
  if (!bookmark_element(*this) || !bookmark_element(o)) return false;
  if (same_as(o)) return true;
  // The last position of an element and the start of its next sibling.
  auto joined = [](const bookmark& last, const bookmark& start) {
    if (!last.is_at_last() || !start.is_at_start()) return false;
    return last.target->get_next_sibling() == start.target.ptr();
  };
  return joined(*this, o) || joined(o, *this);
}

bool bookmark::move(view* v, int kind, tool::array<char16_t>* text) {
  if (!is_live()) return false;
  element* box = bookmark_layout_box(*this);
  if (!box) return false;
  box->ensure_layout(v);
  return target->move_caret_position(v, *this, kind, text);
}

bool bookmark::get_text_position(view* v, text_position& out) const {
  if (!is_live()) return false;
  element* box = bookmark_layout_box(*this);
  tflow::text_flow* flow = tflow::text_flow::of(box);
  return flow && flow->get_text_position(v, box, *this, out);
}

gool::rect bookmark::caret_rect(view* v) const {
  text_position tp;
  if (!get_text_position(v, tp) || !tp.block) return {};
  gool::rect r = tp.caret_rect();
  gool::point o = text_lines_origin(v, tp.block.ptr());
  return {r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

gool::point text_lines_origin(view* v, element* block) {
  gool::point at = block->get_position_in_view(v), origin = block->get_content_origin(v);
  int dx = at.x - origin.x, dy = at.y - origin.y;
  // The flow's lines sit shifted by the content alignment of the paragraph.
  if (tflow::text_flow* flow = tflow::text_flow::of(block)) dx -= flow->content_offset_x, dy -= flow->content_offset_y;
  return {dx, dy};
}

gool::rect text_range_rect(view* v, const bookmark& a, const bookmark& b) {
  gool::rect out;
  caret_walker walk(a, b, true);
  bookmark at;
  while (walk.next(at))
    if (at.is_at_end(v)) out.unite(at.caret_rect(v));
  return out;
}

}  // namespace html
