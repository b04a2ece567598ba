// The view's animations: adding one to an element's chain, removing and stopping them with
// their start and end events, stepping the due ones from one clock, and the per-frame entry
// that steps at most once per 8 ms quantum while the window is shown.
#include "html/dom/element.h"
#include "html/dom/edit_count.h"
#include "html/paint/animation.h"
#include "html/view/event_behavior.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "html/view/view_membership.h"
#include "tool/async/dispatch.h"

namespace html {

namespace {

// Steps come due this much early, so one landing just after a quantum's start is not missed.
constexpr uint32_t animation_due_tolerance = 8;
constexpr uint32_t animation_quantum = 8;

// reason 1 start, 0 end; the name as a symbol.
void post_animation_event(view* v, element* e, animation* a, int reason, bool coalesce) {
  event_behavior ev(e, a->event_code());
  ev.set_source(e);
  ev.reason = reason;
  tool::chars name = a->get_name();
  tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(name.start), name.length));
  ev.set_data(tool::value::make_symbol(wide.to_slice()));
  v->post_event(ev, coalesce);
}

// The first entry of the element in the list goes.
void drop_animated_entry(tool::array<tool::handle<element>>& list, element* e) {
  for (size_t i = 0; i < list.length(); ++i)
    if (list[i].ptr() == e) {
      list.remove(i);
      return;
    }
}

bool chain_holds(element* e, animation* a) {
  for (animation* p = e->animations.ptr(); p; p = p->next.ptr())
    if (p == a) return true;
  return false;
}

// Splits the chain into the removed animations (in chain order) and the kept ones, which
// relink in their old order.
tool::array<tool::handle<animation>> unlink_animations(element* e, tool::function_ref<bool(animation*)> remove) {
  tool::array<tool::handle<animation>> removed;
  tool::handle<animation> kept_head;
  animation* kept_tail = nullptr;
  tool::handle<animation> a = e->animations;
  e->animations.reset();
  while (a) {
    tool::handle<animation> rest = a->next;
    a->next.reset();
    if (remove(a.ptr())) {
      removed.push(a);
    } else if (kept_tail) {
      kept_tail->next = a;
      kept_tail = a.ptr();
    } else {
      kept_head = a;
      kept_tail = a.ptr();
    }
    a = rest;
  }
  e->animations = kept_head;
  return removed;
}

}  // namespace

void view::start_element_animation(element* e, animation* a) {
  if (!e || !a) return;
  add_animation(e, a, e->used_style.ptr(), e->previous_style.ptr());
}

bool view::add_animation(element* e, animation* a, const style* new_style, const style* old_style) {
  if (!e || !a) return false;
  tool::handle<element> keep_element(e);
  tool::handle<animation> keep(a);
  e->ensure_layout(this);
  a->start_time = get_time();
  animated_elements.push(keep_element);
  a->next = e->animations;
  e->animations = keep;
  uint32_t delay = a->start(this, e, new_style, old_style);
  a->next_step_time = a->start_time + delay;
  if (delay == 0) {
    remove_animation(e, a);
    return false;
  }
  post_animation_event(this, e, a, 1, false);
  request_animation_frame();
  return true;
}

void view::remove_animation(element* e, animation* a) {
  if (!e) return;
  tool::handle<element> keep(e);
  tool::array<tool::handle<animation>> removed =
      unlink_animations(e, [a](animation* p) { return !a || p == a; });
  for (size_t i = removed.length(); i-- > 0;) {
    removed[i]->stop(this, e);
    post_animation_event(this, e, removed[i].ptr(), 0, true);
  }
  if (!e->animations) drop_animated_entry(animated_elements, e);
  e->refresh(this, 0);
}

void view::remove_element_animations(element* e, tool::function_ref<bool(animation*)> accept) {
  if (!e) return;
  tool::handle<element> keep(e);
  tool::array<tool::handle<animation>> removed = unlink_animations(e, accept);
  for (size_t i = removed.length(); i-- > 0;) {
    removed[i]->stop(this, e);
    refresh_element_area(e, {});
    post_animation_event(this, e, removed[i].ptr(), 0, true);
  }
  if (!e->animations) {
    drop_animated_entry(animated_elements, e);
    if (e->computed_style) e->used_style = e->computed_style;
    note_content_changed();
  }
  if (!removed.is_empty()) e->refresh(this, 0);
}

void view::stop_all_animations() {
  while (!animated_elements.is_empty()) {
    tool::handle<element> e = animated_elements.last();
    animated_elements.remove(animated_elements.length() - 1);
    while (tool::handle<animation> a = e->animations) {
      e->animations = a->next;
      a->next.reset();
      a->stop(this, e.ptr());
      post_animation_event(this, e.ptr(), a.ptr(), 0, true);
    }
    refresh_element_area(e.ptr(), {});
  }
}

void view::stop_stoppable_animations() {
  for (size_t i = animated_elements.length(); i-- > 0;) {
    if (i >= animated_elements.length()) continue;
    tool::handle<element> e = animated_elements[i];
    remove_element_animations(e.ptr(), [&](animation* a) { return a->is_stoppable(this, e.ptr()); });
  }
}

int view::step_animations(uint32_t now) {
  tool::handle<view> keep(this);
  bool was_stepping = stepping;
  stepping = true;
  view_membership members(this);
  bool visited = false;
  // The list may shrink under a step's callbacks: walk a copy, from the last entry.
  tool::array<tool::handle<element>> elements = animated_elements;
  for (size_t i = elements.length(); i-- > 0;) {
    element* e = elements[i].ptr();
    visited = true;
    if (!e->animations) {
      remove_animation(e, nullptr);
      continue;
    }
    tool::array<tool::handle<animation>> finished;
    tool::handle<animation> a = e->animations;
    while (a) {
      tool::handle<animation> following = a->next;
      bool due = int32_t(now + animation_due_tolerance - a->next_step_time) >= 0;
      if (due && members.belongs(e)) {
        e->ensure_layout(this);
        uint32_t d = chain_holds(e, a.ptr()) ? a->step(this, e, now) : 0;
        if (d != 0 && chain_holds(e, a.ptr()))
          a->next_step_time = now + d;
        else
          finished.push(a);
      }
      a = following;
    }
    for (size_t k = finished.length(); k-- > 0;) remove_animation(e, finished[k].ptr());
  }
  stepping = was_stepping;
  if (!visited || !get_hwnd()) return 0;
  do_idle();
  // Layout only: painting here would run the paint handler's own step inside this one, and a
  // step longer than the quantum would recurse without end.
  update(false);
  return 16;
}

void view::check_visibility() {
  tool::handle<view> keep(this);
  bool shown = is_shown();
  if (int32_t(shown) != (visibility_state == 255 ? 0 : visibility_state)) {
    visibility_state = shown ? 1 : 0;
    on_visibility_changed(shown);
  }
  if (!shown) return;
  if (dispatcher && dispatcher->pump()) wake_last_root_view();
  uint32_t t = get_time();
  if (t / animation_quantum == last_step_quantum) {
    request_animation_frame();
    return;
  }
  last_step_quantum = t / animation_quantum;
  if (!animated_elements.is_empty()) {
    int r = step_animations(t);
    if (!animated_elements.is_empty() && r != 0) {
      request_animation_frame();
      return;
    }
  }
  stop_all_animations();
}

bool view::request_animation_frame() {
  bool was_set = frame_requested != 0;
  frame_requested = 1;
  return !was_set;
}

bool view::on_animation_frame() {
  frame_requested = 0;
  if (has_animations()) check_visibility();
  return frame_requested != 0;
}

}  // namespace html
