// Key, command and behavior routing and the mouse passes. The sinking pass collects the chain
// of event parents first and then calls it from the top, so that a document of any depth is
// routed in the same order a recursive walk would take, without its stack.
#include "html/view/dispatch.h"

#include <algorithm>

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

element_list collect_upwards(view* v, view_membership& members, element* from, const element* stop) {
  element_list chain;
  for (element* e = from; e && e != stop && members.belongs(e); e = event_parent(v, e)) chain.push(element_handle(e));
  return chain;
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

void offer_to_window_behaviors(view* v, element* target, event& e) {
  uint32_t bit = uint32_t(e.get_group());
  visit_behaviors(v->window_behaviors, [&](ctl* b) {
    if ((b->subscriptions & bit) && offer_event(*b, v, target, e)) e.code |= event::handled;
    return false;
  });
}

namespace {

bool call_element_operation(view* v, element* to, event& e, int group) {
  switch (group) {
    case event_group::mouse: return to->handle_mouse_event(v, e);
    case event_group::key: return to->handle_key_event(v, e);
    case event_group::command: return to->handle_command_event(v, e);
    case event_group::behavior: return to->handle_behavior_event(v, e);
    case event_group::scroll: return to->handle_key_scrolling(v, e);
    case event_group::exchange: return v->handle_behavior_state_event(to, e);
    default: return v->on_element_event(to, e);
  }
}

void offer_to_view(view* v, element* target, event& e) {
  if (offer_event(*v, v, target, e)) e.code |= event::handled;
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

}  // namespace

// The callers hold the element: the collected chain, the bubbling walk or the routed target.
void dispatch_context::deliver(element* to, event& e) { deliver_in_group(to, e, e.get_group()); }

void dispatch_context::deliver_in_group(element* to, event& e, int group) {
  if (!call_element_operation(v, to, e, group)) return;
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
  if (target && members.belongs(target) && e.does_bubble()) {
    route_through_chain(target, e);
  } else {
    if (target && members.belongs(target)) deliver(target, e);
    e.code &= ~event::sinking;
    if (target) bubble(target, e);
  }
  offer_to_window_behaviors(v, target, e);
  offer_to_view(v, target, e);
  return e.is_handled();
}

namespace {

// The chain of one routing: on the stack up to a common depth, in one array beyond it.
class dispatch_chain_buffer {
public:
  void push(element* e) {
    if (count_ < inline_capacity) {
      inline_items_[count_] = e;
    } else {
      if (count_ == inline_capacity) spill_.assign(tool::slice<element*>(inline_items_, inline_capacity));
      spill_.push(e);
    }
    ++count_;
  }
  tool::slice<element*> items() const {
    return count_ > inline_capacity ? spill_.to_slice() : tool::slice<element*>(const_cast<element**>(inline_items_), count_);
  }

private:
  static constexpr size_t inline_capacity = 64;
  element* inline_items_[inline_capacity];
  size_t count_ = 0;
  tool::array<element*> spill_;
};

}  // namespace

// The chain holds raw pointers: while the view's removal count stays, no element left the
// view, so each is still held by the tree under the guarded root (and the caller holds the
// target). Once something was removed, the passes go on over a fresh, held walk up from the
// target, delivering only to elements still met on it.
void dispatch_context::route_through_chain(element* target, event& e) {
  dispatch_chain_buffer buffer;
  // The event parent of an element without owner or popup state is its tree parent, given
  // only while it is connected; that parent (neither a document) has its owner, so belongs too.
  for (element* at = target;;) {
    buffer.push(at);
    element* next = at->get_owner_element();
    bool tree_step = false;
    if (!next) {
      next = at->owner_or_parent(v);
      tree_step = !at->has_state(state::popup);
    }
    if (!next) break;
    bool same_owner = tree_step && !at->is_document() && !next->is_document();
    if (!same_owner && !members.belongs(next)) break;
    at = next;
  }
  tool::slice<element*> chain = buffer.items();
  int group = e.get_group();
  element_handle root(chain[chain.length - 1]);
  uint32_t removals = v->removal_count;
  bool intact = true;
  for (size_t i = chain.length; i-- > 1;) {
    if (v->removal_count != removals) {
      sink_after_removal(target, chain.head(i + 1), e);
      intact = false;
      break;
    }
    deliver_in_group(chain[i], e, group);
  }
  if (members.belongs(target)) deliver(target, e);
  e.code &= ~event::sinking;
  if (!intact || v->removal_count != removals) {
    bubble(target, e);
    return;
  }
  for (size_t k = 0; k < chain.length; ++k) {
    if (v->removal_count != removals) {
      bubble_after_removal(target, chain[k - 1], e);
      return;
    }
    deliver_in_group(chain[k], e, group);
  }
}

namespace {

// The event parents above the target that belong to the view, held, and their addresses sorted
// for lookups that never touch an element that may be gone.
struct dispatch_fresh_chain {
  element_list held;
  tool::array<element*> sorted;
  void collect(view* v, view_membership& members, element* target) {
    held = collect_upwards(v, members, target, nullptr);
    sorted.clear();
    for (const element_handle& h : held) sorted.push(h.ptr());
    std::sort(sorted.begin(), sorted.end());
  }
  bool contains(element* e) const { return std::binary_search(sorted.begin(), sorted.end(), e); }
};

}  // namespace

// rest: the chain from the target (index 0) up to the next element to sink through.
void dispatch_context::sink_after_removal(element* target, tool::slice<element*> rest, event& e) {
  dispatch_fresh_chain fresh;
  uint32_t removals = v->removal_count;
  fresh.collect(v, members, target);
  for (size_t i = rest.length; i-- > 1;) {
    if (v->removal_count != removals) {
      removals = v->removal_count;
      fresh.collect(v, members, target);
    }
    if (fresh.contains(rest[i])) deliver(rest[i], e);
  }
}

void dispatch_context::bubble_after_removal(element* target, element* last_delivered, event& e) {
  dispatch_fresh_chain fresh;
  fresh.collect(v, members, target);
  for (size_t k = 0; k < fresh.held.length(); ++k)
    if (fresh.held[k].ptr() == last_delivered) {
      element_handle at(fresh.held[k]);
      bubble(event_parent(v, at.ptr()), e);
      return;
    }
}

bool dispatch_context::dispatch(element* target, event& e, bool retarget) {
  tool::handle<view> hold(v);
  bool propagates = e.does_bubble();
  element_handle modal(v->modal_root.ptr());
  if (modal && !modal->is_disposed() && propagates && (!target || !target->is_inside(modal.ptr(), true)))
    if (route(modal.ptr(), e, retarget)) return true;
  return route(target, e, retarget && propagates);
}

// The positions of a pass come from one climb of the chain's transforms.
bool sink_positioned_event(view* v, element* from, element* stop, event& e, element_delivery deliver) {
  view_membership members(v);
  element_list chain = collect_upwards(v, members, from, stop);
  view_transform_chain transforms;
  transforms.build(v, from);
  for (size_t i = chain.length(); i-- > 0;) {
    element* at = chain[i].ptr();
    e.set_element_position(transforms.to_element(v, at, e.get_view_position()));
    if (deliver(at)) e.code |= event::handled;
  }
  return e.is_handled();
}

bool bubble_positioned_event(view* v, element* from, element* stop, event& e, element_delivery deliver) {
  view_membership members(v);
  view_transform_chain transforms;
  transforms.build(v, from);
  for (element_handle at(from); at && at.ptr() != stop && members.belongs(at.ptr()); at = event_parent(v, at.ptr())) {
    e.set_element_position(transforms.to_element(v, at.ptr(), e.get_view_position()));
    if (deliver(at.ptr())) e.code |= event::handled;
  }
  return e.is_handled();
}

bool sink_mouse_event(view* v, element* from, element* stop, event& e) {
  return sink_positioned_event(v, from, stop, e, [&](element* at) { return at->handle_mouse_event(v, e); });
}

bool bubble_mouse_event(view* v, element* from, element* stop, event& e) {
  return bubble_positioned_event(v, from, stop, e, [&](element* at) { return at->handle_mouse_event(v, e); });
}

}  // namespace html
