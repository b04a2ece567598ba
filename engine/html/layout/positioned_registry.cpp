// The positioned members of a stacking root: their placement against the root, their order by
// "z-index" and the hit test that asks them, topmost first, before the root's normal children.
#include <algorithm>

#include "html/dom/document.h"
#include "html/layout/layout_data.h"
#include "html/layout/positioned_children.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// Displayed from the element up to (not including) the ancestor.
bool registry_displayed_up_to(view* v, element* e, element* ancestor) {
  for (element* at = e; at && at != ancestor; at = at->parent())
    if (at->get_style(v)->is_display_none() && !at->has_state(state::popup)) return false;
  return true;
}

int32_t registry_z(view* v, element* e) {
  int32_t z = e->get_style(v)->z_index;
  return int_is_set(z) && !int_is_inherit(z) ? z : 0;
}

// Document order of two elements: an ancestor first, else by the places of their ancestors
// below the common one.
bool registry_before(element* a, element* b) {
  int depth_a = 0, depth_b = 0;
  for (element* e = a; e->parent(); e = e->parent()) ++depth_a;
  for (element* e = b; e->parent(); e = e->parent()) ++depth_b;
  element *x = a, *y = b;
  for (int d = depth_a; d > depth_b; --d) x = x->parent();
  for (int d = depth_b; d > depth_a; --d) y = y->parent();
  if (x == y) return depth_a < depth_b;
  while (x->parent() != y->parent()) x = x->parent(), y = y->parent();
  return x->get_index() < y->get_index();
}

}  // namespace

void positioned_children::update_positions(view* v) {
  // Laying a member out can change the list (a positioned member's width pass registers the
  // positioned children it meets, members that left are handed over): a pass that changed it
  // runs again, a few times at most, so that no member keeps the place (0, 0) it was added with.
  for (int pass = 0; pass < 4; ++pass) {
    positions_valid = true;
    update_positions_once(v);
    if (positions_valid) return;
  }
}

void positioned_children::update_positions_once(view* v) {
  bounds_known = false;
  for (size_t n = entries.length(); n-- > 0;) {
    if (n >= entries.length()) n = entries.length() - 1;
    element_handle e = entries[n].member;
    if (!e->is_inside(owner, false)) {
      remove(e.ptr());
      continue;
    }
    if (!e->is_positioned(v) && !e->is_popup_root()) {
      remove(e.ptr());
      continue;
    }
    if (!registry_displayed_up_to(v, e.ptr(), owner)) continue;
    e->ensure_layout(v);
    gool::point at = e->layout_positioned(v, owner);
    place(e.ptr(), at);
  }
}

void positioned_children::sort_by_z(view* v) {
  std::stable_sort(entries.begin(), entries.end(), [&](const positioned_entry& a, const positioned_entry& b) {
    int32_t za = registry_z(v, a.member.ptr()), zb = registry_z(v, b.member.ptr());
    if (za != zb) return za < zb;
    return registry_before(a.member.ptr(), b.member.ptr());
  });
  order_valid = true;
}

element* positioned_children::find_element_at(view* v, gool::point content_point, gool::point box_point, int mode,
                                              element* within) {
  const style* s = owner->get_style(v);
  gool::rect clip = owner->get_viewport_rect(v);
  bool inside = box_point.x >= clip.left && box_point.x < clip.right && box_point.y >= clip.top && box_point.y < clip.bottom;
  if (s->max_overflow() > 0 && !inside) return nullptr;
  if (!positions_valid) update_positions(v);
  if (!order_valid) sort_by_z(v);
  for (size_t n = entries.length(); n-- > 0;) {
    if (n >= entries.length()) n = entries.length() - 1;
    element_handle e = entries[n].member;
    if (!e->is_inside(owner, false)) {
      remove(e.ptr());
      continue;
    }
    if (within && !e->is_inside(within, false)) continue;
    if (registry_z(v, e.ptr()) < 0 || !e->is_hit_testable(v, mode)) continue;
    gool::point base;
    if ((e->is_popup_root() && v && owner == v->get_root_element()) ||
        (e->is_position_fixed(v) && owner == e->get_owner_document()))
      base = box_point;
    else if (e->is_position_absolute(v) || e->is_position_relative(v))
      base = content_point;
    else {
      remove(e.ptr());
      continue;
    }
    gool::point p{base.x - entries[n].x, base.y - entries[n].y};
    // Strict: a member answers only for points over it, never for the whole of its owner.
    if (element* hit = e->find_element_at(v, p, mode, true)) return hit;
  }
  return nullptr;
}

}  // namespace html
