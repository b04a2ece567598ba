// The view's side of element geometry: deferring the measurement of large scrollable
// containers, size-change notifications, and the root element that positions end at.
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr int sizechange_event = 0x21;
// A container with more element children than this is measured once, by its timer.
constexpr int deferred_measure_min_children = 9;

}  // namespace

bool view::defer_measurement(element* e, int flags, int depth) {
  if (!e || depth < 1 || e->has_flag(flag::deferred_layout_pending)) return false;
  const style* s = e->get_style(this);
  bool unset = !int_is_set(s->overflow_x) && !int_is_set(s->overflow_y);
  if (unset || s->max_overflow() < style::overflow_scroll || e->element_child_count() < deferred_measure_min_children) {
    bool any = false;
    for (element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling())
      any |= defer_measurement(c, flags, depth - 1);
    return any;
  }
  defer_element_measurement(e);
  return true;
}

void view::defer_element_measurement(element* e) {
  if (e->has_flag(flag::deferred_layout_pending)) return;
  e->internal_flags |= flag::deferred_layout_pending;
  set_element_timer(e, deferred_measure_delay, deferred_measure_timer, 1);
}

bool view::wants_size_notification(element* e) {
  bool wanted = false;
  visit_behaviors(e->behaviors, [&](ctl* b) {
    wanted = b->wants_size_notification(this, e);
    return wanted;
  });
  return wanted;
}

void view::notify_size_changed(element* e) {
  visit_behaviors(e->behaviors, [&](ctl* b) {
    if (b->subscriptions & ctl::subscription_size) b->on_size(this, e);
    return false;
  });
  event_behavior change(e, sizechange_event);
  change.set_source(e);
  send_event(change);
}

element* view::get_root_element() const { return get_document(); }

}  // namespace html
