// Graphics2D "draw": a Path, Text, Image or Element object drawn at the options' point ("x",
// "y"), each with options of its own; any other value draws nothing. Text and elements are
// drawn at the view's device-pixel scale, in a state of their own that is unwound afterwards.
#include <algorithm>
#include <cmath>

#include "gool/float_geometry.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/graphics_element.h"
#include "xdomjs/values/graphics_members.h"
#include "xdomjs/values/graphics_object.h"
#include "xdomjs/values/image_object.h"
#include "xdomjs/values/path_class.h"
#include "xdomjs/values/text_class.h"
#include "xdomjs/values/unit_coercions.h"

namespace qjs::graphics_members {
namespace {

// The options object, or undefined when the second argument is none.
struct draw_options {
  JSContext* ctx;
  JSValueConst object;
  bool given() const { return JS_IsObject(object); }
  float number(const char* name, float default_value) const {
    return given() ? xcontext(ctx).get_float_option(object, name, default_value) : default_value;
  }
  int32_t integer(const char* name, int32_t default_value) const {
    return given() ? xcontext(ctx).get_int_option(object, name, default_value) : default_value;
  }
  // Absent or undefined: false; otherwise its truthiness.
  bool flag(const char* name) const {
    hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx, object, name));
    if (JS_IsException(v.get())) throw exec_exception();
    return JS_ToBool(ctx, v.get()) > 0;
  }
};

// The size in 1/96-inch units of one device pixel of the view; (1, 1) without one.
gool::pointf device_pixel_size(const xgraphics& xg) {
  html::view* v = xg.view.ptr();
  return v ? v->get_resolution_provider().pixels_to_dips_f({1, 1}) : gool::pointf{1, 1};
}

// Runs draw in a state of its own on the surface, scaled to device pixels from the point.
template <class F>
void in_own_state(gool::graphics& g, gool::pointf at, gool::pointf scale, F&& draw) {
  int level = g.save_state();
  g.layer_count_ref().layer_count = 0;
  g.translate(at);
  g.scale({scale.x, scale.y}, {0, 0});
  draw();
  g.pop_to_level(level);
}

void draw_path_object(xgraphics& xg, gool::graphics& g, gool::path* p, const draw_options& o, gool::pointf at) {
  bool fill = true, stroke = true;
  if (o.given()) {
    fill = o.flag("fill"), stroke = o.flag("stroke");
    if (!fill && !stroke) fill = true;
  }
  xg.before_draw();
  gool::affine_matrix kept = g.get_transform();
  g.translate(at);
  g.draw_path(p, fill, stroke);
  g.set_transform(kept);
}

void draw_text_object(xgraphics& xg, gool::graphics& g, gool::text_layout* t, const draw_options& o, gool::pointf at) {
  gool::argb fill = 0;
  if (o.given()) {
    hvalue v = hvalue::adopt(JS_GetPropertyStr(o.ctx, o.object, "fill"));
    if (JS_IsException(v.get())) throw exec_exception();
    if (!JS_IsUndefined(v.get())) fill = js_to_color(o.ctx, v.get());
  }
  int32_t alignment = o.integer("alignment", 0);
  gool::pointf px = device_pixel_size(xg);
  gool::sizef s = t->box_size();
  gool::rectf box{at.x, at.y, at.x + s.width * px.x, at.y + s.height * px.y};
  if (alignment) box = gool::geom::move_to(box, alignment, at);
  xg.before_draw();
  in_own_state(g, {box.left, box.top}, px, [&] { g.draw_text_layout(t, {0, 0}, (fill >> 24) ? fill : 0); });
}

void draw_image_object(xgraphics& xg, gool::graphics& g, gool::image* img, const draw_options& o, gool::pointf at) {
  gool::size natural = img->get_size();
  float w = o.number("width", float(natural.width)), h = o.number("height", float(natural.height));
  int32_t sx = o.integer("srcX", 0), sy = o.integer("srcY", 0);
  int32_t sw = o.integer("srcWidth", natural.width), sh = o.integer("srcHeight", natural.height);
  float opacity = o.number("opacity", 1);
  gool::rectf destination{at.x, at.y, at.x + w, at.y + h};
  if (!std::isfinite(destination.right) || !std::isfinite(destination.bottom) || !std::isfinite(opacity)) return;
  xg.before_draw();
  // Its own opacity, not the global alpha, which the surface would apply besides.
  float& global_alpha = g.layer_count_ref().global_alpha;
  float kept = global_alpha;
  global_alpha = 1;
  // Opacities past 1 draw opaque (their low 8 bits would wrap 1.5 round to about half).
  g.draw_image_part_f(img, destination, {float(sx), float(sy), float(sx) + float(sw), float(sy) + float(sh)},
                      uint8_t(std::clamp(opacity, 0.0f, 1.0f) * 255));
  global_alpha = kept;
}

void draw_element_object(xgraphics& xg, gool::graphics& g, html::element* e, gool::pointf at) {
  html::view* v = xg.view.ptr();
  if (!v) return;
  xg.before_draw();
  in_own_state(g, {0, 0}, device_pixel_size(xg), [&] {
    draw_element_for_script(v, g, *e, {int(at.x), int(at.y)});
  });
}

JSValue do_draw(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  if (argc == 0) return JS_UNDEFINED;
  draw_options o{ctx, argc > 1 ? argv[1] : JS_UNDEFINED};
  gool::pointf at{o.number("x", 0), o.number("y", 0)};
  gool::path* path = path_of(argv[0]);
  gool::text_layout* text = path ? nullptr : text_layout_of(argv[0]);
  image_payload* image = path || text ? nullptr : image_of(argv[0]);
  html::element* element = path || text || image ? nullptr : element_of(ctx, argv[0]);
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g || !std::isfinite(at.x) || !std::isfinite(at.y)) return JS_UNDEFINED;
  if (path) draw_path_object(xg, *g, path, o, at);
  else if (text) draw_text_object(xg, *g, text, o, at);
  else if (image && image->image) draw_image_object(xg, *g, image->image.ptr(), o, at);
  else if (element) draw_element_object(xg, *g, element, at);
  return JS_UNDEFINED;
}

}  // namespace

JSValue draw(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_draw>(c, s, n, a); }

}  // namespace qjs::graphics_members
