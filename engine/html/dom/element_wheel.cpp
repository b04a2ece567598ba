// The element's default for mouse records: its scrollbars see them first, then the cursor, the
// controls, the pointer states, and the wheel, which scrolls an element with a scrollbar by a
// step of its scroll manner per notch (18% of the viewport by default).
#include <algorithm>
#include <cmath>

#include "gool/cursor.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/scroll_animator.h"
#include "html/style/style.h"
#include "html/view/event_mouse.h"
#include "html/view/event_scroll.h"
#include "html/view/view.h"

namespace html {

namespace {

using enum event_mouse::mouse_code;
constexpr int wheel_ctrl_key = 0x1;
constexpr int wheel_notch = 120;

// The codes whose records carry the cursor to show.
bool wheel_sets_cursor(int type) {
  switch (type) {
    case mouse_enter: case mouse_move: case mouse_up: case mouse_down: case mouse_double: case mouse_tick:
    case mouse_idle: case mouse_drag_in: case mouse_recheck: return true;
    default: return false;
  }
}

}  // namespace

bool element::handle_mouse_event(view* v, event& e) { return v && handle_wheel_default(v, e); }

bool element::handle_wheel_default(view* v, event& e) {
  element_handle hold(this);
  const style* s = get_style(v);
  if (s->pointer_events != INT32_MIN && s->pointer_events != 0) return false;
  if (e.get_group() != event_group::mouse) return v->on_element_event(this, e);
  auto& rec = static_cast<event_mouse&>(e);
  const int type = e.get_type();
  if (has_layout_data() && layout->scroll.on_mouse(v, this, rec)) {
    if (e.target.ptr() == this && type == mouse_down) v->set_focus_guarded(this, 1, false);
    return true;
  }
  if (wheel_sets_cursor(type) && (e.is_sinking() || e.target.ptr() == this)) {
    if (has_layout_data() && layout->point_on_scrollbar(rec.position)) {
      rec.mouse_object = gool::cursor::stock(0);
    } else {
      if (s->cursor) rec.mouse_object = s->cursor;
      // The foreground image is the element's icon: the record names the element pressed on it.
      if (hit_test_foreground_image(v, rec.position)) {
        if (s->foreground_image_cursor) rec.mouse_object = s->foreground_image_cursor;
        rec.mouse_element = this;
      }
    }
  }
  bool handled = v->on_element_event(this, e);
  handled = apply_pointer_states(v, e) || handled;
  if (!handled && e.get_code() == mouse_wheel) handled = scroll_by_wheel(v, rec);
  return handled;
}

bool element::scroll_by_wheel(view* v, event_mouse& e) {
  if (e.flags & wheel_ctrl_key) return false;
  if (!has_horizontal_scrollbar(v) && !has_vertical_scrollbar(v)) return false;
  const style* s = get_style(v);
  scroll_info info;
  get_scroll_info(v, info);
  gool::point m = event_mouse::wheel_movement(e);
  // A wheel turned over an element that scrolls only sideways scrolls it sideways.
  if (style::overflow_scrolls(s->overflow_x) && !style::overflow_scrolls(s->overflow_y) && m.x == 0) std::swap(m.x, m.y);
  float move[2] = {float(m.x) / wheel_notch, float(m.y) / wheel_notch};
  // A notch is 18% of the viewport unless the manner's "wheel-step" says otherwise.
  for (int axis = 0; axis < 2; ++axis) {
    int viewport = axis == 0 ? info.viewport.width : info.viewport.height;
    int step = scroll_manner_amount(v, s, axis, tool::wchars(u"wheel-step"), viewport, -1);
    move[axis] *= step < 0 ? float(viewport) * 0.18f : float(step);
  }
  if (!has_horizontal_scrollbar(v)) move[0] = 0;
  if (!has_vertical_scrollbar(v)) move[1] = 0;
  const int delta[2] = {int(std::lround(move[0])), int(std::lround(move[1]))};
  if (delta[0] == 0 && delta[1] == 0) return false;
  // A behavior that scrolls its content itself (loading it at the ends) goes before animating.
  bool taken = false;
  visit_behaviors(behaviors, [&](ctl* b) { return taken = b->on_scroll_to(v, this, {-delta[0], -delta[1]}); });
  if (taken) return true;
  // The manner of the axis that moves (the vertical one when both do) says whether it animates.
  if (s->scroll_manner_animates(delta[1] ? 1 : 0, tool::wchars(u"wheel-animation"))) {
    // Further notches move the running animation's target on.
    for (int axis = 0; axis < 2; ++axis)
      if (delta[axis]) v->smooth_scroll_axis_to(this, axis, clamp_to_scroll_range(info, axis, current_scroll_coordinate(v, axis) - delta[axis]));
    return true;
  }
  gool::point at = get_scroll_position(v);
  gool::point to{clamp_to_scroll_range(info, 0, at.x - delta[0]), clamp_to_scroll_range(info, 1, at.y - delta[1])};
  if (delta[1]) send_scroll_event(v, this, event_scroll::scrolled, to.y, true, event_scroll::from_wheel);
  if (delta[0]) send_scroll_event(v, this, event_scroll::scrolled, to.x, false, event_scroll::from_wheel);
  return v->on_scroll(to, this, view::scroll_instant, true, false) || is_popup_root();
}

}  // namespace html
