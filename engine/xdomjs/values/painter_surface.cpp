// Layers above the depth the painter started at are popped first, then the states it saved
// are unwound: a layer the count missed still closes.
#include "xdomjs/values/painter_surface.h"

namespace qjs {

painter_surface::painter_surface(html::view* v, gool::graphics* g) : graphics_(g), painting_(v, g) {
  antialiasing_ = g->set_antialiasing(true);
  level_ = g->save_state();
  g->layer_count_ref().layer_count = 0;
  layers_ = g->layer_depth();
}

painter_surface::~painter_surface() {
  while (graphics_->layer_depth() > layers_) {
    int before = graphics_->layer_depth();
    graphics_->pop_layer();
    if (graphics_->layer_depth() >= before) break;
    int& count = graphics_->layer_count_ref().layer_count;
    if (count > 0) --count;
  }
  graphics_->pop_to_level(level_);
  graphics_->set_antialiasing(antialiasing_);
}

}  // namespace qjs
