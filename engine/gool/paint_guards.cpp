// The layer and clip guards of element painting, and the graphics' filter-layer entry.
#include "gool/paint_guards.h"

#include <algorithm>

#include "gool/filter_graph.h"

namespace gool {

bool graphics::begin_filter_layer(const rect& area, uint8_t opacity, layer_filter* filter) {
  // Layers are counted by the change in depth, not by the calls made, so a push that adds no level
  // is not counted.
  int before = layer_depth();
  // A filter layer draws at full strength: a translucent element gets a second layer around it.
  if (opacity < 255 || !filter) push_rect_layer(area, opacity);
  // Pushed second, so the filter layer lies inside the opacity layer.
  if (filter) push_filter_layer(area, filter);
  int pushed = std::max(0, layer_depth() - before);
  layer_count_ref().layer_count += pushed;
  return pushed > 0;
}

layer::layer(graphics* g, const rect& area, uint8_t opacity, layer_filter* filter) : graphics_(g) {
  // The depth is measured again here because begin_filter_layer returns only whether something was
  // pushed, while the destructor needs the number.
  int before = g->layer_depth();
  g->begin_filter_layer(area, opacity, filter);
  pushed_ = std::max(0, g->layer_depth() - before);
}

layer::~layer() {
  for (; pushed_ > 0; --pushed_) {
    int before = graphics_->layer_depth();
    graphics_->pop_layer();
    // The shared count drops only when a level really closed, and not below zero, since
    // state_guard sets it to 0 when it opens.
    if (graphics_->layer_depth() < before && graphics_->layer_count_ref().layer_count > 0)
      --graphics_->layer_count_ref().layer_count;
  }
}

clip_guard::clip_guard(graphics* g, const rect& r, bool do_clip, int text_mode) : graphics_(g) {
  previous_ = g->clip_guard_top;
  saved_clip_ = g->clip_box;
  g->clip_guard_top = this;
  linked_ = true;
  if (do_clip) {
    rect& c = g->clip_box;
    c = c.intersection(r);
    int layers = g->layer_depth(), states = g->state_depth();
    g->push_clip_rect(r);
    // A back end clips with a layer, or with a saved state of its own where it has no layers.
    clipped_ = g->layer_depth() > layers || g->state_depth() > states;
  }
  if ((text_mode == -1 || text_mode == 0) && !g->is_text_cleartype()) {
    g->set_text_cleartype();
    text_switched_ = true;
  }
}

clip_guard::~clip_guard() {
  if (text_switched_) graphics_->set_text_grayscale();
  if (clipped_) graphics_->pop_clip();
  if (linked_) {
    graphics_->clip_box = saved_clip_;
    graphics_->clip_guard_top = previous_;
  }
}

void count_outline(graphics* g) {
  if (g->clip_guard_top)
    ++g->clip_guard_top->outline_count;
  else
    ++g->outline_count;
}

}  // namespace gool
