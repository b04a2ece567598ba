// The floats services of line layout: the span left free beside the floats of the element's
// block at a height, and the placing of floats met in a line, all in the element's own
// coordinates. The block is the one block layout names in floats_cache, else the element's.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/box_sizing.h"
#include "html/layout/layout_data.h"
#include "html/view/view.h"

namespace html {
namespace {

element* view_floats_block(view* v, element* e) {
  return v->floats_cache ? v->floats_cache.ptr() : e->get_parent_block(v);
}

// The element's content box across, in its own coordinates, which start at that box, less the
// inner borders and paddings at its sides.
float_span view_own_span(element* e) {
  if (!e->has_layout_data()) return {0, 0};
  const layout_data& d = *e->layout;
  int32_t left = inner_edge(d, 0);
  return {left, std::max(int32_t(int64_t(d.content_width) - inner_edge(d, 2)), left)};
}

// A span of the context's block moved into the element's coordinates (o is the element's
// offset from that block) and kept within the element's own span.
float_span view_span_within(float_span own, float_span free, gool::point o) {
  int64_t left = int64_t(free.left) - o.x, right = int64_t(free.right) - o.x;
  own.left = int32_t(std::clamp<int64_t>(left, own.left, own.right));
  own.right = int32_t(std::clamp<int64_t>(right, own.left, own.right));
  return own;
}

// The context's span at the element's y, in the element's coordinates.
float_span view_span_beside(floats_ctx* ctx, element* e, gool::point o, int32_t y) {
  float_span own = view_own_span(e);
  return ctx ? view_span_within(own, ctx->free_span(y + o.y), o) : own;
}

}  // namespace

float_span view::get_float_free_span(element* e, int32_t y) {
  if (!e) return {};
  return get_float_free_span(e, get_floats_place(e), y);
}

floats_place view::get_floats_place(element* e) {
  element* b = view_floats_block(this, e);
  return {b, b ? e->get_offset_from(this, b) : gool::point{}};
}

float_span view::get_float_free_span(element* e, const floats_place& place, int32_t y) {
  floats_ctx* ctx = place.block ? place.block->ensure_floats_context(this, false) : nullptr;
  return view_span_beside(ctx, e, place.offset, y);
}

float_span view::get_floats_base_span(element* e, const floats_place& place) {
  float_span own = view_own_span(e);
  // A block that is its own floats root has its own span as the base.
  floats_ctx* ctx = place.block && place.block != e ? place.block->ensure_floats_context(this, false) : nullptr;
  return ctx ? view_span_within(own, ctx->base(), place.offset) : own;
}

float_span view::place_left_float(element* f, int32_t y, element* e) { return place_float(f, y, e, 1); }

float_span view::place_right_float(element* f, int32_t y, element* e) { return place_float(f, y, e, 2); }

float_span view::place_float(element* f, int32_t y, element* e, int side) {
  element* b = view_floats_block(this, e);
  floats_ctx* ctx = b ? b->ensure_floats_context(this, true) : nullptr;
  if (!ctx) return view_own_span(e);
  const gool::point o = e->get_offset_from(this, b);
  if (side == 1)
    ctx->place_left_float(this, y + o.y, f);
  else
    ctx->place_right_float(this, y + o.y, f);
  return view_span_beside(ctx, e, o, y);
}

}  // namespace html
