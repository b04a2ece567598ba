// Baselines of boxes: where a box's baseline lies in its margin box, for the flows that align
// children on a common baseline and for the boxes that take their baseline from a child. A
// paragraph's baseline is its first line's; a flow keeps the baseline it found; a block without
// lines takes its first paragraph's; a box without any sits on its bottom margin edge.
#include <algorithm>
#include <cmath>

#include "html/dom/element.h"
#include "html/layout/box_sizing.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/layout/text_flow.h"
#include "html/style/style.h"

namespace html {

namespace {

const block_layout_data* baseline_block_data(const element& e) {
  if (!e.has_layout_data() || !e.layout->is_of_type(block_layout_data::block_type_id())) return nullptr;
  return static_cast<const block_layout_data*>(e.layout.ptr());
}

// The box's height inside its outer edges; during a flow's width pass, before the child's height
// pass ran, the height its content measured.
int64_t baseline_box_height(const layout_data& d) {
  return d.content_height > 0 ? d.content_height : layout_length_or_zero(d.min_content_height);
}

// The first line's baseline below the top of the box inside the outer edges; false without lines.
bool baseline_of_first_line(const layout_data& d, int64_t& out) {
  if (!d.is_of_type(tflow::text_flow::text_flow_type_id())) return false;
  const auto& f = static_cast<const tflow::text_flow&>(d);
  if (f.lines.is_empty()) return false;
  out = int64_t(f.lines[0].top) - f.content_offset_y + f.lines[0].baseline;
  return true;
}

// A child whose baseline a box may take: in flow (static or relative) and not floated.
bool baseline_candidate(view* v, element* c) {
  int32_t position = c->get_style(v)->position;
  return (!int_is_set(position) || position <= style::relative) && c->get_float_side(v) == 0;
}

// The container's baseline from its child's: the child's below its own outer edges, moved by the
// child's place in the container.
float baseline_through_child(element& e, view* v, element* c) {
  element::extents own = edges_around_content(e), child = edges_around_content(*c);
  return float(own.top) + c->get_baseline(v) - float(child.top) + float(c->get_offset_position(v).y);
}

// The first text block in flow among the block's layout children, whose first line a box
// without lines of its own takes as its baseline (a button's caption, an inline block holding a
// paragraph); null when there is none.
element* baseline_text_child(view* v, const block_layout_data& d) {
  for (const element_handle& c : d.layout_children)
    if (c && c->is_text_block() && baseline_candidate(v, c.ptr())) return c.ptr();
  return nullptr;
}

// The extents about a baseline `ascent` below the top margin edge of a box `height` high inside
// its outer edges.
void baseline_extents(const element::extents& outer, int64_t height, int64_t ascent, int32_t& top, int32_t& size,
                      int32_t& total) {
  int64_t whole = int64_t(outer.top) + height + outer.bottom;
  total = clamp_layout_length(whole);
  top = clamp_layout_length(ascent);
  size = clamp_layout_length(whole - ascent);
}

// The bottom of the content box from the top margin edge: the baseline of a box that scrolls.
float baseline_at_content_bottom(element& e) {
  return float(int64_t(edges_around_content(e).top) + e.layout->content_height);
}

}  // namespace

void element::get_content_extent(view* v, int32_t& top, int32_t& size, int32_t& total) {
  klass().get_content_extent(*this, v, top, size, total);
}

float element::get_baseline(view* v) { return klass().get_baseline(*this, v); }

void element_class::get_content_extent(element& e, view*, int32_t& top, int32_t& size, int32_t& total) const {
  top = size = total = 0;
  if (!e.has_layout_data()) return;
  element::extents outer = edges_around_content(e);
  int64_t height = baseline_box_height(*e.layout), line = 0;
  int64_t ascent = baseline_of_first_line(*e.layout, line) ? outer.top + line : int64_t(outer.top) + height + outer.bottom;
  baseline_extents(outer, height, ascent, top, size, total);
}

float element_class::get_baseline(element& e, view* v) const {
  int32_t top = 0, size = 0, total = 0;
  e.get_content_extent(v, top, size, total);
  return float(top);
}

void block::get_content_extent(element& e, view* v, int32_t& top, int32_t& size, int32_t& total) const {
  const block_layout_data* d = baseline_block_data(e);
  if (!d) return element_class::get_content_extent(e, v, top, size, total);
  element::extents outer = edges_around_content(e);
  if (d->baseline == layout_data::unset) {
    // Placed in a line, such a box sits on its text's baseline as it reports it, not on its
    // bottom edge; a box that scrolls keeps the default.
    element* c = e.get_style(v)->overflow_y > 0 ? nullptr : baseline_text_child(v, *d);
    if (!c) return element_class::get_content_extent(e, v, top, size, total);
    int64_t ascent = int64_t(std::lround(baseline_through_child(e, v, c)));
    return baseline_extents(outer, baseline_box_height(*d), ascent, top, size, total);
  }
  // The flows measure their baseline from the content top, inside the inner edges.
  int64_t ascent = int64_t(outer.top) + inner_edge(*d, 1) + d->baseline;
  baseline_extents(outer, baseline_box_height(*d), ascent, top, size, total);
}

float block::get_baseline(element& e, view* v) const {
  if (!e.has_layout_data()) return 0;
  if (e.get_style(v)->overflow_y > 0) return baseline_at_content_bottom(e);
  if (const block_layout_data* d = baseline_block_data(e))
    if (element* c = baseline_text_child(v, *d)) return baseline_through_child(e, v, c);
  return element_class::get_baseline(e, v);
}

float block_horizontal::get_baseline(element& e, view* v) const {
  if (!e.has_layout_data()) return 0;
  const style* s = e.get_style(v);
  if (s->overflow_y > 0 && !is_content_height(s->height)) return baseline_at_content_bottom(e);
  element_list children;
  e.collect_children_with_generated(children);
  for (const element_handle& c : children)
    if (c && c->has_layout_data() && baseline_candidate(v, c.ptr())) return baseline_through_child(e, v, c.ptr());
  return block::get_baseline(e, v);
}

}  // namespace html
