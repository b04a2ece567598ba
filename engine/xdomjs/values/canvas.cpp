// The canvas behavior: its size, the graphics object over its bitmap, and the bitmap shown as
// the element's content.
#include "xdomjs/values/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/values/graphics_object.h"

namespace qjs {
namespace {

constexpr float side_not_set = std::numeric_limits<float>::infinity();

bool side_is_set(float v) { return v != side_not_set; }

// A side in whole bitmap pixels; 0 for one below a pixel and for NaN, and bounded so that a
// huge one stays a number that the bitmap maker refuses.
int whole_side(float v) {
  if (!(v >= 1)) return 0;
  return int(std::min(double(v), double(std::numeric_limits<int>::max())));
}

}  // namespace

canvas::canvas(html::view* v) : view(v), width(side_not_set), height(side_not_set) {}

canvas::~canvas() {
  if (graphics) graphics->owner = nullptr;
  graphics = nullptr;
}

const void* canvas::type_id() {
  static const char id = 0;
  return &id;
}

bool canvas::attach(html::view*, html::element* e) {
  element = e;
  width = attribute_as_float(*e, html::attribute::id_width);
  height = attribute_as_float(*e, html::attribute::id_height);
  return true;
}

void canvas::detach(html::view*, html::element*) {
  if (!graphics) return;
  graphics->release_surface();
  graphics->path.clear();
}

bool canvas::get_canvas_width(float& out) {
  out = side_or_default(false);
  return true;
}

bool canvas::get_canvas_height(float& out) {
  out = side_or_default(true);
  return true;
}

float canvas::side_or_default(bool vertical) const {
  float side = vertical ? height : width;
  return side_is_set(side) ? side : vertical ? default_height : default_width;
}

bool canvas::set_canvas_width(float w) {
  width = w;
  resize_surface();
  return true;
}

bool canvas::set_canvas_height(float h) {
  height = h;
  resize_surface();
  return true;
}

// The next drawing makes a bitmap of the new size.
void canvas::resize_surface() {
  if (graphics) graphics->release_surface();
}

bool canvas::get_intrinsic_width(html::view* v, html::element*, int& out) { return intrinsic_side(v, false, out); }

bool canvas::get_intrinsic_height(html::view* v, html::element*, int& out) { return intrinsic_side(v, true, out); }

// The size taken as 1/96-inch units, in whole device pixels.
bool canvas::intrinsic_side(html::view* v, bool vertical, int& out) const {
  if (!v) return false;
  float side = side_or_default(vertical);
  gool::point pixels = v->get_resolution_provider().dips_to_pixels(side, side);
  out = std::max(0, vertical ? pixels.y : pixels.x);
  return true;
}

canvas::bitmap_plan canvas::plan_bitmap() const {
  int h = side_is_set(height) ? whole_side(height) : int(default_height);
  if (side_is_set(width)) {
    int w = whole_side(width);
    // A side below a pixel gives the default bitmap, drawn at the scale of canvas units.
    if (w < 1 || h < 1) return {{int(default_width), int(default_height)}, {1, 1}};
    return {{w, h}, {float(w) / width, side_is_set(height) ? float(h) / height : 1.0f}};
  }
  if (h < 1) h = int(default_height);
  return {{int(default_width), h}, {1, side_is_set(height) && height >= 1 ? float(h) / height : 1.0f}};
}

xgraphics_canvas* canvas::get_graphics() {
  if (graphics) return graphics.ptr();
  html::view* v = view.ptr();
  html::element* e = element.ptr();
  if (!v || !e) return nullptr;
  if (!e->has_layout_data()) e->relayout_in_place(v, true);
  graphics = new xgraphics_canvas(this, v, e);
  return graphics.ptr();
}

bool canvas::get_context(tool::chars kind, html::element* e, JSValue* out) {
  if (kind != tool::chars("2d")) return false;
  xgraphics_canvas* xg = get_graphics();
  context* c = xg && e ? context_of(e->get_owner_document()) : nullptr;
  if (!c) return false;
  *out = wrap_graphics(c->engine_context(), xg);
  return true;
}

bool canvas::canvas_update(html::view* v, html::element* e,
                           tool::function_ref<bool(JSContext*, const JSValue&)> painter) {
  xgraphics_canvas* xg = get_graphics();
  context* c = xg && e ? context_of(e->get_owner_document()) : nullptr;
  if (!c) return false;
  JSContext* ctx = c->engine_context();
  hvalue gx = hvalue::adopt(wrap_graphics(ctx, xg));
  if (painter(ctx, gx.get()) && v) v->refresh_element_area(e, {});
  return true;
}

bool canvas::draw_content(html::view*, gool::graphics* gx, html::element* e, gool::point origin) {
  if (!graphics) return false;
  tool::handle<gool::image> shown = graphics->finish();
  if (!shown) return false;
  gool::size box = e->get_size();
  gx->draw_image_in_rect_int(shown.ptr(), {origin.x, origin.y, origin.x + box.width, origin.y + box.height});
  return true;
}

}  // namespace qjs
