// The cached element layer ("layer: force"): the element's content pass rendered into a bitmap
// kept in its layout data and drawn from there, rendered again only when there is none or the
// element's size changed. The layer's implementation installs its painter; without one the
// content pass draws directly.
#pragma once

#include "gool/bitmap.h"
#include "gool/geom.h"
#include "tool/function_ref.h"
#include "tool/resource.h"

namespace gool {
class graphics;
}

namespace html {

class element;
class view;

class cached_layer_painter {
public:
  virtual ~cached_layer_painter() = default;
  // Draws the element's content pass through its cached bitmap; false leaves it to be drawn
  // directly (no bitmap could be made).
  virtual bool draw_content_pass(view* v, gool::graphics* gx, element* e, gool::point origin, bool hooks) = 0;
};

// The process's painter (installed once at start-up, before any window paints); null for none.
void set_cached_layer_painter(cached_layer_painter* painter);
cached_layer_painter* get_cached_layer_painter();
// The painter that draws through draw_through_layer.
cached_layer_painter& element_layer_painter();

// The bitmap and where the drawing rectangle's top-left corner lies in it: minus that corner,
// the rectangle being relative to the point the element is drawn at.
class cached_layer : public tool::resource {
public:
  tool::chars get_type_name() const override { return tool::chars("html.cached_layer"); }
  static const void* layer_type_id();
  const void* get_type_id() const override { return layer_type_id(); }
  bool is_of_type(const void* id) const override { return id == layer_type_id(); }

  tool::handle<gool::bitmap> bitmap;
  gool::point origin;
};

// The element drawing the layer renders: the drawing at a point with a flag, without the layer
// path.
using layer_drawing = tool::function_ref<void(gool::graphics* gx, gool::point at, int flag)>;

// The element's cache, made in its layout data on first use; null without layout data.
cached_layer* element_layer_cache(element* e);
// Draws the element at the point through the cached bitmap; without a bitmap (too large, or no
// surface) the element is drawn directly with its flag.
void draw_through_layer(cached_layer& cache, view* v, element* e, gool::graphics* gx, gool::point at, int flag,
                        layer_drawing draw);

}  // namespace html
