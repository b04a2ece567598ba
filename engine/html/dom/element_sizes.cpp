// Width and height resolution: the element's intrinsic sizes measured on demand, its declared
// size, the size clamped by its limits, and the limits alone, in device pixels, from the
// computed style. Both axes share one body wherever the two rules agree.
#include <algorithm>

#include "html/dom/element.h"
#include "html/dom/element_lengths.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_kind.h"
#include "html/layout/layout_length.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr int32_t size_unset = INT32_MIN;
constexpr int32_t size_forced_zero = INT32_MIN + 1;  // a replaced size of 0
constexpr int32_t size_vertical_wrap_height = 150;

int32_t size_or_zero(int32_t v) { return v == size_unset ? 0 : v; }

const length& size_declared(const style* s, int axis) { return axis == 0 ? s->width : s->height; }
const length& size_min_limit(const style* s, int axis) { return axis == 0 ? s->min_width : s->min_height; }
const length& size_max_limit(const style* s, int axis) { return axis == 0 ? s->max_width : s->max_height; }

int32_t size_overflow(const style* s, int axis) { return axis == 0 ? s->overflow_x : s->overflow_y; }
// Visible, none or not set.
bool size_overflow_visible(const style* s, int axis) {
  int32_t o = size_overflow(s, axis);
  return !int_is_set(o) || int_is_inherit(o) || o <= style::overflow_visible;
}
bool size_overflow_none(const style* s, int axis) { return size_overflow(s, axis) == style::overflow_none; }

int32_t size_inner(const layout_data& d, int axis) {
  return d.inner_borders[axis] + d.inner_borders[axis + 2] + d.inner_paddings[axis] + d.inner_paddings[axis + 2];
}

int32_t size_stored_min(const layout_data& d, int axis) { return axis == 0 ? d.min_content_width : d.min_content_height; }
int32_t size_stored_max(const layout_data& d, int axis) { return axis == 0 ? d.max_content_width : d.max_content_height; }

bool size_is(const length& l, int32_t keyword) { return l.is_keyword(keyword); }
bool size_is_flex(const length& l) { return l.unit() == length::flex; }

// The measured sizes of an axis, measured on demand.
int32_t size_min_content(view* v, element* e, int axis) {
  return axis == 0 ? e->get_min_content_width(v) : e->get_min_content_height(v);
}
int32_t size_max_content(view* v, element* e, int axis) {
  return axis == 0 ? e->get_max_content_width(v) : e->get_max_content_height(v);
}

// The replaced size of an axis: false when there is none; forced to 0 reads as 0.
bool size_replaced(view* v, element* e, int axis, int32_t& out) {
  int32_t r = axis == 0 ? e->get_replaced_width(v) : e->get_replaced_height(v);
  if (r == size_unset) return false;
  out = r == size_forced_zero ? 0 : r;
  return true;
}

int32_t size_px(view* v, element* e, const length& l, gool::size base, int axis) {
  return element_pixels(v, e, l, base, axis == 0);
}

// A limit of "min-width" or "max-width" kind: "auto" the replaced size or else the min-content
// size, the content keywords their measured sizes, other lengths their pixels. False for "*".
bool size_limit_value(view* v, element* e, const length& l, gool::size base, int axis, int32_t& out) {
  if (size_is_flex(l)) return false;
  if (size_is(l, length::kw_auto)) {
    if (!size_replaced(v, e, axis, out)) out = size_min_content(v, e, axis);
  } else if (size_is(l, length::kw_min_content)) {
    out = size_min_content(v, e, axis);
  } else if (size_is(l, length::kw_max_content)) {
    out = size_max_content(v, e, axis);
  } else {
    out = size_px(v, e, l, base, axis);
  }
  return true;
}

// The base of the horizontal limits: the parent's content width as both bases, the view's
// client width for the root.
gool::size size_parent_base(view* v, element* e) {
  element* p = e->parent();
  int32_t w = p ? p->get_size().width : (v ? v->get_client_size().width : 0);
  return {w, w};
}

// A set length as the limits read it: the content keywords their measured sizes, other lengths
// their pixels ("auto" 0) against the parent's width horizontally and bases of 0 vertically.
int32_t size_length_value(view* v, element* e, const length& l, int axis) {
  if (size_is(l, length::kw_min_content)) return size_min_content(v, e, axis);
  if (size_is(l, length::kw_max_content)) return size_max_content(v, e, axis);
  return size_px(v, e, l, axis == 0 ? size_parent_base(v, e) : gool::size{}, axis);
}

// "min-width"/"max-width" or "min-height"/"max-height"; unset: 0 or 0x7FFFFFFF.
int32_t size_limit(view* v, element* e, int axis, bool maximum) {
  const style* s = e->get_style(v);
  const length& l = maximum ? size_max_limit(s, axis) : size_min_limit(s, axis);
  if (!length_is_set(l)) return maximum ? INT32_MAX : 0;
  return size_length_value(v, e, l, axis);
}

// The declared size of an axis before its limits; unset when the style leaves it open.
int32_t size_declared_value(view* v, element* e, int axis, gool::size base) {
  const length& l = size_declared(e->get_style(v), axis);
  int32_t out = size_unset;
  if (!length_is_set(l) || size_is_flex(l)) return out;
  if (size_is(l, length::kw_auto)) {
    size_replaced(v, e, axis, out);
  } else if (size_is(l, length::kw_min_content) || size_is(l, length::kw_max_content)) {
    bool minimum = size_is(l, length::kw_min_content);
    if (axis == 0) out = minimum ? e->get_min_content_width(v) : e->get_max_content_width(v);
    else out = minimum ? size_stored_min(*e->layout, 1) : size_stored_max(*e->layout, 1);
  } else {
    out = size_px(v, e, l, base, axis);
  }
  return out;
}

// Declared size, capped at "max-*" (0 ignored) and raised to "min-*"; a limit of "auto" without
// a replaced size, or "*", ends the resolution with the size as it stands.
void size_declared(int& out, view* v, element* e, int axis, gool::size base) {
  e->ensure_layout(v);
  out = size_declared_value(v, e, axis, base);
  const style* s = e->get_style(v);
  for (bool maximum : {true, false}) {
    const length& l = maximum ? size_max_limit(s, axis) : size_min_limit(s, axis);
    if (!length_is_set(l)) continue;
    if (out == size_unset) return;
    int32_t limit = 0;
    if (size_is_flex(l) || (size_is(l, length::kw_auto) && !size_replaced(v, e, axis, limit))) return;
    if (!size_is(l, length::kw_auto)) {
      if (axis == 1 && !maximum && size_is(l, length::kw_max_content)) limit = size_or_zero(size_stored_max(*e->layout, 1));
      else size_limit_value(v, e, l, base, axis, limit);
    }
    if (maximum && limit != 0 && limit < out) out = limit;
    if (!maximum && limit > out) out = limit;
  }
}

}  // namespace

bool element::has_intrinsic_widths() const {
  return !used_style->is_placeholder() && layout->min_content_width != layout_data::unset &&
         layout->max_content_width != layout_data::unset;
}

bool element::has_intrinsic_heights() const {
  return !used_style->is_placeholder() && layout->min_content_height != layout_data::unset &&
         layout->max_content_height != layout_data::unset;
}

int element::get_min_content_width(view* v) {
  ensure_layout(v);
  if (has_layout_data() && layout->min_content_width == layout_data::unset) measure_intrinsic_widths(v);
  return size_or_zero(layout->min_content_width);
}

int element::get_max_content_width(view* v) {
  ensure_layout(v);
  if (has_layout_data() && layout->max_content_width == layout_data::unset) measure_intrinsic_widths(v);
  return std::max(size_or_zero(layout->min_content_width), size_or_zero(layout->max_content_width));
}

int element::get_min_content_height(view* v) {
  if (has_layout_data() && layout->min_content_height == layout_data::unset) layout_width(v, layout->content_width);
  return size_or_zero(layout->min_content_height);
}

int element::get_max_content_height(view* v) {
  if (has_layout_data() && layout->max_content_height == layout_data::unset) {
    ensure_layout(v);
    layout_width(v, layout->content_width);
  }
  return std::max(size_or_zero(layout->min_content_height), size_or_zero(layout->max_content_height));
}

int element::get_min_width(view* v) { return size_limit(v, this, 0, false); }
int element::get_max_width(view* v) { return size_limit(v, this, 0, true); }
int element::get_min_height(view* v) { return size_limit(v, this, 1, false); }
int element::get_max_height(view* v) { return size_limit(v, this, 1, true); }

int element::get_width_value(view* v) {
  if (airborn() && airborn()->width != airborn_ctx::unset) return layout_length_or_zero(airborn()->width);
  const length& l = get_style(v)->width;
  return length_is_set(l) ? size_length_value(v, this, l, 0) : get_min_width(v);
}

int element::get_height_value(view* v) {
  if (airborn() && airborn()->height != airborn_ctx::unset) return layout_length_or_zero(airborn()->height);
  const length& l = get_style(v)->height;
  if (length_is_set(l)) return size_length_value(v, this, l, 1);
  // A vertical wrap has no content height to offer before its columns are known.
  if (get_layout_kind() == kind_vertical_wrap) return size_vertical_wrap_height;
  return std::max(get_min_height(v), get_min_content_height(v));
}

int element::resolve_width(view* v, bool use_declared) { return resolve_axis(v, 0, use_declared); }
int element::resolve_height(view* v, bool use_declared) { return resolve_axis(v, 1, use_declared); }

int element::resolve_axis(view* v, int axis, bool use_declared) {
  ensure_layout(v);
  const style* s = get_style(v);
  int32_t value = 0;
  // Percentages count as 0: they never contribute to intrinsic measurement.
  auto measure = [&](const length& l, bool auto_is_content) -> int32_t {
    int32_t replaced = 0;
    if (auto_is_content && size_is(l, length::kw_auto))
      return size_replaced(v, this, axis, replaced) ? replaced : size_min_content(v, this, axis);
    if (size_is(l, length::kw_min_content)) return size_min_content(v, this, axis);
    if (size_is(l, length::kw_max_content)) return size_max_content(v, this, axis);
    return int_or_zero(size_px(v, this, l, {}, axis));
  };
  if (use_declared && length_is_set(size_declared(s, axis))) value = measure(size_declared(s, axis), true);
  int32_t result = std::max(value, size_inner(*layout, axis));
  if (length_is_set(size_min_limit(s, axis))) result = std::max(result, measure(size_min_limit(s, axis), false));
  if (size_overflow_none(s, axis)) result = std::max(result, size_or_zero(size_stored_min(*layout, axis)));
  return result;
}

int element::constrained_width(view* v, int container_width) {
  ensure_layout(v);
  const style* s = get_style(v);
  const gool::size base{container_width, 0};
  int32_t floor = size_overflow_visible(s, 0) ? get_min_content_width(v) : 0;
  int32_t value = floor, declared = -1;
  const length& w = s->width;
  if (length_is_set(w) && !size_is_flex(w)) {
    size_limit_value(v, this, w, base, 0, value);
    declared = value;
  }
  int32_t result = std::max(value, size_inner(*layout, 0));
  int32_t m = 0;
  if (length_is_set(s->min_width)) {
    if (!size_limit_value(v, this, s->min_width, base, 0, m)) m = 0;
    // The minimum replaces the floor when it is at least the declared width, even when smaller.
    if (m >= declared) result = m;
  }
  if (length_is_set(s->max_width) && size_limit_value(v, this, s->max_width, base, 0, m) && m != 0 && m < result)
    result = m;
  if (size_overflow_none(s, 0)) result = std::max(result, size_or_zero(layout->min_content_width));
  return result;
}

int element::constrained_height(view* v, gool::size base) {
  ensure_layout(v);
  const style* s = get_style(v);
  bool visible = size_overflow_visible(s, 1);
  bool declared = false;
  int32_t value = 0;
  const length& h = s->height;
  if (!length_is_set(h)) {
    declared = visible;
    value = visible ? get_min_content_height(v) : 0;
  } else if (size_is(h, length::kw_auto)) {
    declared = size_replaced(v, this, 1, value);
    if (!declared) value = get_min_content_height(v);
  } else if (size_is_flex(h)) {
    declared = true;
    value = visible ? get_min_content_height(v) : 0;
  } else {
    declared = true;
    size_limit_value(v, this, h, base, 1, value);
  }
  int32_t result = std::max(value, size_inner(*layout, 1));
  int32_t limit = 0;
  if (length_is_set(s->min_height)) {
    if (size_is_flex(s->min_height)) limit = size_px(v, this, s->min_height, base, 1);
    else size_limit_value(v, this, s->min_height, base, 1, limit);
    result = std::max(result, limit);
  }
  if (length_is_set(s->max_height)) {
    const length& l = s->max_height;
    if (size_is(l, length::kw_auto)) {
      if (!size_replaced(v, this, 1, limit)) limit = get_max_content_height(v);
    } else if (!size_limit_value(v, this, l, base, 1, limit)) {
      limit = size_px(v, this, l, base, 1);
    }
    if (limit != 0 && limit < result) result = limit;
  }
  if (visible && !declared) result = std::max(result, get_min_content_height(v));
  return result;
}

void element::declared_width(int& out, view* v, int container_width) {
  size_declared(out, v, this, 0, {container_width, 0});
}

void element::declared_height(int& out, view* v, gool::size base) { size_declared(out, v, this, 1, base); }

int element::layout_width(view* v, int w) {
  if (!has_layout_data()) return 0;
  layout_data& d = *layout;
  // A size asked for by a take-off wins over the one offered.
  bool forced = airborn() && airborn()->width != airborn_ctx::unset;
  if (forced) {
    d.content_height = layout_length_or_zero(airborn()->height);
    w = layout_length_or_zero(airborn()->width);
  }
  if (w != d.laid_out_width && v) v->on_element_size_changing(this, true, w);
  if (has_flag(flag::deferred_layout_pending)) {
    d.content_width = w;
    return d.content_height;
  }
  const style* s = get_style(v);
  bool scrolls = (int_is_set(s->overflow_x) || int_is_set(s->overflow_y)) && s->max_overflow() > 0;
  if (scrolls && has_flag(flag::deferred_layout_allowed) && v) {
    d.content_width = w;
    v->defer_element_measurement(this);
    return d.content_height;
  }
  ensure_layout(v);
  int height = layout_for_width(v, w);
  if (!forced || airborn()->height == airborn_ctx::unset) return height;
  d.content_height = layout_length_or_zero(airborn()->height);
  return d.content_height;
}

}  // namespace html
