// An element's scroll positions: the position asked for and the one in effect after clamping
// (or, elastically, overshooting by at most an eighth of the viewport), the scrollable geometry
// that scrollbars and behaviors read, and the overscroll of the requested position.
#include <cmath>
#include <cstdlib>

#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// Values of the computed overscroll-behavior that scroll_setting tells apart; anything else falls
// through to its overflow rule.
enum overscroll_setting : int32_t { overscroll_contain = 1, overscroll_none = 2 };

scrollbar* scroll_bar(const layout_data& d, int axis) { return axis == 0 ? d.hscrollbar() : d.vscrollbar(); }
bool scroll_bar_active(const layout_data& d, int axis) { return scroll_bar(d, axis) != nullptr; }
// An active bar the element shows in its own box, taking its strip from the viewport.
scrollbar* own_bar_shown(const layout_data& d, int axis) {
  scrollbar* bar = d.scroll.own_bar(axis);
  return bar && bar->is_active() ? bar : nullptr;
}

// Returned by reference, so scroll_axis_to can store through these two with one body for both
// axes.
int32_t& scroll_current(scroll_ctx& c, int axis) { return axis == 0 ? c.x : c.y; }
int32_t& scroll_requested(scroll_ctx& c, int axis) { return axis == 0 ? c.requested_x : c.requested_y; }

// An owned axis takes its position from the scroll context even when a scrollbar exists; see
// get_scroll_position.
bool scroll_owned(const element* e, int axis) {
  return (e->box_flags & (axis == 0 ? element::x_position_owned : element::y_position_owned)) != 0;
}

// The position for a request along one axis, between start and end of the content with the
// viewport's length. Elastic positions go past either limit along an arctangent, by at most an
// eighth of the viewport; below 8 pixels there is no room to overshoot and they clamp.
int32_t scroll_clamped(int32_t x, int32_t start, int32_t end, int32_t viewport, bool elastic) {
  // Widened to 64 bits so that extreme content edges cannot overflow the subtraction.
  int64_t last = int64_t(end) - viewport;
  int32_t s = 2 * (viewport / 8);
  if (!elastic || s == 0 || int64_t(end) - start < viewport) {
    // The upper limit is one past end minus viewport, the same bound check_overscroll uses. With
    // content 0 to 1000 and a viewport of 300, a request of 900 gives 701. Content shorter than
    // the viewport puts the limit below start, and start wins.
    int64_t upper = last + 1;
    if (upper < start) return start;
    return int32_t(std::max<int64_t>(start, std::min<int64_t>(x, upper)));
  }
  return rubber_band(x, start, end, viewport);
}

}  // namespace

// The position in effect. On each axis the scrollbar's value overrides the stored one unless the
// axis is owned, and without layout data the result is 0, 0.
gool::point element::get_scroll_position(view*) {
  if (!has_layout_data()) return {};
  const layout_data& d = *layout;
  gool::point p{d.scroll.x, d.scroll.y};
  if (d.hscrollbar() && !scroll_owned(this, 0)) p.x = d.hscrollbar()->get_value();
  if (d.vscrollbar() && !scroll_owned(this, 1)) p.y = d.vscrollbar()->get_value();
  return p;
}

// The position as last asked for, which may lie outside the scroll range because scroll_axis_to
// stores it unclamped. Layout data must exist.
gool::point element::get_requested_scroll_position() const {
  return {layout->scroll.requested_x, layout->scroll.requested_y};
}

gool::point element::get_content_origin(view* v) {
  gool::point s = get_scroll_position(v);
  return {layout->content_offset_x + s.x, layout->content_offset_y + s.y};
}

bool element::has_horizontal_scrollbar(view*) const { return has_layout_data() && scroll_bar_active(*layout, 0); }
bool element::has_vertical_scrollbar(view*) const { return has_layout_data() && scroll_bar_active(*layout, 1); }

// Content exactly as wide as the viewport does not scroll. Content and viewport must already be
// filled in, since get_scroll_info calls this on its half-built result.
bool element::can_scroll_x(view* v, const scroll_info& info) {
  if (!has_horizontal_scrollbar(v) && !style::overflow_scrolls(get_style(v)->overflow_x)) return false;
  return std::abs(int64_t(info.content.right) - info.content.left) > info.viewport.width;
}

bool element::can_scroll_y(view* v, const scroll_info& info) {
  if (!has_vertical_scrollbar(v) && !style::overflow_scrolls(get_style(v)->overflow_y)) return false;
  return std::abs(int64_t(info.content.bottom) - info.content.top) > info.viewport.height;
}

// In the element's own coordinates, from 0, 0. An own vertical bar whose left edge is at 184 in a
// box 200 wide leaves a viewport 184 wide in left-to-right content.
gool::rect element::get_viewport_rect(view* v) {
  gool::size s = get_size();
  gool::rect r{0, 0, s.width, s.height};
  if (!has_layout_data()) return r;
  const layout_data& d = *layout;
  if (scrollbar* bar = own_bar_shown(d, 1)) {
    // The vertical strip comes off the start side in right-to-left content.
    if (get_style(v)->direction == 1) r.left = bar->get_rect().right;
    else r.right = bar->get_rect().left;
  }
  if (scrollbar* bar = own_bar_shown(d, 0)) r.bottom = bar->get_rect().top;
  return r;
}

bool element::get_scroll_info(view* v, scroll_info& out) {
  ensure_layout(v);
  // Missing intrinsic sizes mean the content was not measured yet, so both axes are laid out again
  // at the sizes they already hold before the content rectangle is read.
  if (has_layout_data() && (layout->min_content_width == layout_data::unset || layout->min_content_height == layout_data::unset)) {
    layout_for_width(v, layout->content_width);
    layout_for_height(v, layout->content_height);
  }
  out.content = get_content_rect();
  // The requested position, not the clamped one: check_overscroll depends on seeing how far a
  // request went past the limits.
  out.position = get_requested_scroll_position();
  gool::rect viewport = get_viewport_rect(v);
  out.viewport = {std::abs(viewport.width()), std::abs(viewport.height())};
  // An axis that cannot scroll reports its content start, so a leftover request there never counts
  // as overscroll.
  if (!can_scroll_x(v, out)) out.position.x = out.content.left;
  if (!can_scroll_y(v, out)) out.position.y = out.content.top;
  // Behaviors come last, when content, viewport and position are all filled in.
  visit_behaviors(behaviors, [&](ctl* b) { return b->get_scroll_info(v, this, out); });
  return true;
}

void element::scroll_x_to(view* v, int x, bool elastic) { scroll_axis_to(v, 0, x, elastic); }
void element::scroll_y_to(view* v, int y, bool elastic) { scroll_axis_to(v, 1, y, elastic); }

void element::scroll_axis_to(view* v, int axis, int to, bool elastic) {
  scroll_info info;
  if (!has_layout_data() || !get_scroll_info(v, info)) return;
  int32_t start = axis == 0 ? info.content.left : info.content.top;
  int32_t end = axis == 0 ? info.content.right : info.content.bottom;
  int32_t viewport = axis == 0 ? info.viewport.width : info.viewport.height;
  scroll_ctx& c = layout->scroll;
  // The request is kept as given and only the position in effect is clamped. Asking for 900 where
  // the limit is 701 stores both numbers, and check_overscroll later finds the difference.
  scroll_requested(c, axis) = to;
  scroll_current(c, axis) = scroll_clamped(to, start, end, viewport, elastic);
  // The bar must receive the clamped value too, because get_scroll_position reads it back from
  // there on axes that are not owned.
  if (scrollbar* b = scroll_bar(*layout, axis)) b->set_value(v, this, scroll_current(c, axis), elastic);
}

void element::scroll_to_point(view* v, gool::point p, bool elastic_x, bool elastic_y) {
  scroll_x_to(v, p.x, elastic_x);
  scroll_y_to(v, p.y, elastic_y);
}

bool element::scroll_setting_x(view* v, bool consider_overflow) { return scroll_setting(v, 0, consider_overflow); }
bool element::scroll_setting_y(view* v, bool consider_overflow) { return scroll_setting(v, 1, consider_overflow); }

// Contain and none decide on their own; overflow matters only for other values, and only when the
// caller asks for it.
bool element::scroll_setting(view* v, int axis, bool consider_overflow) {
  const style* s = get_style(v);
  int32_t behavior = axis == 0 ? s->overscroll_behavior_x : s->overscroll_behavior_y;
  if (behavior == overscroll_contain) return true;
  if (behavior == overscroll_none) return false;
  return consider_overflow && (axis == 0 ? s->overflow_x : s->overflow_y) == style::overflow_scroll_indicator;
}

// Reports which limits the requested position passes and scrolls nothing itself. The corrected
// point, if wanted, is the request brought back to the limits: 900 against a bound of 701 sets
// over_bottom and gives 701. Behaviors are told only when some limit was passed.
int element::check_overscroll(view* v, gool::point* corrected) {
  scroll_info info;
  get_scroll_info(v, info);
  gool::point p = info.position;
  int flags = 0;
  auto check = [&](int32_t& at, int32_t bound, int below, int above) {
    if (at < 0) flags |= below, at = 0;
    else if (at > bound) flags |= above, at = bound;
  };
  if (can_scroll_y(v, info)) check(p.y, info.content.bottom - info.viewport.height + 1, over_top, over_bottom);
  if (can_scroll_x(v, info)) check(p.x, info.content.right - info.viewport.width + 1, over_start, over_end);
  if (corrected) *corrected = p;
  if (flags) visit_behaviors(behaviors, [&](ctl* b) { return b->check_scroll_limits(v, this, flags); });
  return flags;
}

}  // namespace html
