// The element's default for mouse records: its scrollbars see them first, then the cursor, the
// controls, the pointer states, and the wheel, which scrolls an element with a scrollbar by a
// step of its scroll manner per notch (18% of the viewport by default).
#include <algorithm>
#include <cmath>

#include "gool/cursor.h"
#include "html/behaviors/ctl.h"
#include "html/css/length.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/scroll_animator.h"
#include "html/style/style.h"
#include "html/view/event_mouse.h"
#include "html/view/event_scroll.h"
#include "html/view/view.h"

namespace html {

namespace {

enum wheel_mouse_code : int { wheel_code = 6, wheel_mouse_down = 4, wheel_cursor_query = 0xFFF };
constexpr int wheel_ctrl_key = 0x1;
constexpr int wheel_notch = 120;

// The codes whose records carry the cursor to show.
bool wheel_sets_cursor(int type) {
  switch (type) {
    case 0: case 2: case 3: case 4: case 5: case 7: case 8: case 0xA: case wheel_cursor_query: return true;
    default: return false;
  }
}

bool wheel_scroll_kind(int32_t overflow) { return overflow >= style::overflow_scroll; }

// One notch of the axis: the manner's "wheel-step" against the viewport, else 18% of it.
float wheel_step(view* v, const style* s, int axis, int viewport) {
  tool::value key = s->scroll_manner_key(axis, tool::wchars(u"wheel-step"));
  length l;
  if (!key.is_undefined() && l.from_value(key, length::mode_pixels))
    return float(l.to_pixels(s->font_size, {viewport, viewport}, v ? &v->get_resolution_provider() : nullptr));
  return float(viewport) * 0.18f;
}

int wheel_clamp(const scroll_info& info, int axis, int at) {
  int start = axis == 0 ? info.content.left : info.content.top;
  int64_t end = int64_t(axis == 0 ? info.content.right : info.content.bottom) -
                (axis == 0 ? info.viewport.width : info.viewport.height) + 1;
  if (end <= start) return start;
  return int(std::clamp<int64_t>(at, start, end));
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
    if (e.target.ptr() == this && type == wheel_mouse_down) v->set_focus_guarded(this, 1, false);
    return true;
  }
  if (wheel_sets_cursor(type) && (e.is_sinking() || e.target.ptr() == this)) {
    if (has_layout_data() && layout->point_on_scrollbar(rec.position)) rec.mouse_object = gool::cursor::stock(0);
    else if (s->cursor) rec.mouse_object = s->cursor;
  }
  bool handled = v->on_element_event(this, e);
  handled = apply_pointer_states(v, e) || handled;
  if (!handled && e.get_code() == wheel_code) handled = scroll_by_wheel(v, rec);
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
  if (wheel_scroll_kind(s->overflow_x) && !wheel_scroll_kind(s->overflow_y) && m.x == 0) std::swap(m.x, m.y);
  float move[2] = {float(m.x) / wheel_notch, float(m.y) / wheel_notch};
  move[0] *= wheel_step(v, s, 0, info.viewport.width);
  move[1] *= wheel_step(v, s, 1, info.viewport.height);
  if (!has_horizontal_scrollbar(v)) move[0] = 0;
  if (!has_vertical_scrollbar(v)) move[1] = 0;
  const int delta[2] = {int(std::lround(move[0])), int(std::lround(move[1]))};
  if (delta[0] == 0 && delta[1] == 0) return false;
  if (s->scroll_manner_animates(1, tool::wchars(u"wheel-animation"))) {
    // Further notches move the running animation's target on.
    for (int axis = 0; axis < 2; ++axis)
      if (delta[axis]) v->smooth_scroll_axis_to(this, axis, wheel_clamp(info, axis, current_scroll_coordinate(v, axis) - delta[axis]));
    return true;
  }
  gool::point at = get_scroll_position(v);
  gool::point to{wheel_clamp(info, 0, at.x - delta[0]), wheel_clamp(info, 1, at.y - delta[1])};
  bool taken = false;
  visit_behaviors(behaviors, [&](ctl* b) { return taken = b->on_scroll_to(v, this, {-delta[0], -delta[1]}); });
  if (taken) return true;
  if (delta[1]) send_scroll_event(v, this, scroll_animator::scrolled_code, to.y, true, event_scroll::from_wheel);
  if (delta[0]) send_scroll_event(v, this, scroll_animator::scrolled_code, to.x, false, event_scroll::from_wheel);
  return v->on_scroll(to, this, view::scroll_instant, true, false) || is_popup_root();
}

}  // namespace html
