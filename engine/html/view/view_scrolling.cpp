// Moving scroll positions: one element to a point (at once or animated, with its scroll events),
// a rectangle brought into view through the element and its scrollable ancestors, and requests
// to bring an element into view once the pending layout is done.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/scroll_animator.h"
#include "html/style/style.h"
#include "html/view/event_scroll.h"
#include "html/view/view.h"

namespace html {

namespace {

// Overflow that scrolls on an axis: scroll, auto, hidden-scroll and scroll-indicator.
bool view_scroll_axis_allowed(int32_t overflow) { return overflow > style::overflow_hidden; }

// The shift along one axis that shows [r0, r1) within the viewport [v0, v1).
int view_scroll_vertical_shift(int v0, int v1, int r0, int r1, bool align_to_start) {
  if (v1 - v0 >= r1 - r0) {
    if (align_to_start || r0 < v0) return r0 - v0;
    if (r1 > v1) return r1 - v1;
    return 0;
  }
  // Taller than the viewport: moved only when it is wholly outside.
  bool overlap = r0 < v1 && r1 > v0;
  return overlap ? 0 : r0 - v0;
}

int view_scroll_horizontal_shift(int v0, int v1, int r0, int r1) {
  bool overlap = r0 < v1 && r1 > v0;
  if (v1 - v0 < r1 - r0 && overlap) return 0;
  if (r0 < v0) return r0 - v0;
  if (r1 > v1) return r1 - v1;
  return 0;
}

gool::rect view_scroll_clip(gool::rect r, const gool::rect& to) {
  r.left = std::max(r.left, to.left);
  r.top = std::max(r.top, to.top);
  r.right = std::min(r.right, to.right);
  r.bottom = std::min(r.bottom, to.bottom);
  return r;
}

}  // namespace

bool view::on_scroll(gool::point p, element* e, int mode, bool close_popups, bool flag) {
  if (!e) return true;
  element_handle hold(e);
  tool::handle<view> keep(this);
  gool::point old = e->get_scroll_position(this);
  // Already there, unless a smooth scroll under way would carry it elsewhere.
  if (old == p && !e->find_scroll_animator()) return true;
  if (mode == scroll_from_style) mode = e->get_style(this)->is_animation_enabled(1) ? scroll_animated : scroll_instant;
  if (close_popups) close_popups_anchored_inside(e);
  if (mode == scroll_animated && scroll_flag) {
    if (p.x != old.x) smooth_scroll_x_to(e, p.x);
    if (p.y != old.y) smooth_scroll_y_to(e, p.y);
    return true;
  }
  if (e->animations)
    remove_element_animations(e, [](animation* a) { return dynamic_cast<scroll_animator*>(a) != nullptr; });
  if (!e->has_layout_data()) e->ensure_layout(this);
  old = e->get_scroll_position(this);
  if (p.x != old.x) e->scroll_axis_to(this, 0, p.x, flag);
  if (p.y != old.y) e->scroll_axis_to(this, 1, p.y, flag);
  refresh_element_area(e, {});
  gool::point now = e->get_scroll_position(this);
  if (now.x != old.x) send_scroll_event(this, e, event_scroll::scrolled, now.x, false, event_scroll::from_view);
  if (now.y != old.y) send_scroll_event(this, e, event_scroll::scrolled, now.y, true, event_scroll::from_view);
  recheck_hover(false);
  flush_updates_for(e);
  return true;
}

bool view::scroll_to_view(element* e, const gool::rect& area, bool align_to_start, int mode, bool no_propagate) {
  element_handle hold;
  gool::rect r = area;
  // Each scrollable ancestor in turn shows what remains visible of the area; no recursion.
  for (element* at = e; at;) {
    hold = at;
    gool::rect vr = at->get_viewport_rect(this);
    gool::point origin = at->get_position_in_view(this);
    vr.offset(origin.x, origin.y);
    gool::point c = at->get_scroll_position(this);
    gool::point n = c;
    const style* s = at->get_style(this);
    scroll_info info;
    if ((view_scroll_axis_allowed(s->overflow_x) || view_scroll_axis_allowed(s->overflow_y)) && at->get_scroll_info(this, info)) {
      if (view_scroll_axis_allowed(s->overflow_y)) {
        n.y += view_scroll_vertical_shift(vr.top, vr.bottom, r.top, r.bottom, align_to_start);
        n.y = element::clamp_to_scroll_range(info, 1, n.y);
      }
      if (view_scroll_axis_allowed(s->overflow_x)) {
        n.x += view_scroll_horizontal_shift(vr.left, vr.right, r.left, r.right);
        n.x = element::clamp_to_scroll_range(info, 0, n.x);
      }
    }
    if (n != c) on_scroll(n, at, mode, true, false);
    if (at->is_position_absolute(this) || at->is_popup_root()) return true;
    element* up = at->find_scrollable_ancestor(this, false);
    if (!up) return false;
    if (up == at || no_propagate) return true;
    r.offset(c.x - n.x, c.y - n.y);
    r = view_scroll_clip(r, vr);
    at = up;
    align_to_start = false;
    no_propagate = false;
  }
  return false;
}

bool view::request_scroll_into_view(element* e, bool align_to_start, int mode, bool no_propagate) {
  if (!e) return true;
  update_queue::scroll_request& r = updates.scroll_request_for(e);
  r.kind = align_to_start ? 1 : 0;
  r.x = r.y = 0;
  r.value = mode;
  r.flag = no_propagate;
  schedule_idle_locked();
  return true;
}

}  // namespace html
