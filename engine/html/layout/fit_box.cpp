// Fitting an element into a slot: seven flex-list items (margin, border and padding at the start,
// the content, padding, border and margin at the end) share the slot, the results go back into
// the layout record, and what is left over aligns the box. Both axes share one body.
#include "html/layout/fit_box.h"

#include "html/dom/element.h"
#include "html/layout/flex_list.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// Both public entries run through one routine that resolves the edges into the layout record,
// works out the content's limits, shares the slot and then places the box. The sharing step feeds
// the resolved edges to a flex list and overwrites them with the results. Position and content
// layout come after it, and alignment last, because each step reads what the earlier ones left in
// the layout record.
constexpr int32_t fit_unit = 1000;

bool fit_is_flex(const length& l) { return l.unit() == length::flex; }

void fit_box(view* v, element* e, int32_t slot, bool with_margins, int align, int32_t baseline, int axis) {
  if (!e->has_layout_data()) return;
  const bool horizontal = axis == 0;
  const style* s = e->get_style(v);
  const length& size = horizontal ? s->width : s->height;
  int32_t weight = 0;
  if (horizontal) {
    // With no flex length on the axis the content alone carries a weight, so the free room is
    // offered to it; otherwise the width competes with the edges by its own flex weight.
    weight = fit_axis_has_flex(s, 0) ? flow_flex_weight(size) : fit_unit;
  } else {
    bool declared = !size.is_undefined() && !size.is_keyword(length::kw_auto);
    // Alignment needs room left over, so an aligned box does not get the stretching weight even
    // when its height is auto. Unset and 0 both count as unaligned.
    bool aligned = int_is_set(align) && align != 0;
    weight = declared || aligned ? flow_flex_weight(size) : fit_unit;
  }
  element* p = e->parent();
  // Lengths resolve against the parent's content size, or the view's client size when there is no
  // laid out parent.
  gool::size base = p && p->has_layout_data() ? gool::size{p->layout->content_width, p->layout->content_height}
                                              : (v ? v->get_client_size() : gool::size{});
  element::edge_bounds b = horizontal ? e->resolve_horizontal_edges(v, base) : e->resolve_vertical_edges(v, base);
  int32_t content_min = horizontal ? e->constrained_width(v, base.width) : e->constrained_height(v, base);
  int32_t content_max = INT32_MIN;
  if (horizontal) e->declared_width(content_max, v, base.width);
  else e->declared_height(content_max, v, base);
  fit_share share = fit_axis_share(v, e, b, axis, slot, with_margins, content_min, content_max, weight);
  layout_data& d = *e->layout;
  const int start = axis, end = axis + 2;
  const int32_t content = share.content;
  const bool flexible = share.flexible;

  // Read only after the sharing, which may have changed these edges. The sums are 64-bit so that
  // large edges cannot overflow before the clamp.
  int64_t lead = int64_t(d.borders[start]) + d.paddings[start] + (with_margins ? d.margins[start] : 0);
  int64_t trail = int64_t(d.borders[end]) + d.paddings[end] + (with_margins ? d.margins[end] : 0);
  int64_t pos = lead;
  if (horizontal) {
    e->set_x(clamp_layout_length(pos));
    e->layout_width(v, content);
  } else {
    e->set_y(clamp_layout_length(pos));
    e->layout_height(v, content);
  }
  if (align == 2 || align == 3) {
    // Without any weight the room is computed here: slot 200, lead 10, trail 10 and content 100
    // move the box by 40 for the middle and 80 for the end. Content larger than the slot gives a
    // negative shift.
    if (!flexible) pos += align == 2 ? (int64_t(slot) - lead - trail - content) / 2 : int64_t(slot) - content - trail - lead;
    else pos += align == 2 ? share.free / 2 : share.free;
  } else if (align >= 4 && align <= 6 && !horizontal && baseline != INT32_MIN && (share.free >= 1 || weight <= 99)) {
    // Sub and super sit on the baseline shifted as the row's extents counted them.
    int32_t ascent = 0, descent = 0, total = 0;
    // The ascent is taken after layout_height, so it belongs to the height just given.
    e->get_content_extent(v, ascent, descent, total);
    int32_t shift = align == 6 ? 0 : e->get_vertical_align_offset(v, e->get_layout_parent());
    pos += int64_t(baseline) + shift - ascent;
  } else {
    // Other alignments keep the position set above, right after the leading edges.
    return;
  }
  if (horizontal) e->set_x(clamp_layout_length(pos));
  else e->set_y(clamp_layout_length(pos));
}

}  // namespace

// Whether any length of the axis is flexible; only the lengths that count outside the content.
bool fit_axis_has_flex(const style* s, int axis) {
  if (fit_is_flex(axis == 0 ? s->width : s->height)) return true;
  // Sides count left, top, right, bottom, so axis and axis + 2 are its two ends.
  for (int side : {axis, axis + 2})
    if (fit_is_flex(s->margin[side]) || fit_is_flex(s->used_padding(side)) || fit_is_flex(s->used_border_width(side)))
      return true;
  return false;
}

fit_share fit_axis_share(view* v, element* e, const element::edge_bounds& b, int axis, int32_t slot, bool with_margins,
                         int32_t content_min, int32_t content_max, int32_t weight) {
  const style* s = e->get_style(v);
  layout_data& d = *e->layout;
  const int start = axis, end = axis + 2;
  flex_list list(7);
  // In the bounds, 0 and 1 are the margins, 2 and 3 the outer borders, 6 and 7 the outer paddings.
  // The inner edges are left out because they lie within the content item.
  if (with_margins) append_flow_edge(list, d.margins[start], b.at[0], s->margin[start], true);
  append_flow_edge(list, d.borders[start], b.at[2], s->used_border_width(start), true);
  append_flow_edge(list, d.paddings[start], b.at[6], s->used_padding(start), true);
  // A maximum of 0 means no limit, so it does not collapse the content.
  list.append(content_min, content_max == INT32_MIN || content_max == 0 ? flex_list::no_limit : content_max, weight);
  append_flow_edge(list, d.paddings[end], b.at[7], s->used_padding(end), true);
  append_flow_edge(list, d.borders[end], b.at[3], s->used_border_width(end), true);
  if (with_margins) append_flow_edge(list, d.margins[end], b.at[1], s->margin[end], true);
  fit_share out;
  out.flexible = list.total_weight > 0;
  list.distribute(slot, true);
  // Results are read in the order the items were appended, so both sequences must change together.
  // The content is item 3 with margins and item 2 without.
  int32_t at = 0;
  if (with_margins) d.margins[start] = list.result_at(at++);
  // The record holds borders in 16 bits: a share of 40000 is stored as 32767.
  d.borders[start] = int16_t(std::clamp(list.result_at(at++), 0, int32_t(INT16_MAX)));
  d.paddings[start] = list.result_at(at++);
  out.content = list.result_at(at++);
  d.paddings[end] = list.result_at(at++);
  d.borders[end] = int16_t(std::clamp(list.result_at(at++), 0, int32_t(INT16_MAX)));
  if (with_margins) d.margins[end] = list.result_at(at++);
  out.free = list.free;
  return out;
}

void fit_horizontally(view* v, element* e, int32_t slot_width, bool with_margins, int align) {
  // An unset baseline is passed, as baseline alignment applies only vertically.
  fit_box(v, e, slot_width, with_margins, align, INT32_MIN, 0);
}

void fit_vertically(view* v, element* e, int32_t slot_height, bool with_margins, int align, int32_t baseline) {
  fit_box(v, e, slot_height, with_margins, align, baseline, 1);
}

}  // namespace html
