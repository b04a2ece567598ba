// The swipe behaviors: samples of the pointer's moves in a ring, panning by the newest one,
// swipe recognition over all of them and the coasting velocity over the newest three.
#include "html/behaviors/swipe_ctl.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "html/behaviors/behavior_events.h"
#include "html/dom/element.h"
#include "html/view/event_focus.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int swipe_reason_left = 4, swipe_reason_right = 6, swipe_reason_up = 8, swipe_reason_down = 2;
constexpr int swipe_min_samples = 4;
constexpr int32_t swipe_horizontal_dt = 800, swipe_vertical_dt = 200;
constexpr int swipe_velocity_samples = 3;
constexpr float swipe_max_velocity = 3.0f;
constexpr int swipe_scroll_source = 2;

// Whether a move of (along, across) keeps to its axis: three times the cross move stays below it.
bool keeps_to_axis(int32_t along, int32_t across) {
  // With 10 along, 3 across passes (9 < 10) and 4 fails (12). No movement along fails too, since 0
  // < 0 is false. The 64-bit arithmetic keeps the tripling and the absolute value of INT32_MIN
  // from overflowing.
  return 3 * std::abs(int64_t(across)) < std::abs(int64_t(along));
}

constexpr factory_row swipe_factory_rows[] = {
    {"swipe", register_factory_of<swipe_ctl_factory>},
    {"swipe-touch", register_factory_of<swipe_touch_ctl_factory>},
};

}  // namespace

// Empties the ring and takes the press point and time as the base from which the first add_sample
// measures its differences.
void swipe_touch_ctl::begin_press(view* v, element* target, gool::point at) {
  pressed = true;
  swiped = false;
  press_target = target;
  newest = oldest = 0;
  sample_count = 0;
  ring_full = false;
  last_time = v->get_tick_count();
  last_x = at.x;
  last_y = at.y;
}

void swipe_touch_ctl::add_sample(view* v, gool::point at) {
  uint32_t now = v->get_tick_count();
  // The tick count wraps every 49 days: the unsigned difference stays right across the wrap.
  uint32_t elapsed = now - last_time;
  swipe_sample s;
  // Previous minus current: a pointer moving 5 to the right gives -5, which is the change the
  // scroll position needs for content to follow it. Subtracting in 64 bits avoids overflow.
  s.dx = int32_t(std::clamp<int64_t>(int64_t(last_x) - at.x, INT32_MIN, INT32_MAX));
  s.dy = int32_t(std::clamp<int64_t>(int64_t(last_y) - at.y, INT32_MIN, INT32_MAX));
  s.dt = int32_t(std::min<uint32_t>(elapsed, uint32_t(std::numeric_limits<int32_t>::max())));
  last_x = at.x;
  last_y = at.y;
  last_time = now;
  // The ring fills backwards, so older samples follow the newest at rising indices; adding
  // ring_size - 1 steps down without going negative.
  newest = (newest + ring_size - 1) % ring_size;
  samples[newest] = s;
  if (ring_full) {
    oldest = newest;
  } else if (++sample_count == ring_size) {
    ring_full = true;
  }
}

void swipe_touch_ctl::pan(view* v, element* e, bool horizontal, bool vertical) {
  if (sample_count == 0) return;
  const swipe_sample& s = sample(0);
  gool::point from = e->get_scroll_position(v), to = from;
  // A sample cannot keep to both axes, so one call scrolls along one axis at most.
  if (horizontal && s.dx != 0 && keeps_to_axis(s.dx, s.dy)) to.x = from.x + s.dx;
  if (vertical && s.dy != 0 && keeps_to_axis(s.dy, s.dx)) to.y = from.y + s.dy;
  // Tells about the latest pan only: if the last move did not scroll, finish starts no coasting.
  panned = to != from;
  if (!panned) return;
  v->on_scroll(to, e, view::scroll_instant, true, false);
  v->flush_updates_for(e);
}

bool swipe_touch_ctl::detect_swipe(view* v, element* e, bool horizontal, bool vertical) {
  if (sample_count < swipe_min_samples) return false;
  // Travel along an axis when every sample keeps to it within the time limit, else nothing.
  auto travel_along = [&](bool x_axis, int32_t max_dt, int64_t& travel) {
    travel = 0;
    // One sample that is too slow, strays sideways or has no movement along the axis rules out the
    // swipe while it stays in the ring.
    for (int i = 0; i < sample_count; ++i) {
      const swipe_sample& s = sample(i);
      int32_t along = x_axis ? s.dx : s.dy, across = x_axis ? s.dy : s.dx;
      if (s.dt > max_dt || !keeps_to_axis(along, across)) return false;
      // Negated to give the pointer's own direction: four samples with dx -5 add up to 20, a swipe
      // to the right.
      travel -= along;
    }
    return true;
  };
  int64_t travel = 0;
  int reason = 0;
  if (horizontal && travel_along(true, swipe_horizontal_dt, travel)) {
    reason = travel < 1 ? swipe_reason_left : swipe_reason_right;
  } else if (vertical && travel_along(false, swipe_vertical_dt, travel)) {
    reason = travel < 1 ? swipe_reason_up : swipe_reason_down;
  } else {
    return false;
  }
  post_behavior_event(v, e, swipe_event, reason, press_target.ptr());
  swiped = true;
  return true;
}

gool::pointf swipe_touch_ctl::release_velocity() const {
  int n = std::min(sample_count, swipe_velocity_samples);
  if (n == 0) return {0, 0};
  float sx = 0, sy = 0;
  for (int i = 0; i < n; ++i) {
    const swipe_sample& s = sample(i);
    float dt = float(std::max(s.dt, 1));
    // Each sample is limited before averaging, so one jump cannot dominate: 30 pixels in 5 ticks
    // is 6, cut to 3, and with two still samples averages 1. A dt of 0 counts as 1 to avoid
    // dividing by zero.
    sx += std::clamp(float(s.dx) / dt, -swipe_max_velocity, swipe_max_velocity);
    sy += std::clamp(float(s.dy) / dt, -swipe_max_velocity, swipe_max_velocity);
  }
  return {sx / float(n), sy / float(n)};
}

void swipe_touch_ctl::finish(view* v, element* e) {
  if (panned && !swiped) {
    panned = false;
    // The view's fling takes the pointer's velocity, the opposite of the samples' sign.
    gool::pointf velocity = release_velocity();
    if (velocity.x != 0 && e->has_horizontal_scrollbar(v)) v->start_inertial_scroll_x(e, -velocity.x, swipe_scroll_source);
    if (velocity.y != 0 && e->has_vertical_scrollbar(v)) v->start_inertial_scroll_y(e, -velocity.y, swipe_scroll_source);
  }
  panned = false;
  press_target.reset();
}

// Leaves the samples, panned and swiped alone, because on_mouse calls finish after this and finish
// still reads them.
void swipe_touch_ctl::end_press() {
  pressed = false;
  press_target.reset();
}

bool swipe_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking()) return false;
  bool main = (ev.get_buttons() & 1) != 0;
  switch (ev.get_type()) {
    case event_mouse::mouse_down:
    case event_mouse::mouse_double:
      if (!main) return false;
      v->set_focus_guarded(e, event_focus::by_mouse, false);
      v->set_capture(e);
      begin_press(v, ev.target.ptr(), ev.get_view_position());
      return false;
    case event_mouse::mouse_move:
      if (!main) return false;
      add_sample(v, ev.get_view_position());
      // Swipes are sought only along axes without a scrollbar, and pan serves those with one.
      // Ending the press stops a second swipe from the same press; it must follow detect_swipe,
      // which posts press_target with the event.
      if (pressed && detect_swipe(v, e, !e->has_horizontal_scrollbar(v), !e->has_vertical_scrollbar(v))) end_press();
      pan(v, e, e->has_horizontal_scrollbar(v), e->has_vertical_scrollbar(v));
      return false;
    case event_mouse::mouse_up:
      v->release_capture_of(e);
      if (!main) return false;
      // The release adds its own sample, so a pause before letting go lowers the coasting
      // velocity.
      add_sample(v, ev.get_view_position());
      end_press();
      finish(v, e);
      return false;
    default: return false;
  }
}

void register_swipe_behaviors(const char* name) {
  register_factory_row({swipe_factory_rows, std::size(swipe_factory_rows)}, name);
}

}  // namespace html::behavior
