// The outline pass: outlines of an element and of its descendants, painted after their content
// so that they lie over neighbouring boxes. The subtree is walked with an explicit stack, so
// deep trees do not exhaust the thread's stack; a transformed element's state is restored once
// its subtree is done.
#include <cmath>

#include "gool/graphics.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "tool/containers/array.h"

namespace html {

namespace {

struct outline_step {
  element_handle e;  // null: restore the graphics to `level`
  gool::point position;
  bool descendants = false, own = false, transform = false;
  int level = 0;
};

bool outline_clips(const style& s) { return s.max_overflow() >= 1; }

bool outline_child_painted(view* v, element* child) {
  const style* s = child->get_style(v);
  return s && s->display != style::unset && s->display != style::display_none &&
         (s->visibility == style::unset || s->visibility == style::visible) && !child->is_out_of_flow(v) &&
         !child->is_not_rendered();
}

// A row lists no layout children (its row group places it and its cells): its cells are its
// element children.
template <class Visitor>
void outline_visit_children(element* e, Visitor&& visit) {
  if (!e->is_table_row()) {
    e->visit_layout_children([&](element* child) {
      visit(child);
      return false;
    });
    return;
  }
  for (const node_handle& n : e->children)
    if (n->is_element() && static_cast<element*>(n.ptr())->has_layout_data()) visit(static_cast<element*>(n.ptr()));
}

}  // namespace

void element::draw_outline(view* v, gool::graphics* gx, gool::point position, bool descendants, bool own, bool transform) {
  tool::array<outline_step> pending;
  pending.push(outline_step{this, position, descendants, own, transform});
  while (!pending.is_empty()) {
    outline_step step = pending.pop();
    if (!step.e) {
      gx->pop_to_level(step.level);
      continue;
    }
    element* e = step.e.ptr();
    const style* s = e->get_style(v);
    if (!s) continue;
    gool::affine_matrix m;
    if (step.transform && s->transforms && e->transform_at(v, m, step.position)) {
      // A transform that squashes the element to a line hides its outlines and its subtree's.
      if (std::fabs(double(m.m11) * m.m22 - double(m.m12) * m.m21) <= 1e-7) continue;
      int level = gx->save_state();
      gx->layer_count_ref().layer_count = 0;
      gx->multiply_transform(m);
      pending.push(outline_step{nullptr, {}, false, false, false, level});
    }
    if (step.own && int_is_set(s->outline_style) && s->outline_style != 0) e->draw_own_outline(v, gx, step.position);
    if (!step.descendants) continue;
    gool::point at = step.position;
    if (!outline_clips(*s) && e->has_layout_data()) at = {at.x - e->layout->content_offset_x, at.y - e->layout->content_offset_y};
    // Children go on the stack last first, so that they are painted in order.
    size_t first = pending.length();
    outline_visit_children(e, [&](element* child) {
      if (!outline_child_painted(v, child)) return;
      gool::point offset = child->get_offset_position(v);
      bool deeper = !outline_clips(*child->get_style(v));
      pending.push(outline_step{child, {at.x + offset.x, at.y + offset.y}, deeper, true, true});
    });
    for (size_t i = first, j = pending.length(); i + 1 < j; ++i, --j) std::swap(pending[i], pending[j - 1]);
  }
}

}  // namespace html
