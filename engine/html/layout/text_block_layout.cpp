// The text block's passes: its intrinsic widths are the flow's with the inner edges counted in
// the width, the width pass breaks the flow into lines (once per viewport width) and reaches
// down to the floats the block holds, and the height pass places the content vertically within the height it is given.
// An edit of preformatted text lays out again the paragraphs it changed, at the lines' width.
#include <algorithm>
#include <cstdlib>

#include "html/dom/text.h"
#include "html/layout/box_sizing.h"
#include "html/layout/text_analysis.h"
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

// The flow's units are its text nodes' own one for one: preformatted text of text nodes alone,
// its characters taken as they are. old_units: the units the nodes held before the edit.
bool text_block_units_as_nodes(element& e, view* v, const text_block_layout_data& d, size_t old_units) {
  const style* s = e.get_style(v);
  if (!s || (s->white_space != 2 && s->white_space != 3) || s->direction == 1 || (e.internal_flags & flag::letter_spacing) ||
      (int_is_set(s->text_transform) && s->text_transform != style_marker::inherit && s->text_transform > 0))
    return false;
  return old_units == d.text.length() && std::all_of(d.nodes.begin(), d.nodes.end(), [](const node_handle& n) { return n->is_text(); });
}

// The nodes' pieces over the flow's units [start, end), the nodes as they are now.
void text_block_span_pieces(const text_block_layout_data& d, uint32_t start, uint32_t end,
                            tool::array<tflow::text_span_piece>& out) {
  uint32_t at = 0;
  for (const node_handle& n : d.nodes) {
    const uint32_t length = uint32_t(static_cast<const text*>(n.ptr())->chars.length());
    const uint32_t from = std::max(start, at), to = std::min(end, at + length);
    if (from < to) out.push(tflow::text_span_piece{n.ptr(), from - at, to - from});
    at += length;
  }
}

// Whether a carriage return lies in the units [start, end) of the nodes or beside them: collected
// with a line feed after it, it would be one line end with it.
bool text_block_span_has_return(const text_block_layout_data& d, uint32_t start, uint32_t end) {
  tool::array<tflow::text_span_piece> around;
  text_block_span_pieces(d, start > 0 ? start - 1 : 0, end + 1, around);
  for (const tflow::text_span_piece& p : around)
    if (static_cast<const text*>(p.n)->chars.to_slice().sub(p.from, p.length).contains(u'\r')) return true;
  return false;
}

}  // namespace

bool text_block::edit_text(element& e, view* v, const text& node, uint32_t at, uint32_t removed, uint32_t inserted) {
  if (!v || !e.is_text_block() || !e.is_layout_valid() || !e.layout->is_of_type(text_block_layout_data::text_block_data_type_id()))
    return false;
  auto& d = static_cast<text_block_layout_data&>(*e.layout);
  if (!d.content_valid || d.setting_up || d.keep_flow) return false;
  // Where the node's units start in the flow, and how many the nodes held before the edit.
  size_t units = 0, node_start = SIZE_MAX;
  for (const node_handle& n : d.nodes) {
    if (n.ptr() == &node) node_start = units;
    units += n->is_text() ? static_cast<const text*>(n.ptr())->chars.length() : 0;
  }
  if (node_start == SIZE_MAX || at + inserted > node.chars.length() || !text_block_units_as_nodes(e, v, d, units - inserted + removed))
    return false;
  // The paragraphs the edit touched: from the line feed before it to the one after it.
  const char16_t* flow = d.text.data();
  const uint32_t n = uint32_t(d.text.length()), edit = uint32_t(node_start) + at;
  uint32_t start = edit, old_end = edit + removed;
  while (start > 0 && flow[start - 1] != u'\n') --start;
  while (old_end < n && flow[old_end] != u'\n') ++old_end;
  if (old_end < n) ++old_end;
  const uint32_t new_end = old_end - removed + inserted;
  if (new_end <= start || text_block_span_has_return(d, start, new_end)) return false;
  tool::array<tflow::text_span_piece> pieces;
  text_block_span_pieces(d, start, new_end, pieces);
  tool::handle<tflow::text_flow> fresh(new tflow::text_flow());
  if (!v->analyze_text_span(&e, *fresh, pieces.to_slice()) || fresh->text.length() != new_end - start) return false;
  text_block_float_root root(v, e);
  if (!d.replace_paragraphs(v, &e, v->get_floats_place(&e), start, old_end, *fresh, &node)) return false;
  d.element_runs.clear();
  d.element_runs_made = UINT64_MAX;
  d.spell_checked = false;
  // Measured again by the next width pass, which takes what the edit left.
  d.drop_intrinsic_sizes();
  return true;
}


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
