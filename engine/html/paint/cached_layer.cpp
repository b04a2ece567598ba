// Drawing through the cached element layer. The drawing rectangle covers the element's border
// box with its painted outline and outer shadows (relative to the point it is drawn at), so
// that nothing the element paints is cut off by the bitmap's edges.
#include "html/paint/cached_layer.h"

#include <cstdlib>

#include "gool/application.h"
#include "gool/graphics.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"

namespace html {

const void* cached_layer::layer_type_id() {
  static const char id = 0;
  return &id;
}

cached_layer* element_layer_cache(element* e) {
  if (!e || !e->has_layout_data()) return nullptr;
  tool::handle<tool::resource>& slot = e->layout->cached;
  if (!slot || !slot->is_of_type(cached_layer::layer_type_id())) slot = new cached_layer();
  return static_cast<cached_layer*>(slot.ptr());
}

namespace {

// Renders the element into a new bitmap of the size; false when none could be made.
bool cached_layer_render(cached_layer& cache, gool::application* app, const gool::rect& r, gool::size sz,
                         gool::point at, int flag, layer_drawing draw) {
  cache.bitmap = app ? app->create_bitmap(sz) : nullptr;
  if (!cache.bitmap) return false;
  cache.origin = {-r.left, -r.top};
  tool::handle<gool::graphics> target = app->create_bits_graphics(cache.bitmap.ptr(), 0);
  if (!target) {
    cache.bitmap.reset();
    return false;
  }
  target->set_offset({cache.origin.x - at.x, cache.origin.y - at.y});
  draw(target.ptr(), at, flag);
  // The surface writes the pixels back as it goes.
  target.reset();
  return true;
}

}  // namespace

void draw_through_layer(cached_layer& cache, view* v, element* e, gool::graphics* gx, gool::point at, int flag,
                        layer_drawing draw) {
  gool::rect r = e->effects_box(v, 0);
  gool::size sz{std::abs(r.width()), std::abs(r.height())};
  bool current = cache.bitmap && cache.bitmap->get_size() == sz;
  if (!current && !cached_layer_render(cache, gx->get_application(), r, sz, at, flag, draw)) {
    draw(gx, at, flag);
    return;
  }
  gool::rectf dst{float(at.x - cache.origin.x), float(at.y - cache.origin.y),
                  float(at.x - cache.origin.x + sz.width), float(at.y - cache.origin.y + sz.height)};
  gx->draw_image_in_rect(cache.bitmap.ptr(), dst);
}

}  // namespace html

namespace html {

namespace {

// The content pass through the element's cache; the hooks flag passes on as the drawing flag.
class element_layer_painter_impl : public cached_layer_painter {
public:
  bool draw_content_pass(view* v, gool::graphics* gx, element* e, gool::point origin, bool hooks) override {
    cached_layer* cache = element_layer_cache(e);
    if (!cache) return false;
    draw_through_layer(*cache, v, e, gx, origin, hooks ? 1 : 0,
                       [&](gool::graphics* g, gool::point at, int flag) { e->draw_content_pass(v, g, at, flag != 0); });
    return true;
  }
};

}  // namespace

cached_layer_painter& element_layer_painter() {
  static element_layer_painter_impl painter;
  return painter;
}

}  // namespace html
