// The steps of smooth and inertial scrolling, written once for both axes (0 horizontal, 1
// vertical).
#include "html/layout/scroll_animator.h"

#include <cmath>
#include <cstdlib>

#include "html/dom/element.h"
#include "html/view/event_scroll.h"
#include "html/view/view.h"

namespace html {

namespace {

int scroll_axis_of(gool::point p, int axis) { return axis == 0 ? p.x : p.y; }
int scroll_size_of(gool::size s, int axis) { return axis == 0 ? s.width : s.height; }
bool scroll_can(element* e, view* v, int axis, const scroll_info& info) {
  return axis == 0 ? e->can_scroll_x(v, info) : e->can_scroll_y(v, info);
}

}  // namespace

void send_scroll_event(view* v, element* e, int code, int position, bool vertical, int source, int part) {
  if (!v || !e) return;
  event_scroll record(e, code);
  record.scroll_command = code;
  record.position = position;
  record.source = source;
  record.scroll_flag = vertical ? 1 : 0;
  // Part 0 means no part, and the event's data is then left as constructed.
  if (part) record.data = tool::value::make_int(part);
  v->send_event(record);
}

scroll_animator* element::find_scroll_animator() const {
  for (animation* a = animations.ptr(); a; a = a->next.ptr())
    if (auto* s = dynamic_cast<scroll_animator*>(a)) return s;
  return nullptr;
}

uint32_t scroll_animator::start(view* v, element* e, const style*, const style*) {
  scrolled = e;
  gool::point p = e->get_scroll_position(v);
  if (v) v->close_popups_inside(e);
  e->ensure_layout(v);
  send_scroll_event(v, e, event_scroll::animation_start, p.y, true);
  return 16;
}

uint32_t scroll_animator::step(view* v, element* e, uint32_t now) {
  // A disposed element ends the animation before its layout or position is touched.
  if (e->is_disposed()) return 0;
  e->ensure_layout(v);
  uint32_t result = 0;
  for (int axis = 0; axis < 2; ++axis) {
    uint32_t r = mode[axis] == fling ? fling_step(v, e, axis, now) : mode[axis] == to_target ? target_step(v, e, axis, now) : 0;
    // An axis that answers 0 goes idle by itself, while the other keeps the animation running
    // through the larger result.
    if (!r) mode[axis] = idle;
    if (r > result) result = r;
  }
  return result;
}

uint32_t scroll_animator::fling_step(view* v, element* e, int axis, uint32_t now) {
  last_step_time = now;
  if (v) v->refresh_element_area(e, gool::rect());
  float speed = velocity[axis];
  // This step uses the speed from before the decay. With the default 0.86, a velocity of 10 gives
  // a delta of -160 now and -137.6 on the next step; the minus sign makes a positive velocity
  // lower the scroll position.
  velocity[axis] = speed * decay;
  double delta = double(speed) * -16.0;
  if (!elastic) {
    // Bounded below two widths per step; an element without width takes no step.
    double w = 2.0 * scroll_size_of(e->get_size(), axis);
    // The arctangent keeps the step's size below w, however fast the fling. For a size of 100, w
    // is 200 and a delta of -160 becomes about -48.
    delta = w > 0 ? std::atan(delta / (2.0 * w)) / M_PI * 2.0 * w : 0.0;
  }
  gool::pointf d{0, 0};
  (axis == 0 ? d.x : d.y) = float(delta);
  // scroll_by cuts the delta to whole pixels, so a bounded fling ends once its step falls under
  // one pixel or the position is held at an end.
  return scroll_by(v, e, d) ? 16 : 0;
}

uint32_t scroll_animator::target_step(view* v, element* e, int axis, uint32_t now) {
  int p = scroll_axis_of(e->get_scroll_position(v), axis);
  if (target[axis] == p) return 0;
  int a = target[axis] - p;
  // This is the sign of the remaining distance: 1, 0 or -1.
  int d = a >= 2 ? 1 : a <= -2 ? -1 : a;
  int w = scroll_size_of(e->get_size(), axis);
  int s = 1;
  if (w > 1) {
    int dpi = v ? (axis == 0 ? v->get_resolution().x : v->get_resolution().y) : 96;
    if (dpi <= 0) dpi = 96;
    // A third of the distance at 96 dpi, a sixth at 192. With 300 pixels left at 96 dpi the step
    // is 100, and then 66 of the remaining 200.
    s = int(std::abs(double(a)) / (3.0 * dpi / 96.0));
    // The step is held between 1 and the element's size on this axis. Without the minimum, a
    // remaining distance of 2 would give a step of 0 and the target would never be reached.
    s = w >= s ? (s < 1 ? 1 : s) : w;
  }
  e->scroll_axis_to(v, axis, p + d * s, true);
  if (v) v->refresh_element_area(e, gool::rect());
  notify_scrolled(v, e, axis == 0 ? gool::point{d * s, 0} : gool::point{0, d * s});
  last_step_time = now;
  return 16;
}

bool scroll_animator::edge_hook(view* v, element* e, int axis, bool high) {
  if (axis == 0) return high ? at_right_edge(v, e) : at_left_edge(v, e);
  return high ? at_bottom_edge(v, e) : at_top_edge(v, e);
}

// Works out the wanted position of both axes first and scrolls only afterwards, so a restart
// caused by an edge hook leaves no axis half moved.
bool scroll_animator::scroll_by(view* v, element* e, gool::pointf delta) {
  bool beyond_allowed[2] = {e->scroll_setting(v, 0, elastic), e->scroll_setting(v, 1, elastic)};
  float deltas[2] = {delta.x, delta.y};
  gool::point old_position = e->get_scroll_position(v);
  int wanted[2] = {old_position.x, old_position.y};
  // The second pass runs only when an edge hook reported more content, and reads the scroll info
  // again to get the new ends. Hooks are not asked in that pass, so the loop cannot go on for as
  // long as they answer true.
  for (int pass = 0; pass < 2; ++pass) {
    scroll_info info;
    e->get_scroll_info(v, info);
    gool::point p = e->get_scroll_position(v);
    bool restart = false;
    for (int axis = 0; axis < 2 && !restart; ++axis) {
      int at = scroll_axis_of(p, axis);
      wanted[axis] = at;
      if (!scroll_can(e, v, axis, info)) continue;
      int low = axis == 0 ? info.content.left : info.content.top;
      // Content from 0 to 999 with a viewport of 200 gives a highest position of 800.
      int high = (axis == 0 ? info.content.right : info.content.bottom) - scroll_size_of(info.viewport, axis) + 1;
      int to = at + int(deltas[axis]);
      bool past_low = to < low, past_high = to > high;
      if ((past_low || past_high) && pass == 0 && edge_hook(v, e, axis, past_high)) {
        restart = true;
      } else if (past_low || past_high) {
        // Past an end, the 0.7 comes on top of the decay fling_step has already applied: a
        // velocity of 10 drops to 8.6 and then to 6.02, so an overscroll dies out faster than a
        // normal fling.
        if (beyond_allowed[axis])
          velocity[axis] *= 0.7f;
        else
          to = past_low ? low : high;
      }
      wanted[axis] = to;
    }
    if (!restart) break;
  }
  for (int axis = 0; axis < 2; ++axis)
    if (deltas[axis] != 0) e->scroll_axis_to(v, axis, wanted[axis], beyond_allowed[axis]);
  // The position is read back instead of trusting the wanted one, so the events and the result
  // reflect what really changed.
  gool::point now_at = e->get_scroll_position(v);
  gool::point moved{now_at.x - old_position.x, now_at.y - old_position.y};
  notify_scrolled(v, e, moved);
  return moved.x != 0 || moved.y != 0;
}

// The delta only selects which axes to report; the events carry the position read here.
void scroll_animator::notify_scrolled(view* v, element* e, gool::point delta) {
  gool::point p = e->get_scroll_position(v);
  if (delta.x) send_scroll_event(v, e, event_scroll::scrolled, p.x, false);
  if (delta.y) send_scroll_event(v, e, event_scroll::scrolled, p.y, true);
}

// The mode is left alone, so the added speed takes effect only on an axis that is in fling mode.
void scroll_animator::add_velocity(view*, element*, gool::pointf v) {
  velocity[0] += v.x / 24.0f;
  velocity[1] += v.y / 24.0f;
}

void scroll_animator::stop(view* v, element* e) {
  send_scroll_event(v, e, event_scroll::animation_end, e->get_scroll_position(v).y, true);
  gool::point corrected;
  // The end event above is sent whether or not the content has to settle back.
  if (!v || !e->check_overscroll(v, &corrected)) return;
  // Settle back into the valid range from where the content was left.
  gool::point p = e->get_scroll_position(v);
  if (corrected.x != p.x) v->smooth_scroll_x_to(e, corrected.x);
  if (corrected.y != p.y) v->smooth_scroll_y_to(e, corrected.y);
}

}  // namespace html
