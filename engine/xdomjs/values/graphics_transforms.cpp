// The Graphics2D members that change the transform. The current path is kept in user space,
// so each change but "setTransform" re-expresses it by the change's inverse: points already
// recorded stay where they are on the surface. A change with no inverse (a singular matrix,
// a scale by zero) moves the transform and leaves the path as it is; one with a number that is
// not finite changes nothing.
#include <cmath>

#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/values/geometry_coercions.h"
#include "xdomjs/values/graphics_members.h"
#include "xdomjs/values/graphics_object.h"

namespace qjs::graphics_members {
namespace {

// m applies first, in the user space in force.
void change_transform(xgraphics& xg, gool::graphics& g, gool::affine_matrix m, bool re_express) {
  if (!m.is_finite()) return;
  g.multiply_transform(m);
  if (re_express && m.invert()) xg.path.transform(m);
}

gool::affine_matrix matrix_args(JSContext* ctx, int argc, JSValueConst* argv) {
  float n[6];
  for (int i = 0; i < 6; ++i) n[i] = float_arg(ctx, argc, argv, i);
  return {n[0], n[1], n[2], n[3], n[4], n[5]};
}

JSValue do_translate(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  gool::pointf by = point_args(ctx, argc, argv);
  if (gool::graphics* g = xg.ensure_graphics(ctx)) change_transform(xg, *g, {1, 0, 0, 1, by.x, by.y}, true);
  return JS_UNDEFINED;
}

JSValue do_scale(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  gool::sizef by = size_args(ctx, argc, argv);
  constexpr float least = 1e-7f;
  bool invertible = std::fabs(by.width) > least && std::fabs(by.height) > least;
  if (gool::graphics* g = xg.ensure_graphics(ctx)) change_transform(xg, *g, {by.width, 0, 0, by.height, 0, 0}, invertible);
  return JS_UNDEFINED;
}

// The pivot's coordinates count only when they are numbers.
float pivot_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  return i < argc && JS_IsNumber(argv[i]) ? float(js_to_number(ctx, argv[i])) : 0.0f;
}

JSValue do_rotate(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  float angle = float_arg(ctx, argc, argv, 0);
  float cx = pivot_arg(ctx, argc, argv, 1), cy = pivot_arg(ctx, argc, argv, 2);
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g) return JS_UNDEFINED;
  float c = std::cos(angle), s = std::sin(angle);
  change_transform(xg, *g, {c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy}, true);
  return JS_UNDEFINED;
}

JSValue do_transform(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  gool::affine_matrix m = matrix_args(ctx, argc, argv);
  if (gool::graphics* g = xg.ensure_graphics(ctx)) change_transform(xg, *g, m, true);
  return JS_UNDEFINED;
}

// The matrix also becomes the base transform; the path is not re-expressed.
JSValue do_set_transform(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  gool::affine_matrix m = matrix_args(ctx, argc, argv);
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g || !m.is_finite()) return JS_UNDEFINED;
  g->set_transform(m);
  xg.base_transform = m;
  return JS_UNDEFINED;
}

// User space becomes the surface's device space; the path is re-expressed there.
JSValue do_reset_transform(JSContext* ctx, xgraphics& xg, int, JSValueConst*) {
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g) return JS_UNDEFINED;
  xg.path.transform(g->get_transform());
  g->set_transform({});
  return JS_UNDEFINED;
}

}  // namespace

JSValue translate(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_translate>(c, s, n, a); }
JSValue scale(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_scale>(c, s, n, a); }
JSValue rotate(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_rotate>(c, s, n, a); }
JSValue transform(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_transform>(c, s, n, a); }
JSValue set_transform(JSContext* c, JSValueConst s, int n, JSValueConst* a) {
  return chained_member<do_set_transform>(c, s, n, a);
}
JSValue reset_transform(JSContext* c, JSValueConst s, int n, JSValueConst* a) {
  return chained_member<do_reset_transform>(c, s, n, a);
}

}  // namespace qjs::graphics_members
