// The view's mouse input: hover tracking with enter, leave, over and out in tree order, clicks
// on the common ancestor of press and release, double and triple clicks, drag requests, ticks
// while a button is held, idle after a rest, capture, and the timers that synthesise them.
#include <windows.h>

#include "gool/cursor.h"
#include "html/dom/ancestor_memo.h"
#include "html/dom/common_ancestors.h"
#include "html/dom/element.h"
#include "html/layout/scroll_animator.h"
#include "html/view/dispatch.h"
#include "html/view/event_behavior.h"
#include "html/view/event_mouse.h"
#include "html/view/input_batch_scope.h"
#include "html/view/user_gesture.h"
#include "html/view/view.h"
#include "html/view/view_membership.h"

namespace html {

namespace {

using enum event_mouse::mouse_code;
constexpr uint32_t mouse_touch_flag = 0x40;
constexpr uint32_t mouse_leave_poll_ms = 40, mouse_tick_first_ms = 408, mouse_tick_repeat_ms = 51;
constexpr int mouse_popup_press_code = 0xB9;
constexpr uint32_t mouse_view_timer_kind = view::view_timer_kind;

// Integer square root by the bitwise digit method, rounding down.
uint32_t mouse_isqrt(uint64_t n) {
  uint64_t result = 0, bit = uint64_t(1) << 62;
  while (bit > n) bit >>= 2;
  while (bit) {
    if (n >= result + bit) {
      n -= result + bit;
      result = (result >> 1) + bit;
    } else {
      result >>= 1;
    }
    bit >>= 2;
  }
  return uint32_t(result);
}

uint32_t mouse_distance(gool::point a, gool::point b) {
  int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
  return mouse_isqrt(uint64_t(dx * dx + dy * dy));
}

// Three pixels at 96 DPI, scaled to the view's horizontal resolution.
uint32_t mouse_slop(view* v) { return uint32_t(3 * v->get_resolution().x / 96); }

void mouse_set_cursor(event_mouse& e, gool::cursor* c) { e.mouse_object = tool::handle<tool::resource>(c); }
gool::cursor* mouse_cursor_of(const event_mouse& e) { return static_cast<gool::cursor*>(e.mouse_object.ptr()); }

// The first element from e up whose leading animation scrolls it.
element* mouse_scrolling_ancestor(view* v, element* e) {
  for (element* at = e; at; at = at->owner_or_parent(v))
    if (at->animations && dynamic_cast<scroll_animator*>(at->animations.ptr())) return at;
  return nullptr;
}

// One record down the chain from the root to from and back up, both ending before stop.
void mouse_both_passes(view* v, element* from, element* stop, event_mouse& rec, int code) {
  rec.code = code | event::sinking;
  sink_mouse_event(v, from, stop, rec);
  rec.code = code;
  bubble_mouse_event(v, from, stop, rec);
}

// A press, a release or a click: down from the view to the element in the sinking pass, where
// capture listeners and the controls that act before their children hear it, then back up.
bool mouse_send_both_passes(view* v, element* e, event_mouse& rec) {
  int code = rec.code & ~(event::sinking | event::handled);
  rec.code = (rec.code & event::handled) | code | event::sinking;
  v->send_mouse_event(e, rec);
  rec.code &= ~event::sinking;
  return v->send_mouse_event(e, rec);
}

// Leave and out to the old hover chain, enter and over to the new one; answers the element the
// rest of the input addresses.
element_handle mouse_change_hover(view* v, event_mouse& rec, element* t, element* h, int kind) {
  v->hover_element = t;
  element_handle common = common_event_ancestor(v, t, h);
  if (!rec.target) rec.target = v->get_root_element();
  if (h) {
    tool::handle<event> copy = rec.clone();
    auto& out = static_cast<event_mouse&>(*copy);
    out.target = h;
    mouse_both_passes(v, h, common.ptr(), out, mouse_leave);
    if (t != h) mouse_both_passes(v, h, nullptr, out, mouse_out);
  }
  if (kind == mouse_leave || !t) return nullptr;
  mouse_both_passes(v, t, common.ptr(), rec, mouse_enter);
  if (t != h) mouse_both_passes(v, t, nullptr, rec, mouse_over);
  return element_handle(t);
}

}  // namespace

bool view::send_mouse_event(element* target, event& e) {
  if (!target || !view_membership(this).belongs(target)) return false;
  element_handle t(target);
  element* modal = modal_root.ptr();
  if (modal && !target->is_inside(modal, true)) t = modal;
  t = input_target_above_disabled(this, t.ptr());
  if (!t) return false;
  if (e.is_sinking()) {
    if (offer_event(*this, this, t.ptr(), e)) e.code |= event::handled;
    offer_to_window_behaviors(this, get_root_element(), e);
    sink_mouse_event(this, t.ptr(), nullptr, e);
  } else {
    bubble_mouse_event(this, t.ptr(), nullptr, e);
    offer_to_window_behaviors(this, get_root_element(), e);
    if (offer_event(*this, this, t.ptr(), e)) e.code |= event::handled;
  }
  return e.is_handled();
}

void view::enable(bool on) {
  window_disabled = on ? 0 : 1;
  if (on && remembered_focus) set_focus_guarded(remembered_focus.ptr(), 0, true);
}

void view::recheck_hover(bool force) {
  // Without the pointer over the view a re-check would hover whatever lies at a stale point.
  if (is_touch_emulating() || in_size_move || !tristate_true(mouse_inside)) return;
  if (!force && (last_mouse_kind == mouse_move || last_mouse_kind == mouse_recheck)) return;
  process_mouse(int(mouse_recheck), last_mouse_button, recorded_key_state(), last_mouse_pos, 4);
}

void view::post_recheck_hover(bool force) {
  if (!is_touch_emulating() || !tristate_true(mouse_inside) || in_size_move) return;
  if (!force && (last_mouse_kind == mouse_move || last_mouse_kind == mouse_recheck)) return;
  tool::weak_handle<view> self(this);
  post_callback([self] {
    if (tool::handle<view> v = self.lock())
      v->process_mouse(int(mouse_recheck), v->last_mouse_button, recorded_key_state(), v->last_mouse_pos, 4);
  });
}

bool view::on_mouse(int kind, uint32_t buttons, uint32_t key_state, gool::point p, int device) {
  tool::handle<view> hold(this);
  if (kind == mouse_move) {
    set_element_timer(nullptr, GetDoubleClickTime() + 2, mouse_idle_timer, mouse_view_timer_kind);
    if (!tristate_true(mouse_inside)) {
      mouse_inside = 1;
      set_element_timer(nullptr, mouse_leave_poll_ms, mouse_leave_timer, mouse_view_timer_kind);
      process_mouse(mouse_enter, buttons, key_state, p, device);
    }
  }
  bool handled;
  {
    user_gesture_scope gesture(this, kind == mouse_down || kind == mouse_up || kind == mouse_double);
    handled = process_mouse(kind, buttons, key_state, p, device);
  }
  if (kind == mouse_up) {
    kill_element_timer(nullptr, mouse_tick_timer, mouse_view_timer_kind);
    kill_element_timer(nullptr, mouse_repeat_timer, mouse_view_timer_kind);
    if (key_state & mouse_touch_flag) {
      touch_emulation = 0;
      process_mouse(mouse_leave, 0, key_state, p, device);
      mouse_inside = 0;
    }
  } else if (kind == mouse_down) {
    kill_element_timer(nullptr, mouse_repeat_timer, mouse_view_timer_kind);
    set_element_timer(nullptr, mouse_tick_first_ms, mouse_tick_timer, mouse_view_timer_kind);
  }
  return handled;
}

bool view::process_mouse(int kind, uint32_t buttons, uint32_t key_state, gool::point p, int device) {
  if (is_in_size_move()) return false;
  if (kind != int(mouse_recheck)) record_key_state(key_state);
  element_handle root(get_root_element());
  if (!root || root->get_document_view() != this) return false;
  if (kind >= mouse_enter && kind <= mouse_double) {
    last_mouse_pos = p;
    last_mouse_button = buttons;
    if (kind == mouse_double) dblclick_time = get_tick_count();
  }
  last_mouse_kind = uint32_t(kind);
  event_mouse rec(nullptr, kind);
  rec.position = rec.view_position = p;
  rec.buttons = buttons;
  rec.flags = int(key_state);
  mouse_set_cursor(rec, gool::cursor::stock(0));
  element_handle h(hover_element.ptr());
  element_handle t;
  element_handle c(mouse_capture.ptr() ? mouse_capture.ptr() : modal_root.ptr());
  if (c) {
    if (strict_capture) {
      t = c;
      h = c;
    } else {
      element* hit = find_element_at(p, 1);
      t = hit && hit->is_inside_owner_chain(this, c.ptr(), true) ? hit : c.ptr();
    }
  } else {
    if (kind != mouse_leave) t = find_element_at(p, 1);
    event_mouse probe(root.ptr(), event_mouse::type_hit_test);
    probe.position = probe.view_position = p;
    probe.flags = int(key_state);
    if (send_mouse_event(root.ptr(), probe) && probe.get_hit_test_code() != 1) rec.mouse_object.reset();
  }
  // Releasing the capture re-checks the hover; the release itself still goes to the capturing
  // element, without undoing what the re-check found.
  bool hover_rechecked = false;
  if (kind == mouse_up && mouse_capture) {
    set_capture(nullptr);
    hover_rechecked = hover_element.ptr() != h.ptr();
  }
  if (!is_enabled()) {
    t.reset();
  } else if (element* scrolling = mouse_scrolling_ancestor(this, t.ptr())) {
    t = scrolling;
  }
  rec.target = t;
  bool pointer_kind = kind >= mouse_enter && kind <= mouse_double;
  input_batch_scope batch(this, pointer_kind);
  element_handle e(h);
  if (hover_rechecked)
    e = t;
  else if (t != h || (t && !t->has_state(state::hover))) {
    // Every element along the chains changes its hover state; their repaints share boxes.
    ancestor_memo_scope boxes(&state_repaint_searches);
    e = mouse_change_hover(this, rec, t.ptr(), h.ptr(), kind);
  }
  rec.code = kind;
  bool handled = false;
  bool cursor_done = false;
  switch (kind) {
    case int(mouse_recheck):
      if (e) {
        rec.mouse_object.reset();
        rec.buttons = 0;
        send_mouse_event(e.ptr(), rec);
        if (gool::cursor* cur = mouse_cursor_of(rec)) set_os_cursor(cur);
      }
      handled = true;
      cursor_done = true;
      break;
    case mouse_leave:
      handled = send_mouse_event(e.ptr(), rec);
      rec.code &= ~event::handled;
      offer_to_window_behaviors(this, t.ptr(), rec);
      handled = handled || rec.is_handled();
      break;
    case mouse_move: handled = mouse_move_input(e.ptr(), rec); break;
    case mouse_up:
      handled = mouse_send_both_passes(this, e.ptr(), rec);
      if (handled) {
        pressed_element.reset();
        if (gool::cursor* cur = mouse_cursor_of(rec)) set_os_cursor(cur);
        cursor_done = true;
      } else {
        element_handle pressed(pressed_element.ptr());
        pressed_element.reset();
        if (pressed && buttons == 1) {
          element* hover = hover_element.ptr();
          element_handle click(pressed == hover ? pressed : common_event_ancestor(this, pressed.ptr(), hover));
          if (click) {
            rec.code = mouse_click;
            mouse_send_both_passes(this, click.ptr(), rec);
          }
        }
      }
      break;
    case mouse_down: handled = mouse_down_input(e.ptr(), rec, buttons); break;
    case mouse_double: {
      element* before = focus_element.ptr();
      handled = mouse_send_both_passes(this, e.ptr(), rec);
      if (!handled && focus_element.ptr() == before && e) set_focus_guarded(e.ptr(), 1, false);
      break;
    }
    case mouse_wheel:
      last_mouse_button = 0;
      last_wheel_time = get_time();
      handled = send_mouse_event(e.ptr(), rec);
      cursor_done = true;
      break;
    case mouse_idle:
      handled = send_mouse_event(e.ptr(), rec);
      if (!handled && !pressed_element) show_tooltip_at(p);
      break;
    case mouse_tick:
    case mouse_triple: handled = send_mouse_event(e.ptr(), rec); break;
    default: break;
  }
  if (!cursor_done && !cursor_locked)
    if (gool::cursor* cur = mouse_cursor_of(rec)) set_os_cursor(cur);
  return handled;
}

bool view::mouse_move_input(element* e, event_mouse& rec) {
  if (element_handle owner = tooltip_owner.ptr()) {
    element* hit = find_element_at(rec.view_position, 0);
    if (!hit || !hit->is_inside_owner_chain(this, owner.ptr(), true)) {
      tooltip_owner.reset();
      dismiss_popups();
    }
  }
  if (rec.buttons == 1 && !tristate_true(drag_requested) && mouse_distance(mouse_down_pos, rec.view_position) > mouse_slop(this)) {
    drag_requested = 1;
    tool::handle<event> drag = rec.clone();
    drag->code = mouse_drag;
    if (send_mouse_event(e, *drag)) return true;
  }
  bool handled = send_mouse_event(e, rec);
  if (rec.buttons == 1) do_idle();
  return handled;
}

bool view::mouse_down_input(element* e, event_mouse& rec, uint32_t buttons) {
  pressed_element = buttons == 1 ? e : nullptr;
  gool::point previous_down = mouse_down_pos;
  mouse_down_pos = rec.view_position;
  drag_requested = 0;
  element_handle focus_before(focus_element.ptr());
  focus_request_redirected = 0;
  bool handled;
  if (dblclick_time != 0 && get_tick_count() - dblclick_time < triple_click_ms &&
      mouse_distance(previous_down, mouse_down_pos) <= mouse_slop(this)) {
    dblclick_time = 0;
    rec.code = mouse_triple;
    handled = mouse_send_both_passes(this, e, rec);
    if (!handled) {
      rec.code = mouse_down;
      handled = mouse_send_both_passes(this, e, rec);
    }
  } else {
    handled = mouse_send_both_passes(this, e, rec);
  }
  if (!tristate_true(focus_request_redirected) && focus_element.ptr() != focus_before.ptr() && e)
    set_focus_guarded(e, 1, false);
  return handled;
}

bool view::on_view_timer(uint64_t key, uint32_t kind) {
  if (kind != mouse_view_timer_kind) return false;
  switch (key) {
    case mouse_leave_timer: {
      if (!tristate_true(mouse_inside)) return false;
      gool::point client = get_cursor_position();
      gool::point origin = get_client_origin();
      if (is_point_in_window({client.x + origin.x, client.y + origin.y})) return true;
      process_mouse(mouse_leave, last_mouse_button, 0, client, 4);
      mouse_inside = 0;
      kill_element_timer(nullptr, mouse_leave_timer, kind);
      kill_element_timer(nullptr, mouse_idle_timer, kind);
      return false;
    }
    case mouse_idle_timer:
      kill_element_timer(nullptr, mouse_idle_timer, kind);
      if (tristate_true(mouse_inside)) process_mouse(mouse_idle, 0, 0, last_mouse_pos, 4);
      return false;
    case mouse_tick_timer:
    case mouse_repeat_timer:
      kill_element_timer(nullptr, key, kind);
      if (process_mouse(mouse_tick, last_mouse_button, 0, last_mouse_pos, 4))
        set_element_timer(nullptr, mouse_tick_repeat_ms, mouse_repeat_timer, kind);
      return false;
    case gesture_press_timer:
      on_gesture_press_timer();
      return false;
    default: return false;
  }
}

}  // namespace html
