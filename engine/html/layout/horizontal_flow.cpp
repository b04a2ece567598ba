// Horizontal flow: the children stand side by side in one row. The width pass lays one flex list
// over the inner left edges, each child's gap, left border and padding, width, right padding and
// border, the trailing gap and the inner right edges; a child without a declared width weighs ten
// flex units up to its max-content width. What is left over aligns the row. The height pass fits
// every child into the row's height by its vertical alignment, baselines included.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/fit_box.h"
#include "html/layout/flex_list.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// A child without a declared width takes ten times the share of one flex unit.
constexpr int32_t hflow_auto_weight = 10000;

// The downcast rests on the type check. An element without layout data, or with another kind's,
// gives null, and the passes return early on that.
block_layout_data* hflow_record(element& e) {
  if (!e.has_layout_data() || !e.layout->is_of_type(block_layout_data::block_type_id())) return nullptr;
  return static_cast<block_layout_data*>(e.layout.ptr());
}

bool hflow_is_auto(const length& l) { return l.is_undefined() || l.is_keyword(length::kw_auto); }

// Whether a child's height, its limits or its vertical edges may be a share of the row's height.
bool hflow_reads_reference_height(const style* s) {
  // A calc answers true without a look at its terms, so the answer may be yes where no share is
  // involved. Indices 1 and 3 are the top and bottom edges.
  for (const length* l : {&s->height, &s->min_height, &s->max_height, &s->margin[1], &s->margin[3], &s->padding[1], &s->padding[3]}) {
    int32_t u = l->unit();
    if (u == length::percent || u == length::height_percent || u == length::calc) return true;
  }
  return false;
}

// The content item of a child: min, bound and weight by its declarations.
void hflow_content_item(flex_list& list, view* v, element* c, const style* cs, int32_t width) {
  int32_t declared = INT32_MIN;
  c->declared_width(declared, v, width);
  int32_t min = c->constrained_width(v, width);
  int32_t weight = 0, bound = declared;
  // A width given in style brings its own weight, with its declared size as the bound. An auto
  // width beside a set "min-width" takes neither branch and enters with weight 0.
  if (!hflow_is_auto(cs->width)) {
    weight = flow_flex_weight(cs->width);
    // A flexible width has no declared size, but "max-width" still caps its share.
    if (bound == INT32_MIN && cs->width.unit() == length::flex && !cs->max_width.is_undefined())
      bound = std::max(min, c->get_max_width(v));
  } else if (cs->min_width.is_undefined()) {
    // With no minimum in style, a child whose least width is 40 and whose max-content width is 120
    // enters the list as 40, 120, 10000.
    weight = hflow_auto_weight;
    if (bound == INT32_MIN) bound = c->get_max_content_width(v);
  }
  list.append(min, bound == INT32_MIN ? flex_list::no_limit : bound, weight);
}

}  // namespace

void block_horizontal::measure_intrinsic_widths(element& e, view* v) const {
  block_layout_data* rec = hflow_record(e);
  if (!rec) return;
  block_layout_data& d = *rec;
  if (d.min_content_width != layout_data::unset && d.max_content_width != layout_data::unset) return;
  int64_t minimum = flow_inner_edges(d, 0), maximum = minimum;
  element* previous = nullptr;
  child_cursor cursor(d.layout_children, 0, d.layout_children.length(), false);
  while (element* c = cursor.next()) {
    c->ensure_layout(v);
    if (!c->has_layout_data()) continue;
    // A collapsed child is laid out by itself and adds no width. It does not become previous
    // either, so the next gap is formed between its neighbours.
    if (c->get_style(v)->visibility == style::collapse) {
      flow_lay_out_alone(v, e, c);
      continue;
    }
    if (!flow_takes_part(v, c) || flow_takes_no_space(v, c)) continue;
    c->resolve_horizontal_edges(v, {});
    c->resolve_vertical_edges(v, {});
    int64_t gap = gap_between(v, &e, previous, c).value();
    int64_t edges = flow_outer_edges(*c->layout, 0);
    minimum += gap + edges + c->constrained_width(v, 0);
    int32_t declared = INT32_MIN;
    c->declared_width(declared, v, 0);
    maximum += gap + edges + (declared == INT32_MIN ? c->get_max_content_width(v) : declared);
    previous = c;
  }
  int64_t trailing = previous ? gap_between(v, &e, previous, nullptr).value() : 0;
  d.min_content_width = clamp_layout_length(minimum + trailing);
  d.max_content_width = std::max(d.min_content_width, clamp_layout_length(maximum + trailing));
}

int block_horizontal::layout_for_width(element& e, view* v, int w) const {
  block_layout_data* rec = hflow_record(e);
  if (!rec) return 0;
  block_layout_data& d = *rec;
  d.content_width = w;
  // The cached layout is keyed by the viewport width less the inner edges, not by w: 300 with
  // edges of 20 gives 280. When the key matches and both minimums are set, the earlier positions
  // stand.
  const int32_t cw = std::max(0, clamp_layout_length(std::abs(int64_t(e.get_viewport_rect(v).width())) - flow_inner_edges(d, 0)));
  if (d.min_content_width != layout_data::unset && d.min_content_height != layout_data::unset && d.laid_out_width == cw)
    return layout_length_or_zero(d.min_content_height);
  d.laid_out_width = cw;
  // New widths make the old heights stale. With this key back at 0, the height pass cannot take
  // its shortcut for a nonzero height.
  d.laid_out_height = 0;
  d.content_height = 0;
  d.min_content_height = d.max_content_height = layout_data::unset;
  if (d.min_content_width == layout_data::unset) e.measure_intrinsic_widths(v);

  const style* s = e.get_style(v);
  const int32_t mode = s->box_mode(0);
  const bool inner_padding = mode >= 1, inner_border = mode == 2;
  const size_t n = d.layout_children.length();
  child_cursor cursor(d.layout_children, 0, n, s->direction == 1);
  // Six records for each child (gap, border, padding, content, padding, border) and five for the
  // row: two leading edges, the last gap and two trailing edges. Two children make 17.
  flex_list list(int32_t(std::min<size_t>(6 * n + 5, INT32_MAX)));
  append_flow_edge(list, d.inner_borders[0], INT32_MIN, s->border_width[0], inner_border);
  append_flow_edge(list, d.inner_paddings[0], INT32_MIN, s->padding[0], inner_padding);
  element* previous = nullptr;
  while (element* c = cursor.next()) {
    c->ensure_layout(v);
    if (!flow_takes_part(v, c)) continue;
    const style* cs = c->get_style(v);
    if (int_is_set(cs->position) && cs->position > style::position_static) c->update_layer_root(v);
    if (flow_takes_no_space(v, c)) continue;
    element::edge_bounds b = c->resolve_horizontal_edges(v, {w, w});
    const html::layout_data& cd = *c->layout;
    append_flow_gap(list, gap_between(v, &e, previous, c));
    append_flow_edge(list, cd.borders[0], b.at[2], cs->used_border_width(0), true);
    append_flow_edge(list, cd.paddings[0], b.at[6], cs->used_padding(0), true);
    hflow_content_item(list, v, c, cs, w);
    append_flow_edge(list, cd.paddings[2], b.at[7], cs->used_padding(2), true);
    append_flow_edge(list, cd.borders[2], b.at[3], cs->used_border_width(2), true);
    previous = c;
  }
  append_flow_gap(list, gap_between(v, &e, previous, nullptr));
  append_flow_edge(list, d.inner_paddings[2], INT32_MIN, s->padding[2], inner_padding);
  append_flow_edge(list, d.inner_borders[2], INT32_MIN, s->border_width[2], inner_border);
  d.min_content_width = list.total_min;
  d.max_content_width = std::max(d.max_content_width, d.min_content_width);

  // The inner edges were taken off to form cw but have records of their own in the list, so they
  // are added back: 280 + 20 distributes 300.
  int32_t used = list.distribute(clamp_layout_length(int64_t(cw) + flow_inner_edges(d, 0)), true);
  // The smaller of two measures of free space: with 50 free in the list, w at 300, 260 used and a
  // minimum of 200, it is min(50, 40) = 40. Alignment 2 then starts the row 20 further right,
  // alignment 3 the full 40.
  int64_t leftover = std::min<int64_t>(list.free, int64_t(w) - std::max(used, d.min_content_width));
  int32_t ox = s->overflow_x;
  bool overflows_visibly = !int_is_set(ox) || int_is_inherit(ox) || ox == style::overflow_visible || ox == style::overflow_hidden;
  // A negative leftover pulls the start of a centred or end-aligned row left of the inner edge.
  // That is kept where overflow is unset, inherited, visible or hidden; for other values the row
  // begins at the edge.
  if (leftover < 0 && !overflows_visibly) leftover = 0;
  int64_t x = 0;
  int align = s->get_horizontal_align();
  if (align == 2) x = leftover / 2;
  else if (align == 3) x = leftover;

  d.inner_borders[0] = int16_t(std::clamp(list.result_at(0), 0, int32_t(INT16_MAX)));
  d.inner_paddings[0] = list.result_at(1);
  x += int64_t(d.inner_borders[0]) + d.inner_paddings[0];
  // The second walk must meet the children in the same order as the first, because records are
  // matched to children by index alone.
  cursor.reset();
  // Records 0 and 1 are the row's own border and padding. From here i is the gap record before the
  // current child, and it moves on by six only past a child that has records.
  int32_t i = 2;
  int64_t tallest = 0, tallest_declared = 0, above = 0, below = 0;
  // The children's vertical percentages resolve against the row's reference height, found when
  // the first child that has one is met (the walk up it takes is spared rows without them).
  gool::size base{w, 0};
  bool base_found = false;
  while (element* c = cursor.next()) {
    if (!flow_takes_part(v, c)) continue;
    // A shown popup stands where the view put it.
    if (c->is_popup_root()) continue;
    const style* cs = c->get_style(v);
    html::layout_data& cd = *c->layout;
    if (int_is_set(cs->position) && cs->position >= style::absolute) {
      // An absolute child gets the spot the flow has reached, with its own edges added, and x does
      // not move for it.
      c->set_position({clamp_layout_length(x + cd.borders[0] + cd.margins[0] + cd.paddings[0]),
                       clamp_layout_length(int64_t(cd.borders[1]) + cd.margins[1] + cd.paddings[1])});
      continue;
    }
    if (flow_takes_no_space(v, c)) continue;
    cd.margins[0] = list.result_at(i);
    cd.borders[0] = int16_t(std::clamp(list.result_at(i + 1), 0, int32_t(INT16_MAX)));
    cd.paddings[0] = list.result_at(i + 2);
    x += int64_t(cd.margins[0]) + cd.borders[0] + cd.paddings[0];
    c->set_x(clamp_layout_length(x));
    c->layout_width(v, list.result_at(i + 3));
    x += cd.content_width;
    cd.paddings[2] = list.result_at(i + 4);
    cd.borders[2] = int16_t(std::clamp(list.result_at(i + 5), 0, int32_t(INT16_MAX)));
    x += int64_t(cd.paddings[2]) + cd.borders[2];
    // The record at i + 6 is the next child's gap, or the trailing one, so one gap is stored both
    // as this child's right margin and as the next one's left. Only the left margin is added to x,
    // which counts the gap once. For the first child the gap is record 2, the width 5 and the next
    // gap 8.
    cd.margins[2] = list.result_at(i + 6);
    i += 6;
    if (!base_found && hflow_reads_reference_height(cs)) {
      base.height = e.reference_height(v);
      base_found = true;
    }
    c->resolve_vertical_edges(v, base);
    int64_t edges = int64_t(cd.margins[1]) + cd.margins[3] + flow_outer_edges(cd, 1);
    tallest = std::max(tallest, edges + c->constrained_height(v, base));
    int32_t declared = INT32_MIN;
    c->declared_height(declared, v, base);
    tallest_declared = std::max(tallest_declared, edges + (declared == INT32_MIN ? 0 : declared));
    int align_child = int_is_set(cs->vertical_align) && !int_is_inherit(cs->vertical_align) ? cs->vertical_align
                                                                                          : s->get_vertical_align(1);
    flow_baseline_extent(v, &e, c, align_child, above, below);
  }
  // After the loop i stands at the trailing gap, so the right padding and border follow at i + 1
  // and i + 2.
  d.inner_paddings[2] = list.result_at(i + 1);
  d.inner_borders[2] = int16_t(std::clamp(list.result_at(i + 2), 0, int32_t(INT16_MAX)));

  d.baseline = layout_data::unset;
  if (above > 0) {
    int64_t total = above + below;
    if (total < tallest) {
      // The baseline keeps its proportion within a taller row: 30 above, 10 below and a height of
      // 80 put it at 30 * 80 / 40 = 60. In the other case the row grows to the sum and the
      // baseline sits at 30.
      d.baseline = clamp_layout_length(above * tallest / total);
    } else {
      tallest = std::max(tallest, total);
      d.baseline = clamp_layout_length(above);
    }
  }
  int64_t vertical = flow_inner_edges(d, 1);
  d.min_content_height = clamp_layout_length(vertical + std::max(above + below, tallest));
  d.content_height = d.min_content_height;
  d.max_content_height = std::max(clamp_layout_length(vertical + tallest_declared), d.min_content_height);
  return d.content_height;
}

int block_horizontal::layout_for_height(element& e, view* v, int h) const {
  block_layout_data* rec = hflow_record(e);
  if (!rec) return 0;
  block_layout_data& d = *rec;
  d.content_height = h;
  gool::rect r = e.get_viewport_rect(v);
  const int32_t rh = std::abs(r.height()), rw = std::abs(r.width());
  if (d.layout_children.is_empty()) {
    d.laid_out_height = rh;
    return d.content_width;
  }
  if (d.min_content_height != layout_data::unset && d.max_content_height != layout_data::unset && d.laid_out_height == rh)
    return d.content_width;
  d.laid_out_width = rw;
  d.laid_out_height = rh;
  const int64_t top = int64_t(d.inner_borders[1]) + d.inner_paddings[1];
  const int32_t slot = std::max(0, clamp_layout_length(int64_t(rh) - flow_inner_edges(d, 1)));
  const style* s = e.get_style(v);
  child_cursor cursor(d.layout_children, 0, d.layout_children.length(), false);
  while (element* c = cursor.next()) {
    if (!flow_takes_part(v, c) || c->is_out_of_flow(v)) continue;
    // A popup root is sized by the view, where the view put it.
    if (c->is_popup_root()) {
      if (v) v->layout_positioned_element(c);
      continue;
    }
    const style* cs = c->get_style(v);
    int32_t own = int_is_set(cs->vertical_align) && !int_is_inherit(cs->vertical_align) ? cs->vertical_align : 0;
    fit_vertically(v, c, slot, true, s->get_vertical_align(own), d.baseline);
    // The y read here counts from the top of the slot, so it is taken after the fit and then
    // shifted below the top border and padding.
    c->set_y(clamp_layout_length(top + c->layout->y));
  }
  return d.content_width;
}

}  // namespace html
