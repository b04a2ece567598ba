// The text block's passes: its intrinsic widths are the flow's with the inner edges counted in
// the width, the width pass breaks the flow into lines (once per viewport width) and reaches
// down to the floats the block holds, and the height pass places the content vertically within the height it is given.
#include <cstdlib>

#include "html/layout/box_sizing.h"
#include "html/layout/layout_length.h"
#include "html/layout/text_block.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// The float root of a width pass: the block itself when it starts its own block formatting
// context, else the one the view has; put back however the pass ends.
struct text_block_float_root {
  text_block_float_root(view* v, element& e) : v_(v), saved_(v->floats_cache.ptr()) {
    if (e.establishes_block_context(v)) v->floats_cache = &e;
  }
  ~text_block_float_root() { v_->floats_cache = saved_; }
  view* v_;
  element* saved_;
};

// Whether the lines laid out at the block's width stand: its floats root leaves it the span it
// left them.
bool text_block_lines_stand(view* v, element& e, text_block_layout_data& d) {
  const uint32_t changes = floats_ctx::base_changes();
  if (d.root_changes == changes) return true;
  text_block_float_root root(v, e);
  if (d.root_span != v->get_floats_base_span(&e, v->get_floats_place(&e))) return false;
  d.root_changes = changes;
  return true;
}

// Whether the lines never wrap: white-space nowrap or pre.
bool text_block_unwrapped(const style* s) { return s->white_space == 1 || s->white_space == 2; }

}  // namespace

void text_block::measure_intrinsic_widths(element& e, view* v) const {
  text_block_layout_data* d = flow_of(e, v);
  if (!d) return;
  tool::handle<text_block_layout_data> hold(d);
  int32_t inner = inner_edges_width(v, e);
  int min_width = 0, max_width = 0;
  d->measure_intrinsic_widths(v, &e, min_width, max_width);
  d->min_content_width = clamp_layout_length(int64_t(min_width) + inner);
  d->max_content_width = clamp_layout_length(int64_t(max_width) + inner);
}

int text_block::layout_for_width(element& e, view* v, int w) const {
  text_block_layout_data* d = flow_of(e, v);
  if (!d) return 0;
  tool::handle<text_block_layout_data> hold(d);
  d->content_width = w;
  const style* s = e.get_style(v);
  int32_t width = std::abs(e.get_viewport_rect(v).width());
  if (s->overflow_x != style::overflow_none) width = std::max(width, layout_length_or_zero(d->min_content_width));
  // Measuring sizes the inline elements against this content box; the lines keep those sizes.
  bool measured = true;
  if (d->min_content_width == layout_data::unset)
    e.measure_intrinsic_widths(v);
  else if (d->min_content_height != layout_data::unset && d->laid_out_width == width && text_block_lines_stand(v, e, *d))
    return layout_length_or_zero(d->min_content_height);
  else if (e.box_flags & element::width_from_parent)
    e.measure_intrinsic_widths(v);
  else
    measured = false;
  text_block_float_root root(v, e);
  // Its own floats go against the block's edges as they are now.
  if (auto* floats = dynamic_cast<floats_ctx*>(d->floats.ptr())) floats->reset(floats_ctx::owner_span(v, &e));
  if (text_block_unwrapped(s)) width = std::max(width, layout_length_or_zero(d->max_content_width));
  d->laid_out_width = width;
  d->laid_out_height = 0;
  // The inner edges (box-sizing, scrolling) lie inside the content height, around the lines.
  const floats_place place = v->get_floats_place(&e);
  int32_t lines = d->layout_lines(v, &e, place, measured && d->measured_inline_layouts(), measured);
  d->root_span = v->get_floats_base_span(&e, place);
  d->root_changes = floats_ctx::base_changes();
  int32_t h = clamp_layout_length(int64_t(std::max(lines, inner_edge(*d, 1))) + inner_edge(*d, 3));
  // A block that holds its own floats is as tall as the lowest of them.
  if (auto* floats = dynamic_cast<floats_ctx*>(d->floats.ptr()); floats && floats->has_floats())
    h = std::max(h, floats->clearance());
  d->min_content_height = d->max_content_height = h;
  return h;
}

int text_block::layout_for_height(element& e, view* v, int h) const {
  if (!e.has_layout_data() || !e.layout->is_of_type(text_block_layout_data::text_block_data_type_id())) return 0;
  auto& d = static_cast<text_block_layout_data&>(*e.layout);
  if (d.setting_up) return 0;
  d.content_height = h;
  // Unset, auto and the baseline codes align nothing; an inline-level block is never aligned.
  int32_t content = layout_length_or_zero(d.min_content_height);
  switch (e.get_style(v)->get_vertical_align(6)) {
    case 1: d.content_offset_y = 0; break;
    case 2: d.content_offset_y = -((h - content) / 2); break;
    case 3: d.content_offset_y = content - h; break;
    default: break;
  }
  d.settled_width = d.laid_out_width;
  d.settled_height = d.laid_out_height = std::abs(e.get_viewport_rect(v).height());
  return d.content_width;
}

}  // namespace html
