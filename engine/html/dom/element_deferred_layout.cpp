// Making an element's layout object current, laying it out for a height, and the deferral of
// large scrollable containers: such a container records the sizes it is asked for and is
// measured once, by its timer, through commit_height_change. Size changes are reported by one
// posted notification however many happen before the queue runs.
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "tool/functor.h"

namespace html {

namespace {

constexpr int statechange_event = 5;

// Scrollbars are set up for scroll, auto and scroll-indicator overflow, or while one is active.
bool deferred_layout_scrolls(const style* s, const layout_data& d) {
  auto scrolls = [](int32_t o) {
    return o == style::overflow_scroll || o == style::overflow_auto || o == style::overflow_scroll_indicator;
  };
  return scrolls(s->overflow_x) || scrolls(s->overflow_y) || d.hscrollbar() || d.vscrollbar();
}

// Holds the view (not counted) and the element; dispatches the size change when the queue
// runs it, unless the view is closing.
class size_change_notifier : public tool::functor {
public:
  size_change_notifier(view* v, element* e) : target_view(v), target(e) {}
  bool invoke() override {
    if (!target_view->destroying && target->is_laid_out()) target_view->notify_size_changed(target.ptr());
    target->internal_flags &= ~flag::size_notify_pending;
    return true;
  }

private:
  view* target_view;
  element_handle target;
};

}  // namespace

int element::ensure_layout(view* v) {
  if (has_flag(flag::disposed) || has_flag(flag::layout_building)) return 0;
  ensure_style(v);
  constexpr uint32_t current = flag::has_layout_object | flag::layout_current;
  if ((internal_flags & current) != current) {
    internal_flags |= flag::layout_building;
    if (document* d = is_document() ? static_cast<document*>(this) : get_owner_document()) d->layout_begun = true;
    drop_layout(v);
    create_layout_object(v);
    internal_flags = (internal_flags & ~flag::layout_building) | current;
  }
  return get_layout_kind();
}

void element::ensure_layout_deep(view* v) {
  // Pre-order on an explicit stack, children pushed last first so they are visited in order.
  element_list stack, children;
  stack.push(element_handle(this));
  while (!stack.is_empty()) {
    element_handle e = stack.pop();
    e->ensure_layout(v);
    children.clear();
    e->collect_children_with_generated(children);
    for (size_t i = children.length(); i-- > 0;) stack.push(children[i]);
  }
}

int element::layout_height(view* v, int h) {
  if (!has_layout_data()) return 0;
  layout_data& d = *layout;
  if (airborn() && airborn()->height != airborn_ctx::unset) h = layout_length_or_zero(airborn()->height);
  if (h != d.notified_height && v) v->on_element_height_requested(this, h);
  if (h != d.laid_out_height && v) v->on_element_size_changing(this, false, h);
  if (has_flag(flag::deferred_layout_pending)) {
    d.content_height = h;
    return d.content_width;
  }
  int r = layout_for_height(v, h);
  layout_positioned_children(v);
  if (deferred_layout_scrolls(get_style(v), d)) setup_scrolling(v);
  if (d.laid_out_width != d.notified_width || d.laid_out_height != d.notified_height) notify_size_change(v);
  return r;
}

bool element::commit_height_change(view* v) {
  internal_flags &= ~flag::deferred_layout_pending;
  if (!has_layout_data()) return true;
  layout_data& d = *layout;
  int32_t recorded_height = d.content_height;
  layout_for_width(v, d.content_width);
  layout_for_height(v, recorded_height);
  layout_positioned_children(v);
  if (deferred_layout_scrolls(get_style(v), d)) setup_scrolling(v);
  if (d.laid_out_width != d.notified_width || d.laid_out_height != d.notified_height) notify_size_change(v);
  if (!v) return true;
  v->refresh_element_area(this, {});
  event_behavior e(this, statechange_event);
  e.set_source(this);
  e.set_reason(0);
  v->post_event(e, false);
  return true;
}

void element::notify_size_change(view* v) {
  if (!has_layout_data()) return;
  layout->notified_width = layout->laid_out_width;
  layout->notified_height = layout->laid_out_height;
  box_flags &= ~(marker_laid_out | shade_laid_out);
  if (!v || !v->wants_size_notification(this) || has_flag(flag::size_notify_pending)) return;
  internal_flags |= flag::size_notify_pending;
  v->post_functor(new size_change_notifier(v, this), false);
}

}  // namespace html
