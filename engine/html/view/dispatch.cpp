// Key, command and behavior routing and the mouse passes. The sinking pass collects the chain
// of event parents first and then calls it from the top, so that a document of any depth is
// routed in the same order a recursive walk would take, without its stack.
#include "html/view/dispatch.h"

#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/view/event_handler.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"
#include "html/view/view_membership.h"

namespace html {

element* event_parent(view* v, const element* e) {
  if (element* owner = e->get_owner_element()) return owner;
  return e->owner_or_parent(v);
}

element* input_target_above_disabled(view* v, element* e) {
  element* candidate = nullptr;
  for (; e; e = event_parent(v, e)) {
    if (!candidate) candidate = e;
    if (e->has_state(state::disabled)) candidate = nullptr;
  }
  return candidate;
}

bool offer_event(event_handler& h, view* v, element* target, event& e) {
  switch (e.get_group()) {
    case event_group::mouse: return h.on_mouse(v, target, e);
    case event_group::key: return h.on_key(v, target, e);
    case event_group::focus: return h.on_focus(v, target, e);
    case event_group::scroll: return h.on_scroll(v, target, e);
    case event_group::behavior: return h.on_event(v, target, e);
    case event_group::exchange: return h.on_exchange(v, target, e);
    case event_group::gesture: return h.on_gesture(v, target, e);
    case event_group::command: return h.on_command(v, target, e);
    default: return false;
  }
}

namespace {

bool call_element_operation(view* v, element* to, event& e) {
  switch (e.get_group()) {
    case event_group::mouse: return to->handle_mouse_event(v, e);
    case event_group::key: return to->handle_key_event(v, e);
    case event_group::command: return to->handle_command_event(v, e);
    case event_group::behavior: return to->handle_behavior_event(v, e);
    default: return v->on_element_event(to, e);
  }
}

void offer_to_view(view* v, element* target, event& e) {
  if (offer_event(*v, v, target, e)) e.code |= event::handled;
}

// Every window-level behavior subscribed to the event's group; the walk never stops early.
void offer_to_window_behaviors(view* v, element* target, event& e) {
  uint32_t bit = uint32_t(e.get_group());
  visit_behaviors(v->window_behaviors, [&](ctl* b) {
    if ((b->subscriptions & bit) && offer_event(*b, v, target, e)) e.code |= event::handled;
    return false;
  });
}

// The event parents of from that belong to the view, from itself upwards, ending before stop.
element_list collect_upwards(view* v, view_membership& members, element* from, const element* stop) {
  element_list chain;
  for (element* e = from; e && e != stop && members.belongs(e); e = event_parent(v, e)) chain.push(element_handle(e));
  return chain;
}

// Whether the chain's elements still belong to the view while it is called from the top (the
// last index) down: all of them, as collected, until something is removed in the view; then
// the rest are looked up again in one walk up.
class chain_membership {
public:
  chain_membership(view* v, const element_list& chain) : v(v), chain(chain), removals(v->removal_count) {}
  bool still_belongs(size_t i) {
    if (removals != v->removal_count) recheck(i);
    return inside.is_empty() || inside[i];
  }

private:
  void recheck(size_t i) {
    removals = v->removal_count;
    view_membership members(v);
    inside.resize(i + 1);
    for (size_t k = 0; k <= i; ++k) inside[k] = members.belongs(chain[k].ptr());
  }

  view* v;
  const element_list& chain;
  uint32_t removals;
  tool::array<bool> inside;
};

void set_element_position(view* v, element* at, event& e) {
  auto& m = static_cast<event_mouse&>(e);
  m.position = at->view_to_element_point(v, m.view_position);
}

}  // namespace

// The callers hold the element: the collected chain, the bubbling walk or the routed target.
void dispatch_context::deliver(element* to, event& e) {
  if (!call_element_operation(v, to, e)) return;
  e.code |= event::handled;
  if (!handled_by) handled_by = to;
}

bool dispatch_context::sink(element* from, event& e) {
  if (!e.does_bubble()) {
    element_handle hold(from);
    if (members.belongs(from)) deliver(from, e);
    return e.is_handled();
  }
  element_list chain = collect_upwards(v, members, from, nullptr);
  chain_membership chain_members(v, chain);
  for (size_t i = chain.length(); i-- > 0;)
    if (chain_members.still_belongs(i)) deliver(chain[i].ptr(), e);
  return e.is_handled();
}

bool dispatch_context::bubble(element* from, event& e) {
  if (!e.does_bubble()) {
    element_handle hold(from);
    if (members.belongs(from)) deliver(from, e);
    return e.is_handled();
  }
  for (element_handle at(from); at && members.belongs(at.ptr()); at = event_parent(v, at.ptr())) deliver(at.ptr(), e);
  return e.is_handled();
}

bool dispatch_context::route(element* target, event& e, bool retarget) {
  if (target && retarget) {
    target = input_target_above_disabled(v, target);
    if (!target) return false;
  }
  element_handle t(target);
  e.code |= event::sinking;
  offer_to_view(v, target, e);
  offer_to_window_behaviors(v, target, e);
  if (target && members.belongs(target)) {
    if (e.does_bubble()) {
      sink(event_parent(v, target), e);
      if (members.belongs(target)) deliver(target, e);
    } else {
      deliver(target, e);
    }
  }
  e.code &= ~event::sinking;
  if (target) bubble(target, e);
  offer_to_window_behaviors(v, target, e);
  offer_to_view(v, target, e);
  return e.is_handled();
}

bool dispatch_context::dispatch(element* target, event& e, bool retarget) {
  tool::handle<view> hold(v);
  bool propagates = e.does_bubble();
  element_handle modal(v->modal_root.ptr());
  if (modal && !modal->is_disposed() && propagates && (!target || !target->is_inside(modal.ptr(), true)))
    if (route(modal.ptr(), e, retarget)) return true;
  return route(target, e, retarget && propagates);
}

bool sink_mouse_event(view* v, element* from, element* stop, event& e) {
  view_membership members(v);
  element_list chain = collect_upwards(v, members, from, stop);
  for (size_t i = chain.length(); i-- > 0;) {
    element* at = chain[i].ptr();
    set_element_position(v, at, e);
    if (at->handle_mouse_event(v, e)) e.code |= event::handled;
  }
  return e.is_handled();
}

bool bubble_mouse_event(view* v, element* from, element* stop, event& e) {
  view_membership members(v);
  for (element_handle at(from); at && at.ptr() != stop && members.belongs(at.ptr()); at = event_parent(v, at.ptr())) {
    set_element_position(v, at.ptr(), e);
    if (at->handle_mouse_event(v, e)) e.code |= event::handled;
  }
  return e.is_handled();
}

}  // namespace html
