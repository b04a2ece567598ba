// Where an element is in its document, its view and on the screen, and the matrix that maps its
// own coordinates to the view's. Both walk up from the element, level by level, without
// recursion: to the layer root for a positioned element, else to its block container.
#include <cmath>

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

// Saturated: an element placed near the coordinate limits stays at the limit.
gool::point positions_add(gool::point a, gool::point b) {
  return {tool::clamp_int32(int64_t(a.x) + b.x), tool::clamp_int32(int64_t(a.y) + b.y)};
}
gool::point positions_sub(gool::point a, gool::point b) {
  return {tool::clamp_int32(int64_t(a.x) - b.x), tool::clamp_int32(int64_t(a.y) - b.y)};
}

// One step up: the offset of e in the next level's content and that level; null ends the walk
// (with the final offset). Popups end at their own offset; fixed elements at their document.
struct positions_step {
  gool::point offset;
  element* next = nullptr;
  bool popup = false;
};

gool::point positions_placed_in_root(view* v, element* root, element* e) {
  gool::point at = root->layout->positioned ? root->layout->positioned->get_positioned_child_position(e) : gool::point{};
  return root->to_content_coords(v, at);
}

// The offset of e in c's content: a table row the climb passes places its cells in its own
// coordinates, so its offset in its row group counts too.
gool::point positions_through_rows(view* v, element* e, element* c) {
  gool::point at = e->get_offset_position(v);
  for (element* p = e->get_layout_parent(); p && p != c; p = p->get_layout_parent())
    if (p->is_table_row()) at = positions_add(at, p->get_offset_position(v));
  return at;
}

// d is the walk's owner document (found once: it takes a climb); the walk ends there.
positions_step positions_up(view* v, element* e, document* d) {
  positions_step step;
  if (e->has_state(state::popup) || e->is_popup_root()) {
    step.offset = e->get_offset_position(v);
    step.popup = true;
    return step;
  }
  // A taken-off element stands where the view keeps it.
  if (e->airborn()) {
    step.offset = v ? v->inline_popup_position(e) : gool::point{e->airborn()->x, e->airborn()->y};
    step.popup = true;
    return step;
  }
  if (e->is_position_fixed(v)) {
    if (!d || d == e) return {e->get_offset_position(v)};
    e->update_layer_root(v);
    step.offset = d->has_layout_data() && d->layout->positioned ? d->layout->positioned->get_positioned_child_position(e) : gool::point{};
    return step;
  }
  if (e->is_positioned(v) && d) {
    element* root = e->update_layer_root(v);
    if (root && root->has_layout_data()) return {positions_placed_in_root(v, root, e), root};
  }
  element* c = element::find_block_container(v, e);
  if (!c) return step;
  gool::rect viewport = c->get_viewport_rect(v);
  step.offset = positions_add({viewport.left, viewport.top}, c->to_content_coords(v, positions_through_rows(v, e, c)));
  step.next = c;
  return step;
}

}  // namespace

gool::point element::get_position_in_document(view* v) {
  document* d = get_owner_document();
  gool::point sum;
  for (element* e = this; e && e != d;) {
    positions_step step = positions_up(v, e, d);
    sum = positions_add(sum, step.offset);
    if (step.popup && d) sum = positions_sub(sum, d->get_position_in_view(v));
    e = step.next;
  }
  return sum;
}

gool::point element::get_position_in_view(view* v) {
  document* d = get_owner_document();
  gool::point own = get_position_in_document(v);
  return d && d != this ? positions_add(d->get_position_in_view(v), own) : own;
}

gool::point element::get_screen_position(view* v) {
  gool::point origin = v ? v->get_client_origin() : gool::point{};
  return positions_add(origin, get_position_in_view(v));
}

gool::point element::get_offset_from(view* v, element* other) {
  if (other == this) return {};
  // From an element to a container it lies in (a paragraph to its floats' block), the steps
  // between the two alone; other pairs differ by their places in the view.
  document* d = get_owner_document();
  gool::point sum;
  for (element* e = this; e && e != d;) {
    positions_step step = positions_up(v, e, d);
    if (step.popup) break;
    sum = positions_add(sum, step.offset);
    e = step.next;
    if (e == other) return sum;
  }
  return positions_sub(get_position_in_view(v), other->get_position_in_view(v));
}

void element::get_transform_matrix(view* v, gool::affine_matrix& m) {
  gool::affine_matrix own;
  if (has_layout_data() && compute_transform(v, own)) m.multiply(own);
}

void element::get_transform_to_view(view* v, gool::affine_matrix& m) {
  // Each level maps through its own transform first, then moves into the next level.
  document* d = get_owner_document();
  for (element* e = this; e && e != d;) {
    positions_step step = positions_up(v, e, d);
    if (!step.popup) e->get_transform_matrix(v, m);
    m.multiply(gool::affine_matrix{1, 0, 0, 1, float(step.offset.x), float(step.offset.y)});
    e = step.next;
  }
}

gool::point document::get_position_in_view(view* v) {
  if (isolated) return {};
  element* frame = get_layout_parent();
  if (!frame) {
    gool::rect effects = effects_box(v, 0);
    return {-effects.left, -effects.top};
  }
  // Within the frame element's content, then where the frame's own document shows that.
  positions_step step = positions_up(v, this, frame->get_owner_document());
  return step.next ? positions_add(step.offset, step.next->get_position_in_view(v)) : step.offset;
}

void document::get_transform_to_view(view* v, gool::affine_matrix& m) {
  if (isolated || get_layout_parent()) {
    element::get_transform_to_view(v, m);
    return;
  }
  if (!has_layout_data()) return;
  m.dx += float(layout->borders[0]) + float(layout->paddings[0]);
  m.dy += float(layout->borders[1]) + float(layout->paddings[1]);
}

gool::point element::element_to_view_point(view* v, gool::point p) {
  gool::affine_matrix m;
  get_transform_to_view(v, m);
  float x = float(p.x), y = float(p.y);
  m.map(x, y);
  return {int(std::trunc(x)), int(std::trunc(y))};
}

void view_transform_chain::build(view* v, element* from) {
  levels.clear();
  to_view.clear();
  last_level = 0;
  if (!from) return;
  document* d = from->get_owner_document();
  // Each level's own step, then the levels above it, composed from the top down.
  for (element* e = from; e && e != d;) {
    positions_step step = positions_up(v, e, d);
    gool::affine_matrix own;
    if (!step.popup) e->get_transform_matrix(v, own);
    own.multiply(gool::affine_matrix{1, 0, 0, 1, float(step.offset.x), float(step.offset.y)});
    levels.push(e);
    to_view.push(own);
    e = step.next;
  }
  for (size_t i = to_view.length(); i-- > 1;) to_view[i - 1].multiply(to_view[i]);
}

gool::point view_transform_chain::to_element(view* v, element* e, gool::point view_point) const {
  // Searched outwards from the last level found, so that a pass along the chain finds each
  // level next to the one before instead of scanning a deep chain from its end.
  const size_t n = levels.length();
  for (size_t d = 0; d < n; ++d)
    for (size_t i : {last_level + d, last_level - d})
      if (i < n && levels[i] == e) {
        last_level = i;
        return invert_affine_point(to_view[i], view_point);
      }
  return e->view_to_element_point(v, view_point);
}

gool::point element::view_to_element_point(view* v, gool::point p) {
  gool::affine_matrix m;
  get_transform_to_view(v, m);
  return invert_affine_point(m, p);
}

}  // namespace html
