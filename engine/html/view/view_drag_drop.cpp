// Data dragged over the view: each step of the window's drop target becomes an exchange record.
// An accept query finds the element that takes the data (the first to answer, so an ancestor
// that accepts while the query sinks wins over its descendants); that element is the drop
// target, and when the pointer moves to another acceptor the old one hears a leave and the new
// one an enter, both stopping below the elements they share with the hover. Over, drop and
// cancel records then go to the drop target through every stage of the routing.
#include "html/dom/common_ancestors.h"
#include "html/dom/element.h"
#include "html/view/dispatch.h"
#include "html/view/event_exchange.h"
#include "html/view/view.h"

namespace html {

namespace {

void fill_exchange(event_exchange& r, const view::exchange_params& p) {
  r.position = r.view_position = p.point;
  r.exchanged = p.data;
  r.operation = p.operation;
  r.drag_source = p.source;
}

// The exchange passes of the record over the chain from `from`, ending below stop: sinking,
// then bubbling. The first element to answer is kept in first.
void exchange_passes(view* v, element* from, element* stop, event_exchange& r, element_handle* first) {
  auto deliver = [&](element* at) {
    bool took = v->handle_behavior_state_event(at, r);
    if (took && first && !*first) *first = at;
    return took;
  };
  int code = r.code & ~event::sinking;
  r.code = code | event::sinking | (r.code & event::handled);
  sink_positioned_event(v, from, stop, r, deliver);
  r.code &= ~event::sinking;
  bubble_positioned_event(v, from, stop, r, deliver);
}

void send_both_stages(view* v, element* target, event_exchange& r) {
  r.code |= event::sinking;
  v->send_exchange_event(target, r);
  r.code &= ~event::sinking;
  v->send_exchange_event(target, r);
}

}  // namespace

bool view::on_drag_enter(const exchange_params& p) {
  return dispatch_exchange_event(event_exchange::drag_enter, p, find_element_at(p.point, 1));
}

bool view::on_drag_over(const exchange_params& p) {
  return dispatch_exchange_event(event_exchange::drag_over, p, find_element_at(p.point, 1));
}

bool view::on_drop(const exchange_params& p) {
  // Over no element there is no acceptor: the drop target still hears its leave.
  return dispatch_exchange_event(event_exchange::drop, p, find_element_at(p.point, 1));
}

bool view::on_drag_leave(element* source) {
  exchange_params p;
  p.source = source;
  return dispatch_exchange_event(event_exchange::drag_leave, p, nullptr);
}

bool view::on_drag_cancel(element* source) {
  exchange_params p;
  p.source = source;
  return dispatch_exchange_event(event_exchange::drag_cancel, p, nullptr);
}

element* view::accept_target(element* e, const exchange_params& p) {
  if (!e) return nullptr;
  event_exchange query(e, event_exchange::drag_accept);
  fill_exchange(query, p);
  element_handle first;
  exchange_passes(this, e, nullptr, query, &first);
  return query.is_refused() ? nullptr : first.ptr();
}

bool view::dispatch_exchange_event(int kind, const exchange_params& p, element* e) {
  tool::handle<view> hold(this);
  switch (kind) {
    case event_exchange::drag_enter: {
      element_handle t(accept_target(e, p));
      if (t) {
        event_exchange enter(t.ptr(), event_exchange::drag_enter);
        fill_exchange(enter, p);
        exchange_passes(this, t.ptr(), nullptr, enter, nullptr);
      }
      drop_target = t.ptr();
      return false;
    }
    case event_exchange::drag_leave: {
      element_handle old(drop_target.ptr());
      if (old) {
        event_exchange leave(old.ptr(), event_exchange::drag_leave);
        fill_exchange(leave, p);
        exchange_passes(this, old.ptr(), nullptr, leave, nullptr);
      }
      drop_target = nullptr;
      return false;
    }
    default: break;
  }
  element_handle t(accept_target(e, p));
  element_handle old(drop_target.ptr());
  if (t != old) {
    element_handle common = common_event_ancestor(this, e, hover_element.ptr());
    if (old) {
      event_exchange leave(old.ptr(), event_exchange::drag_leave);
      fill_exchange(leave, p);
      exchange_passes(this, old.ptr(), common.ptr(), leave, nullptr);
    }
    if (t) {
      event_exchange enter(t.ptr(), event_exchange::drag_enter);
      fill_exchange(enter, p);
      exchange_passes(this, t.ptr(), common.ptr(), enter, nullptr);
    }
    drop_target = t.ptr();
  }
  element_handle target(drop_target.ptr());
  if (!target) return false;
  event_exchange step(target.ptr(), kind);
  fill_exchange(step, p);
  send_both_stages(this, target.ptr(), step);
  return step.is_handled();
}

bool view::send_exchange_event(element* target, event_exchange& e) {
  element_handle t(input_target_above_disabled(this, target));
  if (!t) return false;
  auto deliver = [&](element* at) { return handle_behavior_state_event(at, e); };
  if (e.is_sinking()) {
    if (offer_event(*this, this, t.ptr(), e)) e.code |= event::handled;
    offer_to_window_behaviors(this, get_root_element(), e);
    sink_positioned_event(this, t.ptr(), nullptr, e, deliver);
  } else {
    bubble_positioned_event(this, t.ptr(), nullptr, e, deliver);
    offer_to_window_behaviors(this, get_root_element(), e);
    if (offer_event(*this, this, t.ptr(), e)) e.code |= event::handled;
  }
  return e.is_handled();
}

}  // namespace html
