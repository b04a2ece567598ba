// The Graphics2D layers: "pushLayer" in its rectangle, path, mask and box forms, each with an
// opacity and the first and last with a filter, and "popLayer". Every layer pushed is counted
// in the surface's current state, so that "restore" and the end of a painter close it.
#include <algorithm>
#include <cmath>

#include "html/style/style.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/values/graphics_members.h"
#include "xdomjs/values/graphics_object.h"
#include "xdomjs/values/image_object.h"
#include "xdomjs/values/layer_filter.h"
#include "xdomjs/values/path_class.h"

namespace qjs::graphics_members {
namespace {

struct layer_options {
  uint8_t opacity = 255;
  tool::handle<gool::layer_filter> filter;
};

// v x 255 clamped to 0..255 and truncated; NaN is transparent.
uint8_t opacity_byte(double v) {
  if (!(v > 0)) return 0;
  return v >= 1 ? 255 : uint8_t(v * 255);
}

bool is_filter_value(JSContext* ctx, JSValueConst v) { return JS_IsString(v) || JS_IsArray(ctx, v) > 0; }

// A number is the opacity, a string or array the filter; later ones win, others are ignored.
void read_layer_extra(JSContext* ctx, xgraphics& xg, JSValueConst v, layer_options& out) {
  if (JS_IsNumber(v))
    out.opacity = opacity_byte(js_to_number(ctx, v));
  else if (is_filter_value(ctx, v))
    out.filter = make_layer_filter(ctx, xg, v);
}

uint8_t opacity_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  if (i >= argc) return 255;
  if (!JS_IsNumber(argv[i])) throw om::type_error("opacity shall be a float");
  return opacity_byte(js_to_number(ctx, argv[i]));
}

// Counts a layer the back end took: its layer depth grew.
template <class Push>
void push_counted(gool::graphics& g, Push push) {
  int before = g.layer_depth();
  push();
  if (g.layer_depth() > before) ++g.layer_count_ref().layer_count;
}

// The part of the rectangle that can reach the surface's visible area (its box in user space),
// in whole units: a layer asked far larger than the surface would be an offscreen target that
// large.
gool::rect layer_area(gool::graphics& g, gool::rectf r) {
  constexpr float reach = 1 << 24;
  gool::rectf bound{-reach, -reach, reach, reach};
  if (gool::rect c = g.clip_box; !c.is_empty()) {
    gool::pointf corners[4] = {{float(c.left), float(c.top)}, {float(c.right), float(c.top)},
                               {float(c.right), float(c.bottom)}, {float(c.left), float(c.bottom)}};
    g.screen_to_world_points({corners, 4});
    gool::rectf seen{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const gool::pointf& p : corners)
      seen = {std::min(seen.left, p.x), std::min(seen.top, p.y), std::max(seen.right, p.x), std::max(seen.bottom, p.y)};
    if (std::isfinite(seen.left + seen.top + seen.right + seen.bottom))
      bound = {std::max(bound.left, seen.left - 1), std::max(bound.top, seen.top - 1), std::min(bound.right, seen.right + 1),
               std::min(bound.bottom, seen.bottom + 1)};
  }
  auto clamp = [](float v, float low, float high) { return std::min(std::max(v, low), high); };
  return {int(std::floor(clamp(r.left, bound.left, bound.right))), int(std::floor(clamp(r.top, bound.top, bound.bottom))),
          int(std::ceil(clamp(r.right, bound.left, bound.right))), int(std::ceil(clamp(r.bottom, bound.top, bound.bottom)))};
}

void push_rect_form(JSContext* ctx, xgraphics& xg, gool::graphics& g, int argc, JSValueConst* argv) {
  static constexpr const char* errors[] = {"x shall be a number", "y shall be a number", "width shall be a number",
                                           "height shall be a number"};
  float n[4];
  for (int i = 0; i < 4; ++i) {
    if (!JS_IsNumber(argv[i])) throw om::type_error(errors[i]);
    n[i] = float(js_to_number(ctx, argv[i]));
  }
  layer_options o;
  for (int i = 4; i < argc; ++i) read_layer_extra(ctx, xg, argv[i], o);
  if (!std::isfinite(n[0] + n[1] + n[2] + n[3])) return;
  g.begin_filter_layer(layer_area(g, {n[0], n[1], n[0] + n[2], n[1] + n[3]}), o.opacity, o.filter.ptr());
}

// The box of the host element by its name, in its device pixels from its content origin.
gool::rect element_box(html::view* v, html::element* e, tool::string name) {
  if (name == "border-box" || name == "background-area") return e->border_box(v);
  if (name == "padding-box") return e->padding_box(v, 0);
  if (name == "margin-box") return e->margin_box(v, 0);
  if (name == "client-box") return e->get_viewport_rect(v);
  if (name == "content-box" || name == "inner-box") {
    gool::size sz = e->get_size();
    return {0, 0, sz.width, sz.height};
  }
  throw om::type_error("unknown box specifier");
}

void push_element_box(html::view* v, html::element* e, gool::graphics& g, const tool::string& name, const layer_options& o) {
  gool::rect box = element_box(v, e, name);
  if (name == "background-area" && !o.filter) {
    gool::rect straight;
    if (tool::handle<gool::path> rounded = e->get_style(v)->rounded_box_path(v, &g, box, straight, e)) {
      push_counted(g, [&] { g.push_path_layer(rounded.ptr(), 255); });
      return;
    }
    g.begin_filter_layer(box, 255, nullptr);
    return;
  }
  g.begin_filter_layer(box, o.opacity, o.filter.ptr());
}

void push_box_form(JSContext* ctx, xgraphics& xg, gool::graphics& g, int argc, JSValueConst* argv) {
  tool::string name = js_to_string(ctx, argv[0]);
  layer_options o;
  if (argc > 1) read_layer_extra(ctx, xg, argv[1], o);
  if (argc > 2 && JS_IsNumber(argv[2])) o.opacity = opacity_byte(js_to_number(ctx, argv[2]));
  html::element* e = xg.element.ptr();
  html::view* v = xg.view.ptr();
  if (!e || e->is_document() || !v) throw om::type_error("layer shape is applicable only to element's graphics");
  // The boxes are in device pixels: the script's scale is taken off while the layer is pushed.
  gool::point dpi = v->get_resolution();
  gool::sizef down{96.0f / float(dpi.x), 96.0f / float(dpi.y)};
  g.scale(down, {0, 0});
  push_element_box(v, e, g, name, o);
  g.scale({1 / down.width, 1 / down.height}, {0, 0});
}

JSValue do_push_layer(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g) return JS_UNDEFINED;
  if (argc >= 4 && argc <= 6) {
    push_rect_form(ctx, xg, *g, argc, argv);
  } else if ((argc == 1 || argc == 2) && path_of(argv[0])) {
    uint8_t opacity = opacity_arg(ctx, argc, argv, 1);
    push_counted(*g, [&] { g->push_path_layer(path_of(argv[0]), opacity); });
  } else if ((argc == 2 || argc == 3) && image_of(argv[0])) {
    gool::image* mask = image_of(argv[0])->image.ptr();
    bool luminance = JS_ToBool(ctx, argv[1]) > 0;
    uint8_t opacity = opacity_arg(ctx, argc, argv, 2);
    if (!mask) return JS_UNDEFINED;
    gool::size sz = mask->get_size();
    push_counted(*g, [&] { g->push_mask_layer(mask, {0, 0, sz.width, sz.height}, luminance, opacity); });
  } else if (argc >= 1 && argc <= 3 && JS_IsString(argv[0])) {
    push_box_form(ctx, xg, *g, argc, argv);
  } else {
    throw om::type_error("unrecognized parameters");
  }
  return JS_UNDEFINED;
}

// Closes the last layer of the current state only: layers the surface had before stay open.
JSValue do_pop_layer(JSContext* ctx, xgraphics& xg, int, JSValueConst*) {
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g || g->layer_count_ref().layer_count <= 0) return JS_UNDEFINED;
  int before = g->layer_depth();
  g->pop_layer();
  if (g->layer_depth() < before) --g->layer_count_ref().layer_count;
  return JS_UNDEFINED;
}

}  // namespace

JSValue push_layer(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_push_layer>(c, s, n, a); }
JSValue pop_layer(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_pop_layer>(c, s, n, a); }

}  // namespace qjs::graphics_members
