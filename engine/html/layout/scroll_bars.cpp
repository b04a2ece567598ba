// The element's scroll record and its scrollbars: bars created, updated or dropped for a scroll
// range by the overflow mode, placed in the owner's padding box, given mouse input; and the
// rubber band that bounds an elastic overscroll.
#include <algorithm>
#include <cmath>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/scrollbar_indicator.h"
#include "html/style/style.h"
#include "html/view/event_mouse.h"

namespace html {

namespace {

// Where the vertical bar of a row group ends: a scrolling row group of a table that scrolls
// sideways keeps its bar at the table's visible right edge, else at its own right.
int32_t scroll_bars_table_body_end(view* v, element* owner, int32_t right) {
  if (!owner->is_table_body() || owner->get_style(v)->overflow_y <= 1) return right;
  element* table = owner->get_layout_parent();
  if (!table || !table->is_table() || !table->has_layout_data() || table->get_style(v)->overflow_x <= 1) return right;
  int64_t edge = int64_t(table->get_scroll_position(v).x) + table->get_viewport_rect(v).right - owner->get_offset_position(v).x;
  return int32_t(std::clamp<int64_t>(edge, INT32_MIN / 2, INT32_MAX / 2));
}

// Creates or updates one axis' bar; the shared half of the two range setters.
bool scroll_bars_set_range(scroll_ctx& c, view* v, element* owner, int axis, gool::point range, int32_t page, int mode) {
  const bool vertical = axis == 1;
  tool::handle<scrollbar>& bar = vertical ? c.vertical : c.horizontal;
  // A control's bar takes its range from its own element.
  if (bar && bar->is_control()) return false;
  const style* s = owner->get_style(v);
  if (mode == scroll_ctx::mode_from_style) mode = scroll_ctx::mode_of(vertical ? s->overflow_y : s->overflow_x);
  const int32_t lo = range.x, hi = range.y;
  if (mode != scroll_ctx::mode_always && (lo >= hi || int64_t(page) >= int64_t(hi) - lo)) {
    bool removed = c.remove_bar(axis);
    (vertical ? c.y : c.x) = lo;
    return removed;
  }
  bool created = false;
  if (!bar) {
    bar = mode == scroll_ctx::mode_indicator ? new scrollbar_indicator(vertical) : new scrollbar(vertical);
    bar->reversed = vertical ? s->get_vertical_align(1) == 3 : s->get_horizontal_align() == 3;
    created = mode != scroll_ctx::mode_indicator;
  }
  // The vertical page never exceeds the range's end; the horizontal one keeps its size.
  const int32_t shown = vertical ? std::min(page, hi) : page;
  bar->set_range(v, owner, lo, hi, shown, std::min(shown, std::max(10, shown / 12)));
  c.bars_placed = 0;
  return created;
}

}  // namespace

int scroll_ctx::mode_of(int32_t overflow) {
  switch (overflow) {
    case style::overflow_scroll: return mode_always;
    case style::overflow_auto: return mode_auto;
    case style::overflow_scroll_indicator: return mode_indicator;
    default: return 0;
  }
}

bool scroll_ctx::set_vertical_range(view* v, element* owner, gool::point range, int32_t page, int mode) {
  return scroll_bars_set_range(*this, v, owner, 1, range, page, mode);
}

bool scroll_ctx::set_horizontal_range(view* v, element* owner, gool::point range, int32_t page, int mode) {
  return scroll_bars_set_range(*this, v, owner, 0, range, page, mode);
}

bool scroll_ctx::set_vertical_range_and_position(view* v, element* owner, gool::point range, int32_t page, int32_t position) {
  set_vertical_range(v, owner, range, page, mode_from_style);
  if (!vertical) return false;
  vertical->set_position(v, owner, position, false);
  return true;
}

void scroll_ctx::set_vertical_bar(scrollbar* bar) { vertical = bar; }
void scroll_ctx::set_horizontal_bar(scrollbar* bar) { horizontal = bar; }

bool scroll_ctx::remove_bar(int axis) {
  tool::handle<scrollbar>& bar = axis == 1 ? vertical : horizontal;
  if (!bar) return false;
  bar = nullptr;
  (axis == 1 ? y : x) = 0;
  bars_placed = 0;
  return true;
}

int32_t scroll_ctx::horizontal_strip(view* v, element* owner) const {
  scrollbar* bar = own_bar(0);
  return bar && !bar->is_overlay() ? bar->get_horizontal_thickness(v, owner) : 0;
}

void scroll_ctx::place_bars(view* v, element* owner) {
  bars_placed = 1;
  if (!owner->has_layout_data()) return;
  const layout_data& d = *owner->layout;
  const gool::size size = owner->get_size();
  const int32_t left = d.inner_borders[0] - d.paddings[0], top = d.inner_borders[1] - d.paddings[1];
  const int32_t right = size.width + d.paddings[2] - d.inner_borders[2];
  const int32_t bottom = size.height + d.paddings[3] - d.inner_borders[3];
  const bool rtl = owner->get_style(v)->direction == 1;
  scrollbar* vbar = own_bar(1);
  scrollbar* hbar = own_bar(0);
  // The thickness comes from the part styles.
  for (scrollbar* bar : {vbar, hbar})
    if (bar) bar->update_styles(v, owner);
  const int32_t across_v = vbar ? vbar->get_vertical_thickness(v, owner) : 0;
  const int32_t across_h = hbar ? hbar->get_horizontal_thickness(v, owner) : 0;
  gool::rect vr{};
  if (vbar) {
    int32_t end = scroll_bars_table_body_end(v, owner, right);
    vr = rtl ? gool::rect{left, top, left + across_v, bottom - across_h} : gool::rect{end - across_v, top, end, bottom - across_h};
    vbar->set_rect(vr);
    vbar->layout(v, owner);
  }
  if (hbar) {
    int32_t start = rtl && vbar ? vr.right : left, end = !rtl && vbar ? vr.left : right;
    hbar->set_rect({start, bottom - across_h, end, bottom});
    hbar->layout(v, owner);
  }
}

bool scroll_ctx::on_mouse(view* v, element* owner, event_mouse& e) {
  const int code = e.get_code() & (event::type_mask | event::sinking);
  scrollbar* vbar = own_bar(1);
  scrollbar* hbar = own_bar(0);
  for (scrollbar* bar : {vbar, hbar}) {
    if (!bar) continue;
    if (code == (event::sinking | event_mouse::mouse_enter)) bar->on_mouse_enter(v, owner);
    else if (code == (event::sinking | event_mouse::mouse_leave)) bar->on_mouse_leave(v, owner);
  }
  if (vbar && vbar->on_mouse(v, owner, e)) return true;
  return hbar && hbar->on_mouse(v, owner, e);
}

gool::point scroll_ctx::get_position(const element* owner) const {
  gool::point p{x, y};
  if (horizontal && !(owner->box_flags & element::x_position_owned)) p.x = horizontal->get_position();
  if (vertical && !(owner->box_flags & element::y_position_owned)) p.y = vertical->get_position();
  return p;
}

int32_t rubber_band(int32_t a, int32_t lo, int32_t hi, int32_t d) {
  if (int64_t(hi) - lo < d) return lo;
  const int32_t e = 2 * (d / 8);
  // Below 8 pixels there is no room to overshoot: the position clamps.
  if (e == 0) return int32_t(std::clamp<int64_t>(a, lo, std::max<int64_t>(lo, int64_t(hi) - d)));
  const int64_t end = int64_t(hi) - d;
  if (a < lo) return lo + int32_t(std::trunc(std::atan(double(int64_t(a) - lo) / e) / M_PI * e - 0.5));
  if (a > end) return int32_t(end + int64_t(std::trunc(std::atan(double(a - end) / e) / M_PI * e + 0.5)));
  return a;
}

}  // namespace html
