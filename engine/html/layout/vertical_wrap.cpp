// Vertical wrap: children fill a column top to bottom until the next one would pass the column
// height (or "clear" asks for a new column), then start a column beside it; without a height
// limit they are dealt out evenly over as many columns as the widest declared width allows.
// Each column is a vertical flow of its own: its children share the height through a flex list
// with collapsed vertical gaps between them. Right to left, columns advance leftwards.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/anonymous_block.h"
#include "html/layout/fit_box.h"
#include "html/layout/flex_list.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/kinds/block_vertical_wrap.h"
#include "html/layout/layout_length.h"
#include "html/layout/layout_pixels.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

using columns_data = block_vertical_wrap::layout_data;

// Null when the element has no layout data or its record is of another type; each caller then
// returns without laying anything out.
columns_data* vwrap_record(element& e) {
  if (!e.has_layout_data() || !e.layout->is_of_type(columns_data::columns_type_id())) return nullptr;
  return static_cast<columns_data*>(e.layout.ptr());
}

void vwrap_gap(flex_list& list, const element::collapsed_gap& g) {
  block_horizontal::gap gap{g.value, g.bound, g.weight};
  append_flow_gap(list, gap);
}

// The column height a container without a laid-out height reads from its declared one.
int64_t vwrap_declared_limit(view* v, element& e) {
  // The percentage base is the parent's reference height, or the view's client height for an
  // element without a parent, and 0 without a view.
  element* p = e.parent();
  int32_t base = p ? p->reference_height(v) : (v ? v->get_client_size().height : 0);
  int32_t declared = INT32_MIN;
  e.declared_height(declared, v, {0, base});
  // An undeclared height gives a limit of 1, so a child with any real height cannot join a column
  // that already has one.
  return declared == INT32_MIN ? 1 : declared;
}

}  // namespace

// Lays out the children from first up to but not including end as one column, and returns the y of
// its bottom. The first walk settles widths and fills the list, the second reads the results back,
// so both must skip the same children.
int32_t block_vertical_wrap::layout_column(view* v, element& e, int32_t first, int32_t end, gool::point origin,
                                           int32_t column_width) {
  columns_data* rec = vwrap_record(e);
  if (!rec) return 0;
  columns_data& d = *rec;
  end = std::clamp(end, 0, int32_t(std::min<size_t>(d.layout_children.length(), INT32_MAX)));
  first = std::clamp(first, 0, end);
  if (first == end) return 0;
  gool::rect rect = e.get_viewport_rect(v);
  const gool::size area{std::abs(rect.width()), std::abs(rect.height())};
  // Lengths of the children resolve against the record's content size, while the height shared out
  // by the list comes from the viewport rectangle in area.
  const gool::size base{d.content_width, d.content_height};
  block_horizontal::child_cursor cursor(d.layout_children, size_t(first), size_t(end), false);
  // Six entries per child and one closing gap. The container's own edges are not in this list; the
  // origin already accounts for them.
  flex_list list(6 * (end - first) + 1);
  element* previous = nullptr;
  while (element* c = cursor.next()) {
    if (!flow_takes_part(v, c) || flow_takes_no_space(v, c)) continue;
    const style* cs = c->get_style(v);
    // The width has to be settled before any height is asked for: used_height lays unmeasured
    // content out at the record's content width.
    c->layout_width(v, c->in_flow_width(v, {column_width, area.height}, INT32_MIN));
    const html::layout_data& cd = *c->layout;
    vwrap_gap(list, element::collapsed_margin(v, &e, previous, c));
    append_flow_edge(list, cd.borders[1], INT32_MIN, cs->used_border_width(1), true);
    append_flow_edge(list, cd.paddings[1], INT32_MIN, cs->used_padding(1), true);
    bool flexible = cs->height.unit() == length::flex;
    // used_height can start a flexible child at 0 when its overflow is closed, so such a child
    // starts from its constrained height, the same figure layout_columns uses to decide whether it
    // fits.
    int32_t min = flexible ? c->constrained_height(v, base) : c->used_height(v, base);
    int32_t bound = INT32_MIN;
    c->declared_height(bound, v, base);
    list.append(min, bound == INT32_MIN || bound == 0 ? flex_list::no_limit : bound, flow_flex_weight(cs->height));
    append_flow_edge(list, cd.paddings[3], INT32_MIN, cs->used_padding(3), true);
    append_flow_edge(list, cd.borders[3], INT32_MIN, cs->used_border_width(3), true);
    previous = c;
  }
  int64_t y = origin.y;
  // A range without any child that takes space ends where it began, and no child is positioned.
  if (!previous) return clamp_layout_length(y);
  vwrap_gap(list, element::collapsed_margin(v, &e, previous, nullptr));
  int32_t used = list.distribute(area.height, true);
  int64_t leftover = std::min<int64_t>(list.free, int64_t(area.height) - std::max(used, layout_length_or_zero(d.min_content_height)));
  // Unlike in the vertical flow, the remainder is never negative here, so a column taller than the
  // area starts at its top whatever the alignment.
  leftover = std::max<int64_t>(leftover, 0);
  const style* s = e.get_style(v);
  if (s->display != style::display_inline && s->display != style::display_inline_block) {
    int a = s->get_vertical_align(1);
    if (a == 2) y += leftover / 2;
    else if (a == 3) y += leftover;
  }
  cursor.reset();
  int32_t k = 0;
  while (element* c = cursor.next()) {
    if (!flow_takes_part(v, c)) continue;
    html::layout_data& cd = *c->layout;
    // Such a child has no entries in the list: it is put at the current y with its own edges
    // added, and neither y nor k moves on.
    if (flow_takes_no_space(v, c)) {
      c->set_position({cd.borders[0] + cd.margins[0] + cd.paddings[0],
                       clamp_layout_length(y + cd.borders[1] + cd.margins[1] + cd.paddings[1])});
      continue;
    }
    // k is the child's gap, followed by top border, top padding, height, bottom padding and bottom
    // border; k + 6 is the next gap.
    cd.margins[1] = list.result_at(k);
    cd.borders[1] = int16_t(std::clamp(list.result_at(k + 1), 0, int32_t(INT16_MAX)));
    cd.paddings[1] = list.result_at(k + 2);
    y += int64_t(cd.margins[1]) + cd.borders[1] + cd.paddings[1];
    c->set_position({clamp_layout_length(int64_t(origin.x) + cd.borders[0] + cd.margins[0] + cd.paddings[0]),
                     clamp_layout_length(y)});
    // The height pass comes before content_height is read, since the child's resulting height
    // moves y, not the share from the list.
    c->layout_height(v, list.result_at(k + 3));
    y += cd.content_height;
    cd.paddings[3] = list.result_at(k + 4);
    cd.borders[3] = int16_t(std::clamp(list.result_at(k + 5), 0, int32_t(INT16_MAX)));
    y += int64_t(cd.paddings[3]) + cd.borders[3];
    k += 6;
    // Stored as the bottom margin without moving y: the next child adds the same entry as its top
    // margin, and after the last child the return adds it.
    cd.margins[3] = list.result_at(k);
  }
  return clamp_layout_length(y + list.result_at(k));
}

// Walks the children once, gathering them into a column until one must start a new one, and calls
// layout_column for each finished range. Along the way it records the ranges in d.columns and the
// content sizes the container reports.
int32_t block_vertical_wrap::layout_columns(view* v, element& e, bool measuring) {
  columns_data* rec = vwrap_record(e);
  if (!rec) return 0;
  columns_data& d = *rec;
  d.columns.clear();
  const int32_t count = int32_t(std::min<size_t>(d.layout_children.length(), INT32_MAX));
  if (count == 0) return 0;
  const style* s = e.get_style(v);
  // A flexible spacing has no pixels to resolve here and counts as 0, like a missing one.
  const int64_t column_gap = s->border_spacing_x.is_undefined() || s->border_spacing_x.unit() == length::flex
                                 ? 0
                                 : layout_pixels(v, &e, s->border_spacing_x, {}, true);
  const gool::rect rect = e.get_viewport_rect(v);
  const int32_t width = std::abs(rect.width()), height = std::abs(rect.height());

  const bool scrolls = s->scrolls_on(0);
  // Only a limited container breaks columns by height. Without a limit the bound is
  // layout_length_max and the number of children per column decides.
  const bool limited = scrolls || (!s->height.is_undefined() && !s->height.is_keyword(length::kw_auto));
  int64_t limit = layout_length_max, per_column = count, column_count = 1;
  if (limited) {
    limit = height != 0 ? height : vwrap_declared_limit(v, e);
  } else {
    // Stays 1 while measuring, so a width of 300 allows 300 columns and 7 children get one column
    // each.
    int64_t widest = 1;
    if (!measuring) {
      for (const element_handle& c : d.layout_children) {
        int32_t declared = INT32_MIN;
        c->declared_width(declared, v, width);
        widest = std::max<int64_t>(widest, declared == INT32_MIN ? 1 : declared);
      }
    }
    // With a width of 300 and a widest declared width of 120 there are 2 columns, and 7 children
    // give (7 + 1) / 2 = 4 in the first and 3 in the second. A container narrower than its widest
    // child still gets one column.
    column_count = std::max<int64_t>(width / widest, 1);
    per_column = (count + column_count - 1) / column_count;
  }

  const bool rtl = s->direction == 1;
  // x is the edge the next column starts from: the left inner edge moving right, or the right
  // inner edge moving left.
  int64_t x = rtl ? int64_t(rect.right) - d.inner_borders[2] - d.inner_paddings[2]
                  : int64_t(rect.left) + d.inner_borders[0] + d.inner_paddings[0];
  const int64_t top = int64_t(d.inner_borders[1]) + d.inner_paddings[1];
  int32_t first = 0;
  // running starts at the inner top edges, so these count against the limit too.
  int64_t column_width = 0, running = top, gap_before = 0, tallest = 0, sum = 0, bottom = 0;
  element* previous = nullptr;
  // Ends the current column before index end and lays it out; the stored range names its last
  // child, hence end - 1. It relies on first, column_width, x and gap_before as the loop left
  // them, so it must run before they are reset.
  auto close_column = [&](int32_t end) {
    d.columns.push(column{first, end - 1});
    const int32_t cw = clamp_layout_length(column_width);
    if (!rtl) {
      gool::point origin{clamp_layout_length(x + gap_before), clamp_layout_length(top)};
      bottom = std::max<int64_t>(bottom, layout_column(v, e, first, end, origin, cw));
      x = int64_t(origin.x) + cw;
    } else {
      // The origin is a left edge, so the width comes off first. With a right edge of 300, columns
      // of 100 and a gap of 10, the origins are 200 and 90; the loop takes off the gap, and
      // gap_before is not used in this direction.
      x -= cw;
      gool::point origin{clamp_layout_length(x), clamp_layout_length(top)};
      bottom = std::max<int64_t>(bottom, layout_column(v, e, first, end, origin, cw));
    }
  };
  for (int32_t i = 0; i < count; ++i) {
    element_handle hold = d.layout_children[size_t(i)];
    element* c = hold.ptr();
    c->ensure_layout(v);
    if (!flow_displayed(v, c)) continue;
    const style* cs = c->get_style(v);
    if (int_is_set(cs->position) && cs->position > style::position_static) c->update_layer_root(v);
    // These children are laid out on their own and affect neither the column's width nor its
    // height, and previous stays as it was, so gaps collapse across them.
    if (flow_takes_no_space(v, c) || cs->visibility == style::collapse) {
      flow_lay_out_alone(v, e, c);
      continue;
    }
    c->resolve_horizontal_edges(v, {});
    c->resolve_vertical_edges(v, {});
    html::layout_data& cd = *c->layout;
    // The width the column would have with this child in it. It becomes column_width only if the
    // child joins, so a child that moves on does not widen the column it leaves.
    int64_t candidate = std::max<int64_t>(column_width, int64_t(c->get_width_value(v)) + cd.margins[0] + cd.margins[2] +
                                                            flow_outer_edges(cd, 0));
    element::collapsed_gap gap = element::collapsed_margin(v, &e, previous, c);
    int64_t tried = running + (gap.value == INT32_MIN ? 0 : gap.value);
    fit_horizontally(v, c, clamp_layout_length(candidate), true, cs->get_horizontal_align());
    // A child without a declared width is as wide as its content lets it be: the column takes
    // that width too, not the 0 its width value reads.
    candidate = std::max<int64_t>(candidate, int64_t(cd.content_width) + cd.margins[0] + cd.margins[2] + flow_outer_edges(cd, 0));
    int64_t own = c->constrained_height(v, {});
    int64_t h = own + flow_outer_edges(cd, 1);
    // Values 1 and 3 start a new column before the child, 2 and 3 on the previous child start one
    // after it.
    bool forced = cs->clear == 1 || cs->clear == 3;
    if (previous) {
      int32_t before = previous->get_style(v)->clear;
      forced = forced || before == 2 || before == 3;
    }
    if (!forced && !limited && column_count >= 2 && i != 0 && i % per_column == 0) forced = true;
    // The first child of a column joins even when it is too tall or a break is forced, so no
    // column is closed empty and the loop moves on. For others the bottom margin counts: with a
    // limit of 100, 60 + 35 fits but a margin of 10 makes 105 and does not.
    bool joins = !previous || (!forced && tried + h + cd.margins[3] <= limit);
    if (!joins) {
      close_column(i);
      if (rtl) x -= column_gap;
      // The new column starts at this child, and stepping i back makes the loop visit it again.
      // With previous null it then joins, with its gap and width worked out afresh for the new
      // column.
      first = i--;
      running = top;
      gap_before = column_gap;
      column_width = 0;
      previous = nullptr;
      continue;
    }
    column_width = candidate;
    // The bottom margin is left out, because the gap before the next child covers it.
    running = tried + h;
    tallest = std::max(tallest, int64_t(cd.margins[1]) + cd.margins[3] + flow_outer_edges(cd, 1) + own);
    sum += h;
    previous = c;
  }
  // Closes the last column, which no following child did. If no child took space there is none to
  // close.
  if (previous) close_column(count);
  const int64_t inner = flow_inner_edges(d, 1);
  // When scrolling, the minimum height needs room for the tallest single child, the maximum for
  // the children's heights added up, gaps excluded.
  if (scrolls) {
    int64_t reach = rtl ? int64_t(rect.right) - x : x;
    d.min_content_width = d.max_content_width = clamp_layout_length(reach + d.inner_borders[2] + d.inner_paddings[2]);
    d.min_content_height = clamp_layout_length(inner + tallest);
    d.max_content_height = clamp_layout_length(inner + sum);
    return clamp_layout_length(limit);
  }
  // The column bottoms already hold the inner top edges.
  d.min_content_height = d.max_content_height = clamp_layout_length(bottom + d.inner_borders[3] + d.inner_paddings[3]);
  // The bottom inner edges are part of the recorded content heights but not of this result.
  return clamp_layout_length(bottom);
}

namespace {

// The columns laid out for the viewport's size unless they already are, measured as asked; a
// dropped measurement (intrinsic widths unset) lays them out again.
int32_t vwrap_columns(view* v, element& e, columns_data& d, bool measuring, bool force) {
  gool::rect r = e.get_viewport_rect(v);
  const int32_t w = std::abs(r.width()), h = std::abs(r.height());
  d.laid_out_width = w;
  d.laid_out_height = h;
  // The measuring flag belongs to the key because the same size can give other columns: without a
  // height limit, measuring ignores the declared widths. The height of the last run is returned
  // from the record.
  if (!force && d.min_content_width != layout_data::unset && d.key_width == w && d.key_height == h &&
      d.key_measuring == measuring)
    return d.columns_height;
  d.key_width = w;
  d.key_height = h;
  d.key_measuring = measuring;
  d.columns_height = block_vertical_wrap::layout_columns(v, e, measuring);
  return d.columns_height;
}

}  // namespace

// Both passes lay the columns out again unless they stand at this size already, so that wraps
// nested in wraps are not laid out again for every pass of every ancestor.
int block_vertical_wrap::layout_for_width(element& e, view* v, int w) const {
  columns_data* rec = vwrap_record(e);
  if (!rec) return 0;
  // Set before the columns are laid out, because layout_column resolves the children's lengths
  // against it.
  rec->content_width = w;
  int32_t height = vwrap_columns(v, e, *rec, false, false);
  rec->scroll.x = rec->scroll.requested_x = 0;
  return height;
}

int block_vertical_wrap::layout_for_height(element& e, view* v, int h) const {
  columns_data* rec = vwrap_record(e);
  if (!rec) return 0;
  rec->content_height = h;
  vwrap_columns(v, e, *rec, false, false);
  // The height pass answers with a width: the recorded minimum content width, with an unmeasured
  // one read as 0.
  return layout_length_or_zero(rec->min_content_width);
}

void block_vertical_wrap::measure_intrinsic_widths(element& e, view* v) const {
  columns_data* rec = vwrap_record(e);
  if (!rec) return;
  block::measure_intrinsic_widths(e, v);
  // Forced, so that columns kept from an earlier pass are not reused. For a scrolling container
  // this run replaces the widths from the block measurement with the reach of the columns;
  // otherwise those widths stay. The next layout pass asks without measuring, misses the key and
  // lays the columns out again.
  vwrap_columns(v, e, *rec, true, true);
}

}  // namespace html
