// The block container's two passes: the width pass stacks the in-flow children one below the
// other with collapsed margins, each as wide as its in-flow width, places floats at the side and
// gives out-of-flow children their static position; the height pass settles the box's height.
#include <algorithm>

#include "html/dom/element_class.h"
#include "html/layout/anonymous_block.h"
#include "html/layout/box_sizing.h"
#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/layout/vertical_flow.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// A child the block skips: not displayed (anonymous wrappers always are) or without a box.
bool block_skips(view* v, element* c) {
  if (!is_anonymous_block(c) && c->get_style(v)->is_display_none()) return true;
  return !c->has_layout_data();
}

int32_t block_flex(const length& l) { return l.unit() == length::flex ? std::max(0, l.stored()) : 0; }

// The "*" weights of the height and the vertical edges.
int64_t block_vertical_weight(const style* s) {
  int64_t w = block_flex(s->height);
  for (int side : {style::side_top, style::side_bottom})
    w += block_flex(s->margin[side]) + block_flex(s->border_width[side]) + block_flex(s->padding[side]);
  return w;
}

// The content rectangle less the inner borders and paddings.
gool::size block_inner_size(element& e, view* v) {
  gool::rect r = e.get_viewport_rect(v);
  const layout_data& d = *e.layout;
  int64_t w = std::abs(int64_t(r.width())) - d.inner_borders[0] - d.inner_borders[2] - d.inner_paddings[0] - d.inner_paddings[2];
  int64_t h = std::abs(int64_t(r.height())) - d.inner_borders[1] - d.inner_borders[3] - d.inner_paddings[1] - d.inner_paddings[3];
  return {clamp_layout_length(std::max<int64_t>(w, 0)), clamp_layout_length(std::max<int64_t>(h, 0))};
}

// The ascent plus the descent of the style's font.
int32_t block_font_height(view* v, const style* s) {
  if (!v) return 0;
  tool::handle<gool::font> f = v->get_font(s);
  if (!f) return 0;
  int ascent = 0, descent = 0, x_height = 0;
  f->metrics(ascent, descent, x_height, f->size);
  return clamp_layout_length(int64_t(std::max(ascent, 0)) + std::max(descent, 0));
}

// The view's floats root for the duration of one pass, restored however the pass ends.
struct block_floats_scope {
  block_floats_scope(view* v, element& e) : v_(v), saved_(v ? v->floats_cache.ptr() : nullptr) {
    if (v && e.establishes_block_context(v)) v->floats_cache = &e;
  }
  ~block_floats_scope() {
    if (v_ && v_->floats_cache.ptr() != saved_) v_->floats_cache = saved_;
  }
  // The root whose context takes the block's floats; the child's parent block when none is set.
  element* root(element* child) {
    if (!v_->floats_cache) v_->floats_cache = child->get_parent_block(v_);
    return v_->floats_cache.ptr();
  }
  view* v_;
  element* saved_;
};

// A floated child: sized by its used sizes and placed at or below y (the block's coordinates) in
// its floats root's context, which narrows the space beside it.
void block_place_float(element& e, view* v, element* c, int32_t y, block_floats_scope& floats) {
  flow_lay_out_alone(v, e, c);
  element* root = floats.root(c);
  floats_ctx* ctx = root ? root->ensure_floats_context(v, true) : nullptr;
  if (!ctx) return;
  int64_t at = int64_t(y) + (root == &e ? 0 : e.get_offset_from(v, root).y);
  if (c->get_float_side(v) == 1)
    ctx->place_left_float(v, clamp_layout_length(at), c);
  else
    ctx->place_right_float(v, clamp_layout_length(at), c);
}

// Where a child that clears the floats may start: below the lowest float of the block's floats
// root, in the block's coordinates; INT32_MIN without floats.
int64_t block_clearance(element& e, view* v, element* c, block_floats_scope& floats) {
  element* root = floats.root(c);
  floats_ctx* ctx = root ? root->ensure_floats_context(v, false) : nullptr;
  if (!ctx || !ctx->has_floats()) return INT32_MIN;
  return int64_t(ctx->clearance()) - (root == &e ? 0 : e.get_offset_from(v, root).y);
}

// A child with a width of its own that makes its own formatting context (a table, a box of a
// set width that scrolls or clips) is not laid over the floats beside it.
bool block_avoids_floats(view* v, element* c, const style* cs) {
  if (c->is_table()) return true;
  const length& w = cs->width;
  bool own_width = !w.is_undefined() && !w.is_keyword(length::kw_auto) && w.unit() != length::flex;
  return own_width && c->establishes_block_context(v);
}

// Where such a child of that outer width goes: down to the first y where the width is free beside
// the floats, and across past the left ones (both in the block's coordinates).
struct block_float_room {
  int64_t y;
  int32_t left;
};

block_float_room block_room_beside_floats(element& e, view* v, element* c, int64_t y, int64_t width, block_floats_scope& floats) {
  element* root = floats.root(c);
  floats_ctx* ctx = root ? root->ensure_floats_context(v, false) : nullptr;
  if (!ctx || !ctx->has_floats()) return {y, 0};
  gool::point off = root == &e ? gool::point{0, 0} : e.get_offset_from(v, root);
  int32_t at = ctx->find_band(v, clamp_layout_length(y + off.y), clamp_layout_length(width), &e);
  int64_t own_left = int64_t(floats_ctx::owner_span(v, &e).left) + off.x;
  int64_t past = std::max<int64_t>(0, int64_t(ctx->free_span(at).left) - own_left);
  return {int64_t(at) - off.y, clamp_layout_length(past)};
}

}  // namespace

int32_t inner_edges_width(view* v, element& e) {
  const style* s = e.get_style(v);
  if (s->box_mode(0) == 0 && s->box_mode(1) == 0) return 0;
  element* p = e.parent();
  gool::size ref = p ? p->get_size() : (v ? v->get_client_size() : gool::size{});
  e.resolve_horizontal_edges(v, ref);
  e.resolve_vertical_edges(v, ref);
  const layout_data& d = *e.layout;
  return d.inner_borders[0] + d.inner_borders[2] + d.inner_paddings[0] + d.inner_paddings[2];
}

element::extents edges_around_content(const element& e) {
  element::extents x = e.outer_extents();
  if (!e.has_layout_data()) return x;
  int32_t* sides[4] = {&x.left, &x.top, &x.right, &x.bottom};
  for (int side = 0; side < 4; ++side) *sides[side] = clamp_layout_length(int64_t(*sides[side]) - inner_edge(*e.layout, side));
  return x;
}

bool is_content_height(const length& h) {
  return h.is_undefined() || h.is_keyword(length::kw_auto) || h.is_keyword(length::kw_min_content) ||
         h.is_keyword(length::kw_max_content);
}

void block::measure_intrinsic_widths(element& e, view* v) const {
  // A record of another kind (a row group's, kept while the element is re-classed) is not read
  // as a block's.
  if (!e.has_layout_data() || !e.layout->is_of_type(block_layout_data::block_type_id())) return;
  auto& d = static_cast<block_layout_data&>(*e.layout);
  d.min_content_height = d.max_content_height = html::layout_data::unset;
  // Floats one after another stand side by side until one clears: their widths add up.
  int64_t float_row = 0;
  int32_t minimum = 0, maximum = 0;
  for (size_t i = 0; i < d.layout_children.length(); ++i) {
    element_handle c = d.layout_children[i];
    size_t count = d.layout_children.length();
    c->ensure_layout(v);
    if (block_skips(v, c.ptr())) continue;
    c->resolve_horizontal_edges(v, {});
    if (c->is_out_of_flow(v)) continue;
    int32_t edges = c->get_horizontal_edges(v);
    minimum = std::max(minimum, clamp_layout_length(int64_t(edges) + c->constrained_width(v, 0)));
    int32_t declared = INT32_MIN;
    c->declared_width(declared, v, 0);
    int32_t wanted = declared == INT32_MIN ? layout_length_or_zero(c->get_max_content_width(v)) : declared;
    int64_t outer = int64_t(wanted) + edges;
    if (c->get_float_side(v) != 0) {
      const style* cs = c->get_style(v);
      float_row = (int_is_set(cs->clear) && cs->clear != 0 ? 0 : float_row) + outer;
      outer = float_row;
    } else {
      float_row = 0;
    }
    maximum = std::max(maximum, clamp_layout_length(outer));
    // A child list changed meanwhile: measure again from the start.
    if (d.layout_children.length() != count) i = size_t(-1), minimum = maximum = 0, float_row = 0;
  }
  maximum = std::max(maximum, minimum);
  int32_t inner = inner_edges_width(v, e);
  d.min_content_width = clamp_layout_length(int64_t(minimum) + inner);
  d.max_content_width = clamp_layout_length(int64_t(maximum) + inner);
}

int block::layout_for_width(element& e, view* v, int w) const {
  if (!e.has_layout_data() || !e.layout->is_of_type(block_layout_data::block_type_id())) return 0;
  auto& d = static_cast<block_layout_data&>(*e.layout);
  int32_t previous_width = d.content_width;
  d.content_width = w;
  gool::size inner = block_inner_size(e, v);
  int32_t cw = inner.width;
  if (d.min_content_width != html::layout_data::unset && d.min_content_height != html::layout_data::unset && d.laid_out_width == cw) {
    if (w != previous_width) e.align_content_horizontally(v);
    return layout_length_or_zero(d.min_content_height);
  }
  d.laid_out_width = cw;
  d.laid_out_height = 0;
  d.min_content_height = d.max_content_height = html::layout_data::unset;
  const style* s = e.get_style(v);
  // A line break is as high as its font.
  if (e.tag_id() == tag::id_br) {
    int32_t height = block_font_height(v, s);
    d.content_height = d.laid_out_height = d.min_content_height = d.max_content_height = height;
    return height;
  }
  block_floats_scope floats(v, e);
  if (floats_ctx* own = e.ensure_floats_context(v, false)) own->reset(floats_ctx::owner_span(v, &e));
  if (d.min_content_width == html::layout_data::unset || (e.box_flags & element::width_from_parent)) e.measure_intrinsic_widths(v);
  if (int_is_set(s->overflow_x) && s->overflow_x > style::overflow_hidden) cw = std::max(cw, d.min_content_width);

  const int32_t top = d.inner_borders[1] + d.inner_paddings[1];
  const int32_t left = d.inner_borders[0] + d.inner_paddings[0];
  int64_t y = top, extra = 0, flexible = 0;
  int32_t widest = layout_length_or_zero(d.min_content_width);
  element* previous = nullptr;
  const gool::size content{cw, inner.height};
  const int align = s->get_horizontal_align();
  for (size_t i = 0; i < d.layout_children.length(); ++i) {
    element_handle hold = d.layout_children[i];
    element* c = hold.ptr();
    c->ensure_layout(v);
    if (block_skips(v, c)) continue;
    const style* cs = c->get_style(v);
    if (c->get_float_side(v) != 0) {
      int32_t at = clamp_layout_length(y + (previous ? previous->layout->margins[3] : 0));
      block_place_float(e, v, c, at, floats);
      widest = std::max(widest, c->constrained_width(v, 0));
      continue;
    }
    // An in-flow child's vertical edges are resolved once, below; the others' against the content.
    int32_t child_width = c->in_flow_width(v, content, INT32_MIN, false);
    html::layout_data& cd = *c->layout;
    if (int_is_set(cs->position) && cs->position > style::position_static) c->update_layer_root(v);
    // A popup stays where the view placed it.
    if (c->is_popup_root()) {
      c->resolve_vertical_edges(v, content);
      continue;
    }
    if (int_is_set(cs->position) && cs->position > style::relative) {
      // Out of flow: only the static position; the stacking root places it.
      c->resolve_vertical_edges(v, content);
      c->set_position({cd.borders[0] + cd.margins[0] + cd.paddings[0],
                       clamp_layout_length(y + cd.borders[1] + cd.margins[1] + cd.paddings[1])});
      continue;
    }
    if (cs->visibility == style::collapse) {
      c->resolve_vertical_edges(v, content);
      c->layout_width(v, child_width);
      cd.content_height = 0;
      continue;
    }
    // The view places a taken-off child.
    if (c->airborn() && c->is_out_of_flow(v)) {
      c->resolve_vertical_edges(v, content);
      continue;
    }
    flexible += block_vertical_weight(cs);
    c->resolve_vertical_edges(v, {});
    element::collapsed_gap gap = element::collapsed_margin(v, &e, previous, c);
    y += gap.value == INT32_MIN ? 0 : gap.value;
    if (int_is_set(cs->clear) && cs->clear != 0) y = std::max(y, block_clearance(e, v, c, floats));
    int32_t past_floats = 0;
    if (block_avoids_floats(v, c, cs)) {
      int64_t outer = int64_t(child_width) + cd.margins[0] + cd.margins[2] + cd.borders[0] + cd.borders[2] + cd.paddings[0] + cd.paddings[2];
      block_float_room room = block_room_beside_floats(e, v, c, y, outer, floats);
      y = room.y;
      past_floats = room.left;
    }
    y += cd.borders[1] + cd.paddings[1];
    c->set_y(clamp_layout_length(y));
    int64_t free = int64_t(cw) - cd.borders[2] - cd.margins[2] - cd.paddings[2] - cd.paddings[0] - cd.margins[0] -
                   cd.borders[0] - child_width;
    if (free < 0 && s->overflow_x == style::overflow_none) free = 0;
    int64_t x = int64_t(cd.borders[0]) + cd.margins[0] + cd.paddings[0] + left + past_floats;
    if (align == 3) x += free;
    else if (align == 2) x += free / 2;
    c->set_x(clamp_layout_length(x));
    c->layout_width(v, child_width);
    int32_t hc = c->used_height(v, content);
    y += hc;
    int32_t declared = INT32_MIN;
    c->declared_height(declared, v, content);
    if (declared != INT32_MIN) extra += std::max<int64_t>(0, int64_t(declared) - hc);
    y += cd.borders[3] + cd.paddings[3];
    previous = c;
    if (flexible > 0) cd.content_height = hc;
    else c->layout_height(v, hc);
    widest = std::max(widest, c->constrained_width(v, w));
  }
  if (previous) {
    element::collapsed_gap gap = element::collapsed_margin(v, &e, previous, nullptr);
    y += gap.value == INT32_MIN ? 0 : gap.value;
  }
  y += d.inner_borders[3] + d.inner_paddings[3];
  // A floats root holds its floats.
  if (floats_ctx* own = e.ensure_floats_context(v, false); own && own->has_floats()) y = std::max<int64_t>(y, own->clearance());
  d.min_content_height = clamp_layout_length(y);
  d.max_content_height = clamp_layout_length(y + extra);
  d.extent_height = d.min_content_height;
  d.vertical_flow = flexible > 0;
  d.extent_width = widest;
  return std::max(widest, 0);
}

int block::layout_for_height(element& e, view* v, int h) const {
  if (!e.has_layout_data()) return 0;
  html::layout_data& d = *e.layout;
  d.content_height = h;
  if (d.is_of_type(block_layout_data::block_type_id()) && static_cast<block_layout_data&>(d).vertical_flow)
    return layout_vertical_flow(e, v, h);
  int32_t hc = std::abs(e.get_viewport_rect(v).height());
  if (hc != d.laid_out_height) {
    d.laid_out_height = hc;
    e.align_content_vertically(v);
  }
  return d.content_width;
}

}  // namespace html
