// Gestures from the window's touch and touchpad source, and the view's own press timer. The view
// keeps what a gesture did since its start (when, how far), so that a touch held still for 100
// ms becomes a press, a pan of more than 10 pixels cancels the press, and a swipe slower than
// 1024 pixels a second raises nothing. Each step becomes one record, aimed at the capturing
// element (or the modal root, or what is under the pointer) and moved to a scrolling
// ancestor while a fling runs, then carried down and up its chain.
#include <cmath>

#include "html/dom/element.h"
#include "html/layout/scroll_animator.h"
#include "html/style/style.h"
#include "html/view/dispatch.h"
#include "html/view/event_gesture.h"
#include "html/view/view.h"
#include "html/view/view_membership.h"

namespace html {

namespace {

constexpr uint32_t gesture_press_ms = 100;
constexpr float press_cancelling_move = 10.0f;
constexpr float slowest_swipe = 1024.0f;

float length_of(float x, float y) { return std::sqrt(x * x + y * y); }

// The element a gesture goes to before disabled and fling ancestors are considered.
element* gesture_aim(view* v) {
  element* held = v->get_capture();
  if (!held) held = v->modal_root.ptr();
  if (!held) return v->hover_element.ptr();
  const style* s = held->get_style(v);
  if (v->strict_capture || (s && s->display == style::display_inline)) return held;
  element* under = v->find_element_at(v->last_mouse_pos, 0);
  return under && under->is_inside(held, true) ? under : held;
}

// The nearest element from e up whose first animation is a running scroll animation.
element* flinging_ancestor(view* v, element* e) {
  for (element* at = e; at; at = at->owner_or_parent(v))
    if (at->animations && dynamic_cast<scroll_animator*>(at->animations.ptr())) return at;
  return e;
}

}  // namespace

void view::on_gesture_press_timer() {
  kill_element_timer(nullptr, gesture_press_timer, view_timer_kind);
  gesture_step press;
  press.code = event_gesture::gesture_press;
  on_gesture(press, 0);
}

bool view::on_gesture(const gesture_step& given, uint32_t device_kind) {
  element* root = get_root_element();
  if (!root || !view_membership(this).belongs(root)) return false;
  tool::handle<view> hold(this);
  gesture_step step = given;
  switch (step.code) {
    case event_gesture::gesture_start:
      gesture_active = 1;
      gesture_start_tick = get_tick_count();
      gesture_moved_x = gesture_moved_y = 0;
      kill_element_timer(nullptr, gesture_press_timer, view_timer_kind);
      set_element_timer(nullptr, gesture_press_ms, gesture_press_timer, view_timer_kind);
      break;
    case event_gesture::gesture_end: gesture_active = 0; break;
    case event_gesture::gesture_pan:
      gesture_moved_x += step.movement.x;
      gesture_moved_y += step.movement.y;
      if (length_of(gesture_moved_x, gesture_moved_y) > press_cancelling_move)
        kill_element_timer(nullptr, gesture_press_timer, view_timer_kind);
      break;
    case event_gesture::gesture_swipe: {
      kill_element_timer(nullptr, gesture_press_timer, view_timer_kind);
      // The tick count wraps; a swipe within its start's millisecond still took one.
      uint32_t elapsed = get_tick_count() - gesture_start_tick;
      float ms = float(elapsed ? elapsed : 1);
      step.velocity = {gesture_moved_x / ms * 1000.0f, gesture_moved_y / ms * 1000.0f};
      if (length_of(step.velocity.x, step.velocity.y) < slowest_swipe) return false;
      break;
    }
    default: break;
  }
  event_gesture record(nullptr, step.code);
  record.device_kind = device_kind;
  record.gesture_kind = step.code;
  record.step_flags = step.flags;
  record.delta = step.movement;
  record.velocity = step.velocity;
  record.zoom = step.zoom;
  record.rotation = step.rotation;
  record.position = record.view_position = last_mouse_pos;
  element_handle target(is_enabled() ? flinging_ancestor(this, gesture_aim(this)) : nullptr);
  record.target = target;
  bool handled = dispatch_gesture(target.ptr(), record);
  if (step.code != event_gesture::gesture_start) return handled;
  gesture_accepted = record.accepted;
  return gesture_accepted != 0;
}

bool view::dispatch_gesture(element* given, event_gesture& e) {
  view_membership members(this);
  if (!given || !members.belongs(given)) return false;
  element_handle target(given);
  element* modal = modal_root.ptr();
  if (modal && !target->is_inside(modal, true)) target = modal;
  target = input_target_above_disabled(this, target.ptr());
  if (!target) return false;
  auto deliver = [&](element* at) { return at->handle_mouse_default(this, e); };
  e.code |= event::sinking;
  if (offer_event(*this, this, target.ptr(), e)) e.code |= event::handled;
  offer_to_window_behaviors(this, get_root_element(), e);
  sink_positioned_event(this, target.ptr(), nullptr, e, deliver);
  e.code &= ~event::sinking;
  bubble_positioned_event(this, target.ptr(), nullptr, e, deliver);
  offer_to_window_behaviors(this, get_root_element(), e);
  if (offer_event(*this, this, target.ptr(), e)) e.code |= event::handled;
  return e.is_handled();
}

}  // namespace html
