// Graphics2D "drawImage" in its three forms, chosen by which argument is a number (the ninth,
// else the fifth, else the third): at a point in the image's own size, into a rectangle, or a
// part of the image (whole source pixels) into a rectangle. Drawn at the global alpha.
#include <cmath>

#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/values/graphics_members.h"
#include "xdomjs/values/graphics_object.h"
#include "xdomjs/values/image_object.h"

namespace qjs::graphics_members {
namespace {

bool is_number_at(int argc, JSValueConst* argv, int i) { return i < argc && JS_IsNumber(argv[i]); }

gool::rectf destination_at(JSContext* ctx, int argc, JSValueConst* argv, int first, gool::sizef size) {
  float x = float_arg(ctx, argc, argv, first), y = float_arg(ctx, argc, argv, first + 1);
  if (size.width < 0) size = {float_arg(ctx, argc, argv, first + 2), float_arg(ctx, argc, argv, first + 3)};
  return {x, y, x + size.width, y + size.height};
}

bool is_finite_rect(const gool::rectf& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

JSValue do_draw_image(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  image_payload* payload = argc > 0 ? image_of(argv[0]) : nullptr;
  if (!payload || !payload->image) return JS_UNDEFINED;
  gool::image* img = payload->image.ptr();
  gool::size natural = img->get_size();
  gool::rectf source{0, 0, float(natural.width), float(natural.height)}, destination;
  constexpr gool::sizef from_arguments{-1, -1};
  if (is_number_at(argc, argv, 8)) {
    int32_t s[4];
    for (int i = 0; i < 4; ++i) s[i] = js_to_int(ctx, argv[1 + i]);
    source = {float(s[0]), float(s[1]), float(s[0]) + float(s[2]), float(s[1]) + float(s[3])};
    destination = destination_at(ctx, argc, argv, 5, from_arguments);
  } else if (is_number_at(argc, argv, 4)) {
    destination = destination_at(ctx, argc, argv, 1, from_arguments);
  } else if (is_number_at(argc, argv, 2)) {
    destination = destination_at(ctx, argc, argv, 1, {source.right, source.bottom});
  } else {
    return JS_UNDEFINED;
  }
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g || !is_finite_rect(destination)) return JS_UNDEFINED;
  xg.before_draw();
  // The surface applies the global alpha to every image it draws.
  g->draw_image_part_f(img, destination, source);
  return JS_UNDEFINED;
}

}  // namespace

JSValue draw_image(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_draw_image>(c, s, n, a); }

}  // namespace qjs::graphics_members
