// The content width of an in-flow child: its "width" and limits against its intrinsic widths
// and display kind, then its horizontal edges and content sharing the container's width by
// their flex ("*") weights, so that "auto" blocks fill and flexible margins align.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/anonymous_block.h"
#include "html/layout/flex_list.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_kind.h"
#include "html/layout/layout_length.h"
#include "html/layout/layout_pixels.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// Weight of content whose width is left to its display kind. It competes on the same scale as the
// stored values of flex lengths, since both enter the same distribution below.
constexpr int32_t in_flow_unit = 1000;

// A nonzero result means both a flex unit and a positive value. Every other length, and a negative
// weight, takes no share of the free width.
int32_t in_flow_weight(const length& l) { return l.unit() == length::flex ? std::max(0, l.stored()) : 0; }

// A "max-width" only lowers the bound the display kind sets (a picture's own width, a table's
// widest content): it never lets the box grow past it.
int32_t in_flow_lower(int32_t bound, int32_t limit) { return bound == INT32_MIN ? limit : std::min(bound, limit); }

bool in_flow_floats(const style* s) {
  int32_t f = s->float_value();
  return f == 1 || f == 2;
}

}  // namespace

// Returns the content width and, when some edge has a weight, also rewrites the margins, borders
// and paddings in the layout record, so edges read before the call may be stale after it. A
// distribute other than INT32_MIN replaces the container's width only as the space to share out;
// percentages and limits still use the container. Without a layout record the result is 0.
int element::in_flow_width(view* v, gool::size container, int distribute, bool vertical_edges) {
  ensure_layout(v);
  if (!has_layout_data()) return 0;
  const style* s = get_style(v);
  // Swapped before any edge or length is resolved, so percentages and the free width of a fixed
  // box all come from the view's client area.
  if (s->position == style::fixed && v) container = v->get_client_size();
  edge_bounds bounds = resolve_horizontal_edges(v, container);
  if (vertical_edges) resolve_vertical_edges(v, container);
  layout_data& d = *layout;
  // Measured on first need, with INT32_MIN marking a width not yet known, so branches that never
  // ask for intrinsic widths don't pay for them.
  auto min_w = [&] {
    if (d.min_content_width == INT32_MIN) measure_intrinsic_widths(v);
    return layout_length_or_zero(d.min_content_width);
  };
  auto max_w = [&] {
    if (d.max_content_width == INT32_MIN) measure_intrinsic_widths(v);
    return std::max(min_w(), layout_length_or_zero(d.max_content_width));
  };
  const int32_t cw = container.width;
  const int32_t outer = clamp_layout_length(int64_t(d.margins[0]) + d.margins[2] + d.borders[0] + d.borders[2] +
                                            d.paddings[0] + d.paddings[2]);
  // up: the upper bound the display kind sets; upper: the one "max-width" makes of it, which
  // also bounds the content's flexible share.
  int32_t weight = 0, up = INT32_MIN, preferred = 0;
  int32_t lo = clamp_layout_length(int64_t(d.inner_borders[0]) + d.inner_borders[2] + d.inner_paddings[0] + d.inner_paddings[2]);
  bool floats = in_flow_floats(s);
  int32_t display = layout_display(v, this);
  int32_t replaced = get_replaced_width(v);
  bool has_replaced = replaced != INT32_MIN;
  if (has_replaced) replaced = layout_length_or_zero(replaced);

  // The first match wins: an explicit width, then replaced content, then shrinking to fit, then
  // the display kind. A weight left at 0 keeps the content at its clamped preferred width.
  const length& w = s->width;
  if (w.is_keyword(length::kw_min_content)) {
    preferred = min_w();
  } else if (w.is_keyword(length::kw_max_content)) {
    preferred = max_w();
  } else if (w.unit() == length::flex) {
    weight = in_flow_weight(w);
    if (floats) up = clamp_layout_length(int64_t(max_w()) - outer);
  } else if (!w.is_undefined() && !w.is_keyword(length::kw_auto)) {
    preferred = layout_pixels(v, this, w, container, true);
  } else if (has_replaced) {
    // A replaced block shrinks to its container but doesn't grow past its own width. With 280
    // pixels left by the edges, a width of 500 gives 280 and a width of 100 stays 100.
    if (display == style::display_block || display == style::display_list_item) up = replaced, lo = 0, weight = in_flow_unit;
    else preferred = replaced;
  } else if ((int_is_set(s->position) && s->position > style::relative) || floats || display == style::display_inline ||
             display == style::display_inline_block) {
    preferred = max_w();
    // Never below the preferred width, so this bound alone cuts nothing. With a widest content of
    // 400 and 280 available it is 400; only a float without "max-width" is later cut to 280.
    up = std::max(clamp_layout_length(int64_t(cw) - outer), preferred);
  } else if (display == style::display_block || display == style::display_list_item) {
    weight = in_flow_unit;
  } else if (display == style::display_table) {
    weight = in_flow_unit, up = max_w(), lo = min_w();
  } else if (display == style::display_table_cell) {
    weight = in_flow_unit;
    up = std::min(max_w(), clamp_layout_length(int64_t(cw) - d.borders[0] - d.borders[2] - d.paddings[0] - d.paddings[2]));
    lo = min_w();
  }

  const length& mn = s->min_width;
  // A set "min-width" replaces the floor chosen above, inner edges included. A percentage of a
  // zero-width container keeps that floor.
  if (mn.is_keyword(length::kw_auto)) lo = has_replaced ? replaced : min_w();
  else if (mn.is_keyword(length::kw_min_content)) lo = min_w();
  else if (mn.is_keyword(length::kw_max_content)) lo = max_w();
  else if (mn.unit() == length::percent) lo = cw != 0 ? layout_pixels(v, this, mn, container, true) : lo;
  else if (!mn.is_undefined()) lo = layout_pixels(v, this, mn, container, true);
  else if (s->overflow_x == style::overflow_none) lo = min_w();

  bool flexible_margin = s->margin[0].unit() == length::flex || s->margin[2].unit() == length::flex;
  int32_t upper = up;
  const length& mx = s->max_width;
  // Keywords replace the display kind's bound outright, while lengths and percentages can only
  // lower it.
  if (mx.is_keyword(length::kw_auto)) {
    if (has_replaced) upper = replaced;
    else if (display == style::display_table || floats || flexible_margin) upper = max_w();
    else upper = clamp_layout_length(int64_t(cw) - outer);
  } else if (mx.is_keyword(length::kw_max_content)) {
    upper = max_w();
  } else if (mx.is_keyword(length::kw_min_content)) {
    upper = min_w();
  } else if (mx.unit() == length::percent) {
    if (cw != 0) upper = in_flow_lower(up, layout_pixels(v, this, mx, container, true));
  } else if (!mx.is_undefined()) {
    upper = in_flow_lower(up, layout_pixels(v, this, mx, container, true));
  } else if (floats) {
    upper = std::min(std::max(max_w(), preferred), clamp_layout_length(int64_t(cw) - outer));
  }
  int32_t limit = upper == INT32_MIN ? INT32_MAX : upper;
  // The minimum beats the maximum: a floor of 200 against a limit of 150 gives 200. Testing this
  // first also keeps std::clamp from getting a low bound above its high one, which is undefined.
  int32_t result = lo >= limit ? lo : std::clamp(preferred, lo, limit);

  // Horizontal distribution of the edges and the content over the width.
  int32_t avail = distribute == INT32_MIN ? cw : distribute;
  // Without a layout parent the box is treated as a block's child. Under other parent kinds the
  // edges get neither weights nor bounds here.
  element* lp = get_layout_parent();
  int parent_kind = lp ? lp->get_layout_kind() : kind_block;
  bool edges_flex = parent_kind == kind_block || parent_kind == kind_vertical || parent_kind == kind_stack;
  int32_t edge_weights[6] = {};
  if (edges_flex) {
    // Inner borders and paddings never flex.
    bool outer_border = s->box_mode(0) < 2, outer_padding = s->box_mode(0) == 0;
    edge_weights[0] = in_flow_weight(s->margin[0]);
    edge_weights[1] = outer_border ? in_flow_weight(s->border_width[0]) : 0;
    edge_weights[2] = outer_padding ? in_flow_weight(s->padding[0]) : 0;
    edge_weights[3] = outer_padding ? in_flow_weight(s->padding[2]) : 0;
    edge_weights[4] = outer_border ? in_flow_weight(s->border_width[2]) : 0;
    edge_weights[5] = in_flow_weight(s->margin[2]);
  }
  bool any_edge = false;
  for (int32_t ew : edge_weights) any_edge |= ew != 0;
  if (!any_edge) {
    // Only the content flexes: it takes what the edges leave, within its bounds.
    if (weight == 0) return result;
    int32_t share = clamp_layout_length(int64_t(avail) - outer);
    // Raised to the result so that a minimum wider than "max-width" survives the stretch.
    int32_t cap = upper == INT32_MIN ? INT32_MAX : std::max(result, upper);
    return share >= cap ? cap : std::max(result, share);
  }
  flex_list list(7);
  auto bound = [&](int i) { return edges_flex ? bounds.at[i] : flex_list::no_limit; };
  // Items run from left to right with the content at index 3, so the edge weights after it sit one
  // place lower than their items.
  list.append(d.margins[0], bound(0), edge_weights[0]);
  list.append(d.borders[0], bound(2), edge_weights[1]);
  list.append(d.paddings[0], bound(6), edge_weights[2]);
  list.append(result, upper == INT32_MIN ? flex_list::no_limit : std::max(result, upper), weight);
  list.append(d.paddings[2], bound(7), edge_weights[3]);
  list.append(d.borders[2], bound(3), edge_weights[4]);
  list.append(d.margins[2], bound(1), edge_weights[5]);
  list.distribute(avail, false);
  d.margins[0] = list.result_at(0);
  // Borders are kept in 16 bits, so a wide flexible border is clamped before narrowing instead of
  // wrapping.
  d.borders[0] = int16_t(std::clamp(list.result_at(1), 0, int32_t(INT16_MAX)));
  d.paddings[0] = list.result_at(2);
  d.paddings[2] = list.result_at(4);
  d.borders[2] = int16_t(std::clamp(list.result_at(5), 0, int32_t(INT16_MAX)));
  d.margins[2] = list.result_at(6);
  return list.result_at(3);
}

}  // namespace html
