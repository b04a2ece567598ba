// Horizontal wrap: children fill a row left to right until the next one would pass the content
// width (or "clear" asks for a new row), then start the next row. Each row is a horizontal flow
// of its own (the same gaps, edges and flex list); the height pass shares the container's height
// among the rows, which are flexible when a child's height is, and fits each child into its row.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/anonymous_block.h"
#include "html/layout/fit_box.h"
#include "html/layout/flex_list.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/kinds/block_horizontal_wrap.h"
#include "html/layout/layout_length.h"
#include "html/layout/layout_pixels.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

using wrap_data = block_horizontal_wrap::layout_data;

wrap_data* hwrap_record(element& e) {
  if (!e.has_layout_data() || !e.layout->is_of_type(wrap_data::wrap_type_id())) return nullptr;
  return static_cast<wrap_data*>(e.layout.ptr());
}

bool hwrap_is_auto(const length& l) { return l.is_undefined() || l.is_keyword(length::kw_auto); }

// A child's preferred width: declared, else its max-content width.
int32_t hwrap_preferred(view* v, element* c, int32_t base) {
  int32_t declared = INT32_MIN;
  c->declared_width(declared, v, base);
  return declared == INT32_MIN ? c->get_max_content_width(v) : declared;
}

// The width a child takes when rows are broken, its outer borders and paddings included.
int64_t hwrap_breaking_width(view* v, const wrap_data& d, element* c, const style* cs, int32_t width) {
  const int32_t edges = flow_outer_edges(*c->layout, 0);
  int64_t w = 0;
  // An auto "min-width" or "max-width" asks for the widest item's width, so that such children
  // share one. The stored widths include an item's edges, which come off here and go back on at
  // the end: 120 with edges of 20 gives 100, then 120 again.
  if (cs->min_width.is_keyword(length::kw_auto)) w = int64_t(layout_length_or_zero(d.widest_item_min)) - edges;
  if (cs->max_width.is_keyword(length::kw_auto))
    w = std::max(w, int64_t(layout_length_or_zero(d.widest_item_max)) - edges);
  // Zero means that neither keyword gave a width. Auto and flexible widths then break at their
  // constrained minimum, since the row's list can still widen them, while other widths break at
  // the width they use.
  if (w == 0) {
    bool loose = hwrap_is_auto(cs->width) || flow_flex_weight(cs->width) > 0;
    w = loose ? c->constrained_width(v, width) : c->used_width(v, width);
  }
  return w + edges;
}

}  // namespace

void block_horizontal_wrap::measure_intrinsic_widths(element& e, view* v) const {
  wrap_data* rec = hwrap_record(e);
  if (!rec) return;
  wrap_data& d = *rec;
  if (d.min_content_width != layout_data::unset && d.max_content_width != layout_data::unset) return;
  // Unset heights make the width pass run in full again, as its shortcut needs a set minimum
  // height.
  d.min_content_height = d.max_content_height = layout_data::unset;
  const int64_t inner = flow_inner_edges(d, 0);
  int64_t widest_min = inner, widest_row = inner, row_width = 0, item_min_max = 0, item_max_max = 0;
  element* previous = nullptr;
  block_horizontal::child_cursor cursor(d.layout_children, 0, d.layout_children.length(), false);
  while (element* c = cursor.next()) {
    c->ensure_layout(v);
    if (!flow_displayed(v, c) || c->is_popup_root()) continue;
    // Floated and out-of-flow children get a layout of their own and touch neither the widths nor
    // previous, so gaps form between their neighbours.
    if (c->is_out_of_flow(v) || c->get_float_side(v) != 0) {
      flow_lay_out_alone(v, e, c);
      continue;
    }
    c->resolve_horizontal_edges(v, {});
    c->resolve_vertical_edges(v, {});
    int64_t gap = block_horizontal::gap_between(v, &e, previous, c).value();
    int64_t edges = flow_outer_edges(*c->layout, 0);
    int64_t item_min = gap + c->constrained_width(v, 0) + edges;
    int64_t item_max = gap + hwrap_preferred(v, c, 0) + edges;
    // The widest items are kept for children with an auto "min-width" or "max-width", which read
    // them when rows are broken and laid out.
    item_min_max = std::max(item_min_max, item_min);
    item_max_max = std::max(item_max_max, item_max);
    widest_min = std::max(widest_min, item_min);
    // No width limit is known yet, so a row ends only where a break is asked for: items of 100 and
    // 80, then a break before one of 120, give rows of 180 and 120, hence a maximum of 180 before
    // the trailing gap.
    if (flow_breaks_before(v, c)) {
      widest_row = std::max(widest_row, row_width);
      row_width = 0;
    }
    row_width += item_max;
    previous = c;
  }
  d.widest_item_min = clamp_layout_length(item_min_max);
  d.widest_item_max = clamp_layout_length(item_max_max);
  int64_t trailing = previous ? block_horizontal::gap_between(v, &e, previous, nullptr).value() : 0;
  d.min_content_width = clamp_layout_length(widest_min + trailing);
  d.max_content_width = clamp_layout_length(std::max(row_width, widest_row) + trailing);
}

void block_horizontal_wrap::layout_row(view* v, element& container, const style* s, int32_t first, int32_t end,
                                       row& out) {
  wrap_data* rec = hwrap_record(container);
  if (!rec) return;
  wrap_data& d = *rec;
  const int32_t count = int32_t(d.layout_children.length());
  // The range is half open and clamped to the children there are. An empty one returns with out as
  // the caller made it.
  end = std::clamp(end, 0, count);
  first = std::clamp(first, 0, end);
  if (first == end) return;
  if (s->overflow_x == style::overflow_none) d.content_width = std::max(d.content_width, d.min_content_width);
  const int32_t r = std::abs(container.get_viewport_rect(v).width());
  const gool::size base{d.content_width, d.content_height};
  block_horizontal::child_cursor cursor(d.layout_children, size_t(first), size_t(end), s->direction == 1);
  // Six records for each child and one for the trailing gap. The container's own edges have no
  // records here, which is why they are taken off the width before distributing.
  flex_list list(6 * (end - first) + 1);
  element* previous = nullptr;
  while (element* c = cursor.next()) {
    if (!flow_takes_part(v, c) || flow_takes_no_space(v, c)) continue;
    const style* cs = c->get_style(v);
    element::edge_bounds b = c->resolve_horizontal_edges(v, base);
    const html::layout_data& cd = *c->layout;
    append_flow_gap(list, block_horizontal::gap_between(v, &container, previous, c));
    append_flow_edge(list, cd.borders[0], b.at[2], cs->used_border_width(0), true);
    append_flow_edge(list, cd.paddings[0], b.at[6], cs->used_padding(0), true);
    const int32_t edges = flow_outer_edges(cd, 0);
    int32_t min = c->constrained_width(v, r), bound = INT32_MIN, weight = 0;
    if (!hwrap_is_auto(cs->width)) {
      // The shared minimum includes the item's edges, which have records of their own, so they
      // come off. The result can fall below zero, 10 less 24 being -14, and is raised to 0 on
      // append.
      if (cs->min_width.is_keyword(length::kw_auto)) min = clamp_layout_length(int64_t(layout_length_or_zero(d.widest_item_min)) - edges);
      weight = flow_flex_weight(cs->width);
      c->declared_width(bound, v, 0);
    } else {
      bound = hwrap_preferred(v, c, r);
      weight = 1;
    }
    // This comes after both branches because an auto "max-width" replaces whichever bound they
    // chose.
    if (cs->max_width.is_keyword(length::kw_auto))
      bound = clamp_layout_length(int64_t(layout_length_or_zero(d.widest_item_max)) - edges);
    list.append(std::max(min, 0), bound == INT32_MIN ? flex_list::no_limit : bound, weight);
    append_flow_edge(list, cd.paddings[2], b.at[7], cs->used_padding(2), true);
    append_flow_edge(list, cd.borders[2], b.at[3], cs->used_border_width(2), true);
    previous = c;
  }
  if (!previous) return;
  append_flow_gap(list, block_horizontal::gap_between(v, &container, previous, nullptr));
  list.distribute(clamp_layout_length(int64_t(r) - flow_inner_edges(d, 0)), true);
  int64_t x = int64_t(d.inner_borders[0]) + d.inner_paddings[0];
  int align = s->get_horizontal_align();
  if (align == 2) x += list.free / 2;
  else if (align == 3) x += list.free;

  cursor.reset();
  // No container edges come first in this list, so the first child's gap is record 0, its width
  // record 3 and the next child's gap record 6.
  int32_t i = 0;
  int64_t height = 0, tallest_declared = 0, above = 0, below = 0;
  int32_t weight = 0;
  while (element* c = cursor.next()) {
    // A shown popup stands where the view put it.
    if (!flow_takes_part(v, c) || c->is_popup_root()) continue;
    const style* cs = c->get_style(v);
    html::layout_data& cd = *c->layout;
    if (c->is_out_of_flow(v)) {
      // This position is provisional: the row's y is not known yet, and the height pass sets a new
      // one from the row's top.
      c->set_position({clamp_layout_length(x + cd.borders[0] + cd.margins[0] + cd.paddings[0]),
                       clamp_layout_length(int64_t(cd.borders[1]) + cd.margins[1] + cd.paddings[1])});
      continue;
    }
    cd.margins[0] = list.result_at(i);
    cd.borders[0] = int16_t(std::clamp(list.result_at(i + 1), 0, int32_t(INT16_MAX)));
    cd.paddings[0] = list.result_at(i + 2);
    x += int64_t(cd.margins[0]) + cd.borders[0] + cd.paddings[0];
    c->set_x(clamp_layout_length(x));
    c->layout_width(v, list.result_at(i + 3));
    c->resolve_vertical_edges(v, {});
    int64_t edges = int64_t(cd.margins[1]) + cd.margins[3] + flow_outer_edges(cd, 1);
    height = std::max(height, edges + c->used_height(v, {r, 0}));
    if (!hwrap_is_auto(cs->height)) {
      int32_t declared = INT32_MIN;
      c->declared_height(declared, v, {});
      // The running height is folded in, so the declared maximum does not fall below the row's
      // height so far. It stays 0 when no child declares a height.
      if (declared != INT32_MIN) tallest_declared = std::max({tallest_declared, declared + edges, height});
    }
    int align_child = cs->get_vertical_align(1);
    flow_baseline_extent(v, c->parent(), c, align_child, above, below);
    // One flexible child makes the whole row flexible, and the largest weight counts: 1000 and
    // 3000 give the row 3000, not their sum.
    weight = std::max(weight, flow_flex_weight(cs->height));
    cd.paddings[2] = list.result_at(i + 4);
    cd.borders[2] = int16_t(std::clamp(list.result_at(i + 5), 0, int32_t(INT16_MAX)));
    x += int64_t(cd.content_width) + cd.paddings[2] + cd.borders[2];
    // Record i + 6 is also the next child's left margin. The right margin is left out of x so that
    // the gap is not counted twice.
    cd.margins[2] = list.result_at(i + 6);
    i += 6;
  }
  out.baseline = INT32_MIN;
  if (above > 0) {
    int64_t total = above + below;
    if (total < height) {
      // A row taller than its baseline extent moves the baseline down in proportion: 20 above, 20
      // below and a height of 100 give 20 * 100 / 40 = 50. Otherwise the extent sets the row's
      // height.
      out.baseline = clamp_layout_length(above * height / total);
    } else {
      height = std::max(height, total);
      out.baseline = clamp_layout_length(above);
    }
  }
  out.min_height = clamp_layout_length(height);
  out.max_height = tallest_declared > 0 ? clamp_layout_length(std::max(tallest_declared, height)) : INT32_MIN;
  out.weight = weight > 0 ? weight : INT32_MIN;
}

int block_horizontal_wrap::layout_for_width(element& e, view* v, int w) const {
  wrap_data* rec = hwrap_record(e);
  if (!rec) return 0;
  wrap_data& d = *rec;
  d.content_width = w;
  gool::rect rect = e.get_viewport_rect(v);
  const int32_t width = std::abs(rect.width()), rect_height = std::abs(rect.height());
  if (d.min_content_width != layout_data::unset && d.min_content_height != layout_data::unset && d.laid_out_width == width)
    return layout_length_or_zero(d.min_content_height);
  d.laid_out_width = width;
  d.laid_out_height = 0;
  d.content_height = 0;
  d.min_content_height = d.max_content_height = layout_data::unset;
  // Dropping the minimum forces a fresh measurement just below, since measuring returns early only
  // when both widths are set.
  if (e.box_flags & element::width_from_parent) d.min_content_width = layout_data::unset;
  if (d.min_content_width == layout_data::unset) e.measure_intrinsic_widths(v);
  d.rows.clear();
  const int32_t count = int32_t(std::min<size_t>(d.layout_children.length(), INT32_MAX));
  if (count == 0) return 0;

  const style* s = e.get_style(v);
  int64_t row_gap = s->border_spacing_y.is_undefined() ? 0 : layout_pixels(v, &e, s->border_spacing_y, {}, false);
  int64_t y = int64_t(d.inner_borders[1]) + d.inner_paddings[1];
  int64_t used = 0, row_pref = 0, widest_pref = 0, widest_min = 0;
  int32_t first = 0;
  element* previous = nullptr;
  // Lays out the children from first up to end, which is excluded, and adds the row's height to y.
  // The caller resets first, used and row_pref for the next row.
  auto close_row = [&](int32_t end) {
    row r;
    r.first = first;
    r.last = end - 1;
    layout_row(v, e, s, first, end, r);
    d.rows.push(r);
    y += r.min_height;
    widest_pref = std::max(widest_pref, row_pref);
  };
  for (int32_t i = 0; i < count; ++i) {
    element_handle hold = d.layout_children[size_t(i)];
    element* c = hold.ptr();
    c->ensure_layout(v);
    if (!flow_displayed(v, c)) continue;
    const style* cs = c->get_style(v);
    if (cs->visibility == style::collapse) {
      flow_lay_out_alone(v, e, c);
      continue;
    }
    if (int_is_set(cs->position) && cs->position > style::position_static) c->update_layer_root(v);
    // Skipped children still lie inside the row's index range, so the later walks over the row
    // meet them there.
    if (flow_takes_no_space(v, c)) continue;
    c->resolve_horizontal_edges(v, {width, rect_height});
    int64_t gap = block_horizontal::gap_between(v, &e, previous, c).value();
    int64_t take = hwrap_breaking_width(v, d, c, cs, w);
    const html::layout_data& cd = *c->layout;
    // The first child of a row is taken even when it is too wide, which keeps the loop moving.
    // After that, with 200 used, a gap of 10 and a right margin of 10, a take of 80 still fits a
    // width of 300 and 81 does not.
    bool fits = !previous || (int64_t(width) >= used + gap + take + cd.margins[2] && !flow_breaks_before(v, c));
    if (!fits) {
      close_row(i);
      used = row_pref = 0;
      previous = nullptr;
      // The child that did not fit is visited again: i steps back, the loop brings it forward, and
      // with previous null it is taken and its gap is worked out as the first of a row.
      first = i--;
      continue;
    }
    int64_t edges = int64_t(cd.margins[0]) + cd.margins[2] + flow_outer_edges(cd, 0);
    used += gap + take;
    row_pref += hwrap_preferred(v, c, w) + gap + edges;
    widest_min = std::max(widest_min, edges + c->constrained_width(v, w));
    previous = c;
  }
  // Here previous is null only if no child took space. Then there are no rows, and the height pass
  // returns early.
  if (previous) close_row(count);
  y += int64_t(d.inner_borders[3]) + d.inner_paddings[3];
  if (d.rows.length() > 1) y += int64_t(d.rows.length() - 1) * row_gap;
  d.min_content_height = d.max_content_height = clamp_layout_length(y);
  const int64_t inner = flow_inner_edges(d, 0);
  d.min_content_width = clamp_layout_length(inner + widest_min);
  d.max_content_width = clamp_layout_length(inner + std::max(widest_pref, row_pref));
  d.content_height = d.min_content_height;
  return d.min_content_height;
}

int block_horizontal_wrap::layout_for_height(element& e, view* v, int h) const {
  wrap_data* rec = hwrap_record(e);
  if (!rec) return 0;
  wrap_data& d = *rec;
  d.content_height = h;
  gool::rect rect = e.get_viewport_rect(v);
  const int32_t rh = std::abs(rect.height());
  if (d.rows.is_empty()) {
    d.laid_out_height = rh;
    return d.content_width;
  }
  if (d.min_content_height != layout_data::unset && d.max_content_height != layout_data::unset && d.laid_out_height == rh)
    return d.content_width;
  d.laid_out_width = std::abs(rect.width());
  d.laid_out_height = rh;
  const style* s = e.get_style(v);
  const int32_t mode = s->box_mode(1);
  const bool inner_padding = mode >= 1, inner_border = mode == 2;
  // k rows, k - 1 gaps and four container edges make 2k + 3 records, so three rows make nine.
  flex_list list(int32_t(std::min<size_t>(2 * d.rows.length() + 3, INT32_MAX)));
  append_flow_edge(list, d.inner_borders[1], INT32_MIN, s->border_width[1], inner_border);
  append_flow_edge(list, d.inner_paddings[1], INT32_MIN, s->padding[1], inner_padding);
  block_horizontal::gap row_gap{0, INT32_MIN, 0};
  if (!s->border_spacing_y.is_undefined()) {
    length hi = s->border_spacing_y.get_max();
    // A flexible spacing starts from 0 pixels and takes part by its weight, with its maximum, if
    // it has one, as the bound.
    row_gap.pixels = s->border_spacing_y.unit() == length::flex ? 0 : layout_pixels(v, &e, s->border_spacing_y, {0, h}, false);
    row_gap.bound = hi.is_undefined() ? INT32_MIN : layout_pixels(v, &e, hi, {0, h}, false);
    row_gap.weight = flow_flex_weight(s->border_spacing_y);
  }
  for (size_t k = 0; k < d.rows.length(); ++k) {
    if (k > 0) append_flow_gap(list, row_gap);
    const row& r = d.rows[k];
    list.append(r.min_height, r.max_height, r.weight == INT32_MIN ? 0 : r.weight);
  }
  append_flow_edge(list, d.inner_paddings[3], INT32_MIN, s->padding[3], inner_padding);
  append_flow_edge(list, d.inner_borders[3], INT32_MIN, s->border_width[3], inner_border);
  int32_t used = list.distribute(rh, true);
  // Room beyond what the rows use, or beyond the minimum height if that is larger: 400 less
  // max(340, 360) leaves 40, even when the list has 60 free.
  int64_t leftover = std::min<int64_t>(list.free, int64_t(rh) - std::max(used, layout_length_or_zero(d.min_content_height)));
  int32_t oy = s->overflow_y;
  bool overflows_visibly = !int_is_set(oy) || int_is_inherit(oy) || oy == style::overflow_visible || oy == style::overflow_hidden;
  if (leftover < 0 && !overflows_visibly) leftover = 0;
  d.inner_borders[1] = int16_t(std::clamp(list.result_at(0), 0, int32_t(INT16_MAX)));
  d.inner_paddings[1] = list.result_at(1);
  int64_t y = int64_t(d.inner_borders[1]) + d.inner_paddings[1];
  // Inline and inline-block containers skip the alignment, so their rows begin right below the top
  // edges.
  if (s->display != style::display_inline && s->display != style::display_inline_block) {
    int a = s->get_vertical_align(1);
    if (a == 2) y += leftover / 2;
    else if (a == 3) y += leftover;
  }
  // Reading must follow the order of appending. With three rows the heights are at 2, 4 and 6 and
  // the gaps at 3 and 5, which leaves at on 7, the bottom padding, with the border at 8.
  int32_t at = 2;
  for (size_t k = 0; k < d.rows.length(); ++k) {
    if (k > 0) y += list.result_at(at++);
    row& r = d.rows[k];
    r.y = clamp_layout_length(y);
    r.height = list.result_at(at++);
    // The row's last index is inclusive and the cursor's end is not, hence the added 1.
    block_horizontal::child_cursor cursor(d.layout_children, size_t(r.first), size_t(r.last) + 1, false);
    while (element* c = cursor.next()) {
      if (!flow_takes_part(v, c)) continue;
      // A popup root is sized by the view, where the view put it.
      if (c->is_popup_root()) {
        if (v) v->layout_positioned_element(c);
        continue;
      }
      html::layout_data& cd = *c->layout;
      if (c->is_out_of_flow(v)) {
        c->set_position({clamp_layout_length(int64_t(cd.borders[0]) + cd.margins[0] + cd.paddings[0]),
                         clamp_layout_length(y + cd.borders[1] + cd.margins[1] + cd.paddings[1])});
        continue;
      }
      fit_vertically(v, c, r.height, true, c->get_style(v)->get_vertical_align(1), r.baseline);
      // The y read here counts from the row's top, so the row's own y is added after the fit.
      c->set_y(clamp_layout_length(y + cd.y));
    }
    y += r.height;
  }
  d.inner_paddings[3] = list.result_at(at);
  d.inner_borders[3] = int16_t(std::clamp(list.result_at(at + 1), 0, int32_t(INT16_MAX)));
  return d.content_width;
}

}  // namespace html
