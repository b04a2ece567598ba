// What the horizontal flow and the two wraps share: the gap between neighbours (the larger
// positive margin less the most negative one, the container's "border-spacing-x" joining as a
// third margin), the edges a leading or trailing margin passes through, the child cursor, the
// flex-list items of edges and gaps, and the tests of which children take part.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/anonymous_block.h"
#include "html/layout/flex_list.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/layout/layout_pixels.h"
#include "html/style/style.h"

namespace html {

namespace {

// With flow_negative it splits a margin into two magnitudes of which at least one is 0: -8 gives 0
// here and 8 there.
int32_t flow_positive(int32_t x) { return std::max(x, 0); }
int32_t flow_negative(int32_t x) { return std::max(-x, 0); }

// The larger positive part less the larger negative part of two margins.
int32_t flow_collapse(int32_t a, int32_t b) {
  // Margins 10 and 15 give 15, 10 and -4 give 6, -3 and -8 give -8. The difference is taken in 64
  // bits and then clamped to the layout range.
  return clamp_layout_length(int64_t(std::max(flow_positive(a), flow_positive(b))) -
                             std::max(flow_negative(a), flow_negative(b)));
}

// An inherit value is treated like an unset one, so neither closes an edge in flow_edge_open.
bool flow_unset_or_zero(int32_t v) { return !int_is_set(v) || int_is_inherit(v) || v == 0; }

// An edge is open only when nothing on that side separates the element's margin from its content.
// Each test below closes it on its own, and an element without layout data has no open edge.
bool flow_edge_open(view* v, element* e, int side) {
  if (!e->has_layout_data()) return false;
  const style* s = e->get_style(v);
  if (int_is_set(s->overflow_y) && !int_is_inherit(s->overflow_y) && s->overflow_y != style::overflow_visible) return false;
  if (e->get_float_side(v) != 0) return false;
  int32_t display = layout_display(v, e);
  if (display != style::display_block && display != style::display_list_item) return false;
  const length& bw = s->border_width[side];
  // The border is absent when its style is unset or 0, or when its width resolves to 0 pixels.
  // With a style set, an undefined or keyword width counts as a border without being measured.
  bool border_absent = flow_unset_or_zero(s->border_style[side]) || (!bw.is_undefined() && bw.unit() != length::keyword &&
                                                                      layout_pixels(v, e, bw, {}, true) == 0);
  if (!border_absent) return false;
  const layout_data& d = *e->layout;
  if (d.paddings[side] != 0 || d.inner_paddings[side] != 0) return false;
  if (s->margin[side].unit() == length::flex) return false;
  if (!flow_unset_or_zero(s->position) || !flow_unset_or_zero(s->clear)) return false;
  return !int_is_set(s->flow);
}

// Pixels come from the margin already resolved into the layout data, the weight from the style, so
// the child's horizontal edges must be resolved before its gaps are asked for.
block_horizontal::gap flow_margin(view* v, element* c, int side) {
  block_horizontal::gap g;
  if (!c->has_layout_data()) return g;
  g.pixels = c->layout->margins[side];
  g.weight = flow_flex_weight(c->get_style(v)->margin[side]);
  return g;
}

}  // namespace

// A negative flex value counts as 0, and every other unit has no weight, so a length without flex
// becomes a fixed item.
int32_t flow_flex_weight(const length& l) { return l.unit() == length::flex ? std::max(0, l.stored()) : 0; }

block_horizontal::gap block_horizontal::leading_margin(view* v, element* child) { return flow_margin(v, child, style::side_left); }

block_horizontal::gap block_horizontal::trailing_margin(view* v, element* child) { return flow_margin(v, child, style::side_right); }

bool block_horizontal::left_edge_open(view* v, element* e) { return flow_edge_open(v, e, style::side_left); }

bool block_horizontal::right_edge_open(view* v, element* e) { return flow_edge_open(v, e, style::side_right); }

// A null previous asks for the gap at the container's left edge, a null next for the one at its
// right edge. The weights of the two margins are not added: the larger one stands for both.
block_horizontal::gap block_horizontal::gap_between(view* v, element* container, element* previous, element* next) {
  gap r;
  if (!previous && !next) return r;
  gap before = previous ? trailing_margin(v, previous) : gap{0, INT32_MIN, 0};
  gap after = next ? leading_margin(v, next) : gap{0, INT32_MIN, 0};
  r.weight = std::max(before.weight, after.weight);
  r.pixels = flow_collapse(before.value(), after.value());
  // Only a fixed positive margin can leave through the container's edge, and both the container's
  // and the child's edge must be open. The empty gap returned then keeps that space out of the
  // container's content; a flexible or negative margin stays inside.
  if (r.weight == 0 && r.pixels > 0) {
    if (!previous && left_edge_open(v, container) && left_edge_open(v, next)) return gap{};
    if (!next && right_edge_open(v, container) && right_edge_open(v, previous)) return gap{};
  }
  const length& spacing = container->get_style(v)->border_spacing_x;
  // Spacing joins between two neighbours only, never at the container's edges. It collapses with
  // the result of their margins: spacing 8 against 5 gives 8, against -3 gives 5. A flexible
  // spacing adds no pixels, just its weight.
  if (previous && next && !spacing.is_undefined()) {
    int32_t w = container->has_layout_data() ? container->layout->content_width : 0;
    int32_t s = spacing.unit() == length::flex ? 0 : layout_pixels(v, container, spacing, {w, w}, true);
    r.pixels = flow_collapse(s, r.pixels);
    r.weight = std::max(r.weight, flow_flex_weight(spacing));
  }
  return r;
}

// Copies the children of [first, end) up front, so the walk does not follow later changes to the
// list. The first inline_count sit in the cursor itself, and only a longer range reserves room in
// more_.
block_horizontal::child_cursor::child_cursor(const element_list& children, size_t first, size_t end, bool backwards)
    : backwards_(backwards) {
  // End is cut to the list before first is cut to end, so the unsigned count cannot wrap: with 5
  // children, 7 and 9 both become 5 and the cursor is empty.
  end = std::min(end, children.length());
  first = std::min(first, end);
  count_ = end - first;
  if (count_ > inline_count) more_.reserve(count_ - inline_count);
  for (size_t i = 0; i < count_; ++i) {
    if (i < inline_count) inline_[i] = children[first + i];
    else more_.push(children[first + i]);
  }
}

element* block_horizontal::child_cursor::next() {
  if (at_ >= count_) return nullptr;
  // Only the index is mirrored, the storage keeps list order: three children walked backwards come
  // from places 2, 1, 0.
  size_t i = backwards_ ? count_ - 1 - at_ : at_;
  ++at_;
  return i < inline_count ? inline_[i].ptr() : more_[i - inline_count].ptr();
}

// A bound of 0 means no maximum. Handed on as it is, flex_list would raise it to the minimum and
// the item could never grow. With counts false the edge is a fixed item whatever its length says.
void append_flow_edge(flex_list& list, int32_t pixels, int32_t bound, const length& l, bool counts) {
  list.append(pixels, bound == INT32_MIN || bound == 0 ? flex_list::no_limit : bound, counts ? flow_flex_weight(l) : 0);
}

void append_flow_gap(flex_list& list, const block_horizontal::gap& g) {
  list.append(g.value(), g.bound == INT32_MIN || g.bound == 0 ? flex_list::no_limit : g.bound, g.is_set() ? g.weight : 0);
}

// Axis 0 sums left and right, axis 1 top and bottom, as the opposite side lies two places further
// on. Margins are not included.
int32_t flow_inner_edges(const layout_data& d, int axis) {
  return clamp_layout_length(int64_t(d.inner_borders[axis]) + d.inner_borders[axis + 2] + d.inner_paddings[axis] +
                             d.inner_paddings[axis + 2]);
}

int32_t flow_outer_edges(const layout_data& d, int axis) {
  return clamp_layout_length(int64_t(d.borders[axis]) + d.borders[axis + 2] + d.paddings[axis] + d.paddings[axis + 2]);
}

// Clear 1 or 3 breaks before the child itself, 2 or 3 after the element that carries it. The
// sibling before is read from the document, whether or not it takes part in the flow.
bool flow_breaks_before(view* v, element* c) {
  int32_t own = c->get_style(v)->clear;
  if (own == 1 || own == 3) return true;
  element* before = c->get_previous_element_sibling();
  if (!before) return false;
  int32_t previous = before->get_style(v)->clear;
  return previous == 2 || previous == 3;
}

// An anonymous block is judged by its visibility alone, any other element by its display alone; a
// collapsed child still passes here but not in flow_takes_part.
bool flow_displayed(view* v, element* c) {
  if (!c->has_layout_data()) return false;
  const style* s = c->get_style(v);
  if (is_anonymous_block(c)) return s->visibility != style::visibility_none;
  return !s->is_display_none() && !int_is_inherit(s->display);
}

bool flow_takes_part(view* v, element* c) {
  if (!c->has_layout_data()) return false;
  const style* s = c->get_style(v);
  if (!is_anonymous_block(c) && (s->is_display_none() || int_is_inherit(s->display))) return false;
  return s->visibility != style::collapse && s->visibility != style::visibility_none;
}

bool flow_takes_no_space(view* v, element* c) { return c->is_out_of_flow(v) || c->is_popup_root(); }

// Edges of both axes are resolved first, then the width is laid out, and only then is the height
// asked for. The container must have layout data, which is read unchecked.
void flow_lay_out_alone(view* v, element& container, element* c) {
  if (!c->has_layout_data()) return;
  const layout_data& d = *container.layout;
  gool::size ref{d.content_width, d.content_height};
  c->resolve_horizontal_edges(v, ref);
  c->resolve_vertical_edges(v, ref);
  c->layout_width(v, c->used_width(v, ref.width));
  c->layout_height(v, c->used_height(v, ref));
}

// Keeps the content width the child already holds, so the caller must have set it and resolved the
// horizontal edges before; only the vertical edges and the height are worked out here.
void flow_lay_out_sized(view* v, element& container, element* c) {
  if (!c->has_layout_data()) return;
  const layout_data& d = *container.layout;
  gool::size ref{d.content_width, d.content_height};
  c->resolve_vertical_edges(v, ref);
  c->layout_width(v, c->layout->content_width);
  c->layout_height(v, c->used_height(v, ref));
}

// Widens the running extents by one child, so the caller starts them once and passes every child
// through. Alignments outside 4 to 6 leave them alone. Ascent 12, descent 4 and shift 3 need 9
// above and 7 below; alignment 6 ignores the shift.
void flow_baseline_extent(view* v, element* container, element* c, int align, int64_t& above, int64_t& below) {
  if (align < 4 || align > 6) return;
  int32_t ascent = 0, descent = 0, total = 0;
  c->get_content_extent(v, ascent, descent, total);
  int32_t shift = align == 6 ? 0 : c->get_vertical_align_offset(v, container);
  above = std::max<int64_t>(above, int64_t(ascent) - shift);
  below = std::max<int64_t>(below, int64_t(descent) + shift);
}

}  // namespace html
