/*
 * Runs a scrollbar as an element of its own, in one of two modes. With a separate target that
 * scrolls, the bar is placed in the target's scroll slot, takes its range and position from there,
 * and scroll requests move the target. Otherwise it keeps its own range and value, offers each
 * request to the view first and posts a change event when it moves itself. Attaching creates the
 * bar that the other methods use, so it has to come first.
 */
#include "html/behaviors/scrollbar_ctl.h"

#include <winuser.h>

#include <algorithm>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/behavior_settings.h"
#include "html/dom/element.h"
#include "html/dom/scroll_info.h"
#include "html/layout/layout_data.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "html/view/event_mouse.h"
#include "html/view/event_scroll.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// The engine's bar, which the control's element owns and paints. A bound target sets its
// position while scrolling: the bar lays itself out and repaints in the control's element.
class control_scrollbar : public scrollbar {
public:
  control_scrollbar(bool is_vertical, element* shown_in) : scrollbar(is_vertical), shown_in_(shown_in) {}
  bool is_control() const override { return true; }
  int32_t set_position(view* v, element*, int32_t p, bool unclamped) override {
    int32_t previous = scrollbar::set_position(v, shown_in_, p, unclamped);
    if (v) refresh(v, shown_in_);
    return previous;
  }

private:
  // Owns the control that owns this bar.
  element* shown_in_;
};

}  // namespace

scrollbar_ctl::scrollbar_ctl(tool::chars name) : name_(name) { subscriptions = ~0u; }

view* scrollbar_ctl::element_view() const { return element_ ? element_->get_document_view() : nullptr; }

// A repeated attach keeps the existing bar and answers true.
bool scrollbar_ctl::attach(view* v, element* e) {
  if (element_) return true;
  element_ = e;
  // Any type other than "vscrollbar" gives a horizontal bar.
  bar_ = new control_scrollbar(e->attributes.get(attribute::id_type) == tool::wchars(u"vscrollbar"), e);
  if (element* t = resolve_for_target(e, v); t != e) {
    target_ = t;
    t->ensure_layout(v);
    synchronise(v, e);
    return true;
  }
  // Without a separate target the bar starts as a plain value control: range 0 to 100, page 25,
  // step 10, position 0.
  bar_->set_range(v, e, 0, 100, 25, 10);
  bar_->set_position(v, e, 0, false);
  lay_out_bar(v, e);
  return true;
}

void scrollbar_ctl::detach(view* v, element*) {
  // Unbinding has to precede clearing the target, since it finds the slot through the target; the
  // other order would leave this bar in the slot.
  bind_to_target(v, false);
  target_ = nullptr;
}

void scrollbar_ctl::bind_to_target(view* v, bool bound) {
  element* t = target_.ptr();
  if (!t || !t->has_layout_data() || !bar_) return;
  scroll_ctx& c = t->layout->scroll;
  const tool::handle<scrollbar>& slot = bar_->vertical ? c.vertical : c.horizontal;
  // Nothing happens when the slot is already as wanted. Unbinding while the slot holds a different
  // bar also stops here, so that bar stays in place.
  if ((slot.ptr() == bar_.ptr()) == bound) return;
  // Read before the slot changes, because slot is a reference to the field that the setters below
  // replace.
  const bool replaces = bool(slot);
  scrollbar* now = bound ? bar_.ptr() : nullptr;
  bar_->vertical ? c.set_vertical_bar(now) : c.set_horizontal_bar(now);
  c.bars_placed = 0;
  // The target gives back the strip of a bar of its own, or may want one again.
  if (v && (replaces || !bound)) t->request_update(v, 5);
}

bool scrollbar_ctl::target_scrolls(view* v) const {
  return target_ && target_->get_style(v)->scrolls_on(bar_->vertical ? 1 : 0);
}

// Binding is settled first, then the range and position are copied from the target. The page is
// the visible extent and the step a tenth of it: a viewport 400 high gives page 400 and step 40.
// When the target does not scroll, the bar keeps its earlier range and is only laid out again.
void scrollbar_ctl::synchronise(view* v, element* e) {
  const bool scrolls = target_scrolls(v);
  bind_to_target(v, scrolls);
  scroll_info info;
  if (scrolls && target_->get_scroll_info(v, info)) {
    if (bar_->vertical) {
      bar_->set_range(v, e, info.content.top, info.content.bottom, info.viewport.height, info.viewport.height / 10);
      bar_->set_position(v, e, info.position.y, false);
    } else {
      bar_->set_range(v, e, info.content.left, info.content.right, info.viewport.width, info.viewport.width / 10);
      bar_->set_position(v, e, info.position.x, false);
    }
  }
  lay_out_bar(v, e);
  if (target_) target_->refresh(v, 0);
}

void scrollbar_ctl::lay_out_bar(view* v, element* e) {
  gool::size size = e->get_size();
  bar_->set_rect({0, 0, size.width, size.height});
  bar_->layout(v, e);
  bar_->refresh(v, e);
}

void scrollbar_ctl::on_size(view* v, element* e) { synchronise(v, e); }

// Only the thickness is fixed, by the system's metric; a horizontal bar answers false here and
// leaves out untouched, as a vertical one does for the height.
bool scrollbar_ctl::get_intrinsic_width(view*, element*, int& out) {
  if (!bar_->vertical) return false;
  out = GetSystemMetrics(SM_CXVSCROLL);
  return true;
}

bool scrollbar_ctl::get_intrinsic_height(view*, element*, int& out) {
  if (bar_->vertical) return false;
  out = GetSystemMetrics(SM_CYHSCROLL);
  return true;
}

bool scrollbar_ctl::draw_content(view* v, gool::graphics* gx, element* e, gool::point origin) {
  gool::size size = e->get_size();
  // The bar's box stays relative to the element; the origin is added only to the rectangle it is
  // drawn in.
  bar_->set_rect({0, 0, size.width, size.height});
  bar_->layout(v, e);
  bar_->draw(v, gx, e, {origin.x, origin.y, origin.x + size.width, origin.y + size.height}, {});
  return true;
}

bool scrollbar_ctl::set_value(view* v, element* e, const tool::value& val) {
  tool::value n = val;
  if (val.is_string()) tool::value::parse_literal(n, val.get_chars());
  // NaN, the one value unequal to itself, becomes the minimum, as converting it to an integer is
  // undefined. The clamp makes 3e9 into 2147483647 before the cast.
  double x = n.get_double();
  // Whatever does not fit the range's integers lands at its nearer end.
  int32_t p = x != x ? bar_->minimum : int32_t(std::clamp(x, -2147483648.0, 2147483647.0));
  bar_->set_position(v, e, p, false);
  lay_out_bar(v, e);
  return true;
}

bool scrollbar_ctl::get_value(view*, element*, tool::value& out) {
  out = tool::value::make_int(bar_->get_position());
  return true;
}

bool scrollbar_ctl::on_mouse(view* v, element* e, event& ev) {
  // The element may have been laid out anew since the bar last took its size.
  gool::size size = e->get_size();
  if (bar_->box.width() != size.width || bar_->box.height() != size.height) lay_out_bar(v, e);
  auto& m = static_cast<event_mouse&>(ev);
  // The bar takes the pointer on the way down; while it drags, the element holds the capture
  // and the moves come to it once, on the way up.
  if (bar_->pressed && m.get_type() == event_mouse::mouse_move && !(m.code & event::sinking)) {
    // The flag is lent to the event for this one call, so that the bar handles the move as one on
    // the way down, and is removed before the event travels on.
    m.code |= event::sinking;
    bool taken = bar_->on_mouse(v, e, m);
    m.code &= ~uint32_t(event::sinking);
    return taken;
  }
  return bar_->on_mouse(v, e, m);
}

// The sums are made in 64 bits so that they cannot wrap: position 2147483647 plus step 10 is
// clamped back to 2147483647. An unknown command answers false without setting out.
bool scrollbar_ctl::requested_value(const event_scroll& record, int32_t& out) const {
  const scrollbar& b = *bar_;
  const int64_t at = b.get_position();
  int64_t wanted;
  switch (record.scroll_command) {
    case event_scroll::to_start: wanted = b.minimum; break;
    case event_scroll::to_end: wanted = b.maximum; break;
    case event_scroll::step_forward: wanted = at + b.step; break;
    case event_scroll::step_back: wanted = at - b.step; break;
    case event_scroll::page_forward: wanted = at + b.page; break;
    case event_scroll::page_back: wanted = at - b.page; break;
    case event_scroll::to_position: wanted = record.position; break;
    default: return false;
  }
  out = int32_t(std::clamp<int64_t>(wanted, INT32_MIN, INT32_MAX));
  return true;
}

bool scrollbar_ctl::on_scroll(view* v, element* e, event& ev) {
  // Scroll events of other elements, such as descendants, are left alone.
  if (ev.target.ptr() != e) return false;
  auto& record = static_cast<event_scroll&>(ev);
  int32_t requested;
  // A bound target scrolls itself, and the bar follows it.
  if (target_scrolls(v) && requested_value(record, requested)) {
    // Keeps the target alive through the scroll even if the control lets go of it meanwhile.
    element_handle hold(target_);
    bar_->vertical ? hold->scroll_y_to(v, requested, false) : hold->scroll_x_to(v, requested, false);
    synchronise(v, e);
    return true;
  }
  // Sending the record below can bring it back to this method; the nested call answers false here
  // instead of sending it again.
  if (busy_) return false;
  {
    busy_ = true;
    bool taken = v && v->send_event(record);
    busy_ = false;
    // A handler that takes the event replaces the default move, so the bar stays put and no change
    // is posted.
    if (taken) return true;
  }
  if (!requested_value(record, requested)) return false;
  bar_->set_position(v, e, requested, false);
  lay_out_bar(v, e);
  // Two requests for 40 in a row post one change event, because the last requested value is
  // remembered.
  if (requested != last_reported_) {
    last_reported_ = requested;
    post_behavior_event(v, e, behavior_code::change, record.scroll_command);
  }
  return true;
}

bool scrollbar_ctl::set_values(int32_t position, int32_t min, int32_t max, int32_t page, int32_t step) {
  view* v = element_view();
  if (!v) return false;
  // The range goes in before the position, so that the position is applied to the new limits.
  // Without a view neither changes.
  bar_->set_range(v, element_, min, max, page, step);
  return set_position(position);
}

bool scrollbar_ctl::set_position(int32_t position) {
  view* v = element_view();
  if (!v) return false;
  // Here the control's overscroll setting decides whether the position may leave the range,
  // whereas set_value keeps it inside.
  bar_->set_position(v, element_, position, overscroll);
  lay_out_bar(v, element_);
  return true;
}

}  // namespace html::behavior
