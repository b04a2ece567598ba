// Stack layout: each child on its own in the stack's content box. A child placed by its "x" ("y")
// attribute sits there at its "width" ("height") or its used size; any other child shares the
// content box with its edges as a lone box does. The stack is as tall as its tallest child.
#include <algorithm>

#include "html/css/length.h"
#include "html/dom/element_lengths.h"
#include "html/layout/fit_box.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/kinds/block_stack.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"

namespace html {

namespace {

// The child attribute as a length; undefined when missing or unreadable.
length stack_attribute(element* c, const char* name) {
  length l;
  tool::ustring text;
  if (c->attributes.try_get(attribute_id_of_cstr(name), text)) l.parse(text.to_slice(), length::mode_pixels);
  return l;
}

// Positions that leave the child to the shared distribution.
bool stack_flows(const length& l) {
  // An x of 20px places the child itself, while 50% or a flex value leaves it to fit_horizontally.
  int32_t u = l.unit();
  return l.is_undefined() || u == length::percent || u == length::flex || u == length::width_percent ||
         u == length::height_percent;
}

bool stack_takes_part(view* v, element* c) {
  const style* s = c->get_style(v);
  // Only collapse removes a child here; any other visibility value keeps its room in the stack.
  return !s->is_display_none() && s->visibility != style::collapse;
}

bool stack_contributes(view* v, element* c) {
  const style* s = c->get_style(v);
  // Besides answering, this updates the layer root of positioned children, so it must be called
  // for absolute ones too, although they add nothing to the stack's size.
  if (int_is_set(s->position) && s->position >= style::relative) c->update_layer_root(v);
  return !int_is_set(s->position) || s->position < style::absolute;
}

int64_t stack_declared_or(int32_t declared, int32_t fallback) {
  // INT32_MIN marks an undeclared size: a declared 200 is returned as it is, otherwise the content
  // maximum is used.
  return declared == INT32_MIN ? layout_length_or_zero(fallback) : declared;
}

}  // namespace

void block_stack::measure_intrinsic_widths(element& e, view* v) const {
  block_layout_data* rec = data_of(e);
  if (!rec) return;
  block_layout_data& d = *rec;
  int64_t lo = 0, hi = 0;
  for (const element_handle& h : d.layout_children) {
    element* c = h.ptr();
    c->ensure_layout(v);
    if (!c->has_layout_data() || !stack_takes_part(v, c) || !stack_contributes(v, c)) continue;
    int64_t edges = c->get_horizontal_edges(v);
    int32_t declared = INT32_MIN;
    c->declared_width(declared, v, 0);
    // Children overlap, so the widest one counts and not their sum: 60 and 90 give 90, and 20 of
    // the stack's own edges make that 110. The sums are 64-bit and clamped only at the end.
    lo = std::max(lo, edges + c->resolve_width(v, false));
    hi = std::max(hi, edges + stack_declared_or(declared, c->get_max_content_width(v)));
  }
  const int64_t inner = flow_inner_edges(d, 0);
  d.min_content_width = clamp_layout_length(lo + inner);
  // A declared width can be smaller than the width the child resolves to, so the maximum is raised
  // to the minimum where needed.
  d.max_content_width = std::max(d.min_content_width, clamp_layout_length(hi + inner));
}

int block_stack::layout_for_width(element& e, view* v, int w) const {
  block_layout_data* rec = data_of(e);
  if (!rec) return 0;
  block_layout_data& d = *rec;
  d.content_width = w;
  gool::rect r = e.get_viewport_rect(v);
  int32_t vw = std::abs(r.width()), vh = std::abs(r.height());
  if (d.reuse_width_pass(w, vw)) return layout_length_or_zero(d.min_content_height);
  e.measure_intrinsic_widths(v);
  // When the stack scrolls horizontally, lengths resolve against at least its minimum content
  // width, which is why the intrinsic widths are measured just before.
  if (e.get_style(v)->scrolls_on(0)) vw = std::max(vw, d.min_content_width);
  const style* s = e.get_style(v);
  const int64_t left = int64_t(d.inner_borders[0]) + d.inner_paddings[0];
  const int align = s->get_horizontal_align();
  int64_t tallest = 0, tallest_max = 0;
  for (const element_handle& h : d.layout_children) {
    element* c = h.ptr();
    if (!c->has_layout_data() || !stack_takes_part(v, c) || !stack_contributes(v, c)) continue;
    length x = stack_attribute(c, "x");
    if (stack_flows(x)) {
      fit_horizontally(v, c, w, true, align);
      // fit_horizontally leaves x relative to the content box; this shifts it past the stack's own
      // left border and padding.
      c->set_x(clamp_layout_length(left + c->layout->x));
    } else {
      c->measure_intrinsic_widths(v);
      // The edges must be resolved before cd is read below, since they are part of the child's
      // position.
      c->resolve_horizontal_edges(v, {vw, vh});
      const html::layout_data& cd = *c->layout;
      int64_t at = left + element_pixels(v, &e, x, {vw, vh}, true);
      // The attribute places the child's outer edge, while set_x takes its content edge: left 10,
      // x 20, margin 5, border 1 and padding 4 give 40.
      c->set_x(clamp_layout_length(at + cd.margins[0] + cd.borders[0] + cd.paddings[0]));
      length width = stack_attribute(c, "width");
      int32_t px = width.is_undefined() ? INT32_MIN : element_pixels(v, &e, width, {vw, vh}, true);
      c->layout_width(v, px == INT32_MIN ? c->used_width(v, w) : px);
    }
    const gool::size base{w, vh};
    c->resolve_vertical_edges(v, base);
    int64_t edges = c->get_vertical_edges(v);
    int32_t declared = INT32_MIN;
    c->declared_height(declared, v, base);
    // Heights are taken only after the child has been given its width, because wrapped content
    // changes height with width.
    tallest = std::max(tallest, edges + c->constrained_height(v, base));
    tallest_max = std::max(tallest_max, edges + stack_declared_or(declared, c->get_max_content_height(v)));
  }
  const int64_t inner = flow_inner_edges(d, 1);
  d.min_content_height = clamp_layout_length(tallest + inner);
  d.max_content_height = std::max(d.min_content_height, clamp_layout_length(tallest_max + inner));
  return d.min_content_height;
}

int block_stack::layout_for_height(element& e, view* v, int h) const {
  block_stack::layout_data* rec = data_of(e);
  if (!rec) return 0;
  block_stack::layout_data& d = *rec;
  // Each layout sorts afresh: the children's styles may have changed since.
  d.ordered = false;
  // Sorting comes before the early returns below, so the order is refreshed even when no child is
  // laid out again.
  d.order_children(v);
  d.content_height = h;
  gool::rect r = e.get_viewport_rect(v);
  const int32_t vw = std::abs(r.width()), vh = std::abs(r.height());
  if (d.layout_children.is_empty()) {
    d.laid_out_height = vh;
    return d.content_width;
  }
  if (d.min_content_height != layout_data::unset && d.max_content_height != layout_data::unset && d.laid_out_height == vh &&
      vh != 0)
    return d.content_width;
  d.laid_out_height = vh;
  const style* s = e.get_style(v);
  const int64_t top = int64_t(d.inner_borders[1]) + d.inner_paddings[1];
  // Without an alignment of its own a child fills the height.
  const int align = s->get_vertical_align(0);
  for (const element_handle& hc : d.layout_children) {
    element* c = hc.ptr();
    // Out-of-flow children are skipped, as in the width pass, and get no position from the stack.
    if (!c->has_layout_data() || !stack_takes_part(v, c) || c->is_out_of_flow(v)) continue;
    length y = stack_attribute(c, "y");
    if (stack_flows(y)) {
      fit_vertically(v, c, h, true, align, INT32_MIN);
      c->set_y(clamp_layout_length(top + c->layout->y));
    } else {
      const html::layout_data& cd = *c->layout;
      int64_t at = top + element_pixels(v, &e, y, {vw, vh}, false);
      // The top edges read here were resolved by layout_for_width, so that pass has to run first.
      // As with x, the attribute places the outer edge and set_y takes the content edge.
      c->set_y(clamp_layout_length(at + cd.margins[1] + cd.borders[1] + cd.paddings[1]));
      length height = stack_attribute(c, "height");
      int32_t px = height.is_undefined() ? INT32_MIN : element_pixels(v, &e, height, {vw, vh}, false);
      // An explicit height attribute wins; without one the child gets its used height within the
      // stack's content width and h.
      c->layout_height(v, px == INT32_MIN ? c->used_height(v, {d.content_width, h}) : px);
    }
  }
  return d.content_width;
}

}  // namespace html
