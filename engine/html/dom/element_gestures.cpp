// The element's default for gesture records. A start notes the axes the element can scroll
// (and offers them to the window as the gestures it accepts) and stops a running scroll
// animation; pans move those axes by the movement, swipes fling them with the velocity, a press
// stops a fling, and the end brings an overscrolled element back into range. The defaults act
// as the record bubbles, and a pan, swipe or press only until an element took it: the
// innermost element that scrolls moves, once.
#include <cmath>

#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/layout/scroll_animator.h"
#include "html/style/style.h"
#include "html/view/event_gesture.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr int gesture_axis_x = 1, gesture_axis_y = 2;

void stop_scroll_animation(view* v, element* e) {
  if (scroll_animator* running = e->find_scroll_animator()) v->remove_animation(e, running);
}

bool pan_by(view* v, element* e, const event_gesture& g) {
  stop_scroll_animation(v, e);
  gool::point res = v->get_resolution();
  gool::point delta{int(std::lround(g.delta.x * float(res.x) / 96.0f)), int(std::lround(g.delta.y * float(res.y) / 96.0f))};
  if (!(e->gesture_axes & gesture_axis_x)) delta.x = 0;
  if (!(e->gesture_axes & gesture_axis_y)) delta.y = 0;
  bool taken = false;
  visit_behaviors(e->behaviors, [&](ctl* b) { return taken = b->on_scroll_to(v, e, {-delta.x, -delta.y}); });
  if (taken) return true;
  gool::point to{e->current_scroll_coordinate(v, 0) - delta.x, e->current_scroll_coordinate(v, 1) - delta.y};
  e->scroll_to_point(v, to, e->scroll_setting_x(v, true), e->scroll_setting_y(v, true));
  return true;
}

bool fling(view* v, element* e, const event_gesture& g) {
  gool::point res = v->get_resolution();
  float speed[2] = {e->gesture_axes & gesture_axis_x ? g.velocity.x * float(res.x) / 96.0f / 1000.0f : 0.0f,
                    e->gesture_axes & gesture_axis_y ? g.velocity.y * float(res.y) / 96.0f / 1000.0f : 0.0f};
  if (speed[0] == 0 && speed[1] == 0) return false;
  for (int axis = 0; axis < 2; ++axis)
    if (speed[axis] != 0) v->start_inertial_scroll(e, axis, speed[axis], int(g.device_kind));
  return true;
}

}  // namespace

bool element::handle_mouse_default(view* v, event& e) {
  if (!v || e.get_group() != event_group::gesture) return false;
  element_handle hold(this);
  auto& g = static_cast<event_gesture&>(e);
  int type = e.get_type();
  if (type == event_gesture::gesture_pan && !gesture_axes) return false;
  if (e.code == (event_gesture::gesture_start | event::sinking) ||
      e.code == (event_gesture::gesture_start | event::sinking | event::handled))
    gesture_axes = 0;
  if (v->offer_gesture_to_controls(this, e)) return true;
  if (e.is_sinking()) return false;
  bool taken = e.is_handled();
  switch (type) {
    case event_gesture::gesture_start:
      gesture_axes = uint8_t((has_horizontal_scrollbar(v) ? gesture_axis_x : 0) | (has_vertical_scrollbar(v) ? gesture_axis_y : 0));
      g.accepted |= gesture_axes;
      stop_scroll_animation(v, this);
      return false;
    case event_gesture::gesture_end: snap_back(v); return false;
    case event_gesture::gesture_press:
      if (!taken) stop_scroll_animation(v, this);
      return true;
    case event_gesture::gesture_pan: return !taken && pan_by(v, this, g);
    case event_gesture::gesture_swipe: return !taken && gesture_axes && fling(v, this, g);
    default: return false;
  }
}

bool element::snap_back(view* v) {
  const style* s = get_style(v);
  if (!s || find_scroll_animator()) return false;
  gool::point corrected;
  int over = check_overscroll(v, &corrected);
  bool started = false;
  if ((over & (over_start | over_end)) && s->scroll_manner_animates(0, tool::wchars(u"wheel-animation"))) {
    v->smooth_scroll_axis_to(this, 0, corrected.x);
    started = true;
  }
  if ((over & (over_top | over_bottom)) && s->scroll_manner_animates(1, tool::wchars(u"wheel-animation"))) {
    v->smooth_scroll_axis_to(this, 1, corrected.y);
    started = true;
  }
  return started;
}

}  // namespace html
