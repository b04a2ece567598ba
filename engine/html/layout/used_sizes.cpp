// Used sizes: the width and height an element's box gets from its "width", "height" and their
// limits against its intrinsic sizes and the space available, the reference sizes its
// children's percentages resolve against, and the replaced sizes its behaviors give.
#include <algorithm>

#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/layout/layout_pixels.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr int32_t used_unset = INT32_MIN;

// Not measured and inherit read as 0.
int32_t used_num(int32_t v) { return layout_length_or_zero(v); }

bool used_given(const length& l) { return !l.is_undefined(); }
bool used_flex(const length& l) { return l.unit() == length::flex; }

// The replaced size read as a number (0x80000001 is 0); false when there is none.
bool used_replaced(int32_t r, int32_t& out) {
  if (r == used_unset) return false;
  out = used_num(r);
  return true;
}

bool used_floats(const style* s) {
  int32_t f = s->float_value();
  return f == 1 || f == 2;
}

bool used_overflow_open(int32_t o) { return o == style::unset || int_is_inherit(o) || o <= style::overflow_visible; }

int32_t used_edges(const layout_data& d, int a) {
  return clamp_layout_length(int64_t(d.margins[a]) + d.margins[a + 2] + d.borders[a] + d.borders[a + 2] +
                             d.paddings[a] + d.paddings[a + 2]);
}

// The reference size of one axis, from the element up to the first ancestor that settles it
// without its own parent, then back down: no recursion and no work above that ancestor.
int32_t used_reference(view* v, element* start, int axis) {
  bool horizontal = axis == 0;
  // Read from each element's style, fetched once per element.
  auto own = [&](const style* s) -> const length& { return horizontal ? s->width : s->height; };
  auto minimum = [&](const style* s) -> const length& { return horizontal ? s->min_width : s->min_height; };
  auto maximum = [&](const style* s) -> const length& { return horizontal ? s->max_width : s->max_height; };
  auto size = [&](element* e) { return e->has_layout_data() ? (horizontal ? e->layout->content_width : e->layout->content_height) : 0; };
  auto defers = [&](const length& l) {
    return !used_given(l) || used_flex(l) || l.unit() == length::width_percent || l.unit() == length::height_percent;
  };
  // The value an element below the root settles without its parent, when it does.
  auto settled = [&](element* e, int32_t& out) {
    const style* es = e->get_style(v);
    const length& l = own(es);
    if (defers(l)) {
      if (e->has_layout_data() && size(e) != 0 &&
          (horizontal ? e->layout->min_content_width : e->layout->min_content_height) != used_unset && e->is_relayout_boundary()) {
        out = size(e);
        return true;
      }
      return false;
    }
    if (l.unit() == length::percent || used_given(minimum(es)) || used_given(maximum(es))) return false;
    out = layout_pixels(v, e, l, {}, horizontal);
    return true;
  };
  // The chain is a few levels deep: kept on the stack, the rest (a deep one) in an array.
  constexpr size_t near_levels = 8;
  element* near[near_levels];
  tool::array<element*> far;
  size_t levels = 0;
  int32_t value = 0;
  element* e = start;
  for (;;) {
    // The parent is read once per level: it is not an inline read.
    element* p = e->parent();
    if (!p) {
      value = size(e);
      break;
    }
    e->box_flags |= horizontal ? element::width_from_parent : element::height_from_parent;
    if (settled(e, value)) break;
    if (levels < near_levels) near[levels] = e;
    else far.push(e);
    ++levels;
    e = p;
  }
  // value is now the reference of the element above the chain's last one.
  for (size_t i = levels; i-- > 0;) {
    element* c = i < near_levels ? near[i] : far[i - near_levels];
    int32_t parent_base = value;
    gool::size base{horizontal ? parent_base : 0, horizontal ? 0 : parent_base};
    const style* cs = c->get_style(v);
    const length& l = own(cs);
    if (l.unit() == length::percent) value = layout_pixels(v, c, l, base, horizontal);
    else if (!defers(l)) value = layout_pixels(v, c, l, {}, horizontal);
    if (used_given(minimum(cs))) value = std::max(value, layout_pixels(v, c, minimum(cs), base, horizontal));
    if (used_given(maximum(cs))) value = std::min(value, layout_pixels(v, c, maximum(cs), base, horizontal));
  }
  return value;
}

}  // namespace

int element::get_replaced_width(view* v) {
  int32_t r = used_unset;
  if (klass().replaced_size(*this, v, 0, r)) return r;
  visit_behaviors(behaviors, [&](ctl* b) { return b->get_intrinsic_width(v, this, r); });
  return r;
}

int element::get_replaced_height(view* v) {
  int32_t r = used_unset;
  if (klass().replaced_size(*this, v, 1, r)) return r;
  visit_behaviors(behaviors, [&](ctl* b) { return b->get_intrinsic_height(v, this, r); });
  return r;
}

int view::available_width(element* e) {
  if (element* p = e->parent()) return p->reference_width(this);
  return get_client_size().width;
}

int element::reference_width(view* v) { return used_reference(v, this, 0); }

int element::reference_height(view* v) { return used_reference(v, this, 1); }

int element::used_width(view* v, int base) {
  if (!has_layout_data()) return 0;
  layout_data& d = *layout;
  if (d.min_content_width == used_unset) measure_intrinsic_widths(v);
  const style* s = get_style(v);
  int32_t available = v ? v->available_width(this) : (parent() ? parent()->reference_width(v) : 0);
  int32_t avail = clamp_layout_length(int64_t(available) - used_edges(d, 0));
  int32_t min_w = used_num(d.min_content_width), max_w = used_num(d.max_content_width);
  int32_t t = std::max(std::min(max_w, avail), min_w);
  int32_t upper = INT32_MAX;
  const gool::size b{base, 0};
  const length& w = s->width;
  int32_t replaced = 0;
  if (!used_given(w)) {
  } else if (w.is_keyword(length::kw_auto)) {
    if (used_replaced(get_replaced_width(v), replaced)) t = replaced;
  } else if (w.is_keyword(length::kw_min_content)) {
    t = min_w;
  } else if (w.is_keyword(length::kw_max_content)) {
    t = max_w;
  } else if (used_flex(w)) {
    if (used_floats(s)) upper = max_w;
  } else {
    t = layout_pixels(v, this, w, b, true);
  }
  int32_t lower = 0;
  const length& lo = s->min_width;
  if (!used_given(lo)) {
  } else if (lo.is_keyword(length::kw_auto)) {
    lower = used_replaced(get_replaced_width(v), replaced) ? replaced : min_w;
  } else if (lo.is_keyword(length::kw_min_content)) {
    lower = min_w;
  } else if (lo.is_keyword(length::kw_max_content)) {
    lower = max_w;
  } else {
    lower = layout_pixels(v, this, lo, b, true);
  }
  const length& hi = s->max_width;
  if (!used_given(hi)) {
  } else if (hi.is_keyword(length::kw_auto)) {
    upper = available;
  } else if (hi.is_keyword(length::kw_max_content)) {
    upper = max_w;
  } else if (hi.is_keyword(length::kw_min_content)) {
    upper = min_w;
  } else {
    upper = layout_pixels(v, this, hi, b, true);
  }
  if (s->overflow_x == style::overflow_none) t = std::max(t, min_w);
  return std::max(lower, std::min(upper, t));
}

int element::used_height(view* v, gool::size base) {
  if (!has_layout_data()) return 0;
  layout_data& d = *layout;
  if (d.min_content_width == used_unset) measure_intrinsic_widths(v);
  if (d.min_content_height == used_unset) layout_for_width(v, d.content_width);
  const style* s = get_style(v);
  // A horizontal bar takes its strip from the box: a box as high as its content grows by it.
  const int32_t strip = d.scroll.horizontal_strip(v, this);
  int32_t min_h = clamp_layout_length(int64_t(used_num(d.min_content_height)) + strip);
  int32_t max_h = clamp_layout_length(int64_t(used_num(d.max_content_height)) + strip);
  int32_t b = min_h, upper = INT32_MAX, replaced = 0;
  const length& h = s->height;
  if (!used_given(h)) {
  } else if (h.is_keyword(length::kw_auto)) {
    b = used_replaced(get_replaced_height(v), replaced) ? replaced : min_h;
  } else if (h.is_keyword(length::kw_min_content)) {
    b = min_h;
  } else if (h.is_keyword(length::kw_max_content)) {
    b = max_h;
  } else if (used_flex(h)) {
    b = used_overflow_open(s->overflow_y) || s->overflow_y == style::overflow_none ? min_h : 0;
    if (used_floats(s)) upper = max_h;
  } else {
    b = layout_pixels(v, this, h, base, false);
  }
  const length& lo = s->min_height;
  int32_t lower = 0;
  if (!used_given(lo))
    lower = clamp_layout_length(int64_t(d.inner_borders[1]) + d.inner_borders[3] + d.inner_paddings[1] + d.inner_paddings[3]);
  else if (lo.is_keyword(length::kw_auto) || lo.is_keyword(length::kw_min_content))
    lower = min_h;
  else if (lo.is_keyword(length::kw_max_content))
    lower = max_h;
  else
    lower = layout_pixels(v, this, lo, base, false);
  const length& hi = s->max_height;
  if (!used_given(hi)) {
  } else if (hi.is_keyword(length::kw_auto) || hi.is_keyword(length::kw_max_content)) {
    upper = max_h;
  } else if (hi.is_keyword(length::kw_min_content)) {
    upper = min_h;
  } else {
    upper = layout_pixels(v, this, hi, base, false);
  }
  if (s->overflow_y == style::overflow_none) b = std::max(b, min_h);
  return std::max(lower, std::min(upper, b));
}

bool element::has_text_overflow(view* v) {
  const style* s = get_style(v);
  bool clipped = s->overflow_x == style::overflow_hidden || s->overflow_x == style::overflow_hidden_scroll;
  bool one_line = s->white_space == 1 || s->white_space == 2;
  bool ellipsis = int_is_set(s->text_overflow) && !int_is_inherit(s->text_overflow) && s->text_overflow != 0;
  return clipped && one_line && ellipsis && has_layout_data() && layout->content_width < used_num(layout->max_content_width);
}

bool element::has_multiline_text_overflow(view* v) {
  const style* s = get_style(v);
  bool ellipsis = int_is_set(s->text_overflow) && !int_is_inherit(s->text_overflow) && s->text_overflow != 0;
  return s->overflow_y == style::overflow_hidden && s->white_space != 1 && ellipsis && has_layout_data() &&
         layout->content_height < used_num(layout->min_content_height);
}

bool element::is_relayout_boundary() const {
  if (has_state(state::popup) || airborn()) return true;
  // The style as it stands: a style dropped for a restyle is not computed again here (a walk up
  // from a deep change would compute every level), and an element without one is no boundary.
  const style* s = current_style();
  if (s->is_placeholder() || s->max_overflow() < style::overflow_hidden) return false;
  auto given = [](const length& l) { return !l.is_undefined() && !l.is_keyword(length::kw_auto); };
  if (s->position == style::absolute && given(s->left) && given(s->top)) return true;
  if (s->display == style::display_inline) return false;
  for (const length* l : {&s->width, &s->height, &s->min_width, &s->min_height, &s->max_width, &s->max_height})
    if (l->is_keyword(length::kw_min_content) || l->is_keyword(length::kw_max_content)) return false;
  return true;
}

}  // namespace html
