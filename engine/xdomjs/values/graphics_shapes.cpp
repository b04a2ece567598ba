// The Graphics2D members that draw: the current path stroked, filled or made the clip, and the
// rectangles and polygons drawn at once. Without a surface they do nothing.
#include <cmath>

#include "gool/path.h"
#include "tool/text/string.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/graphics_members.h"
#include "xdomjs/values/graphics_object.h"
#include "xdomjs/values/path_class.h"

namespace qjs::graphics_members {
namespace {

// A Path object given first is the path drawn, and the arguments after it are the member's own;
// otherwise the current path is built.
tool::handle<gool::path> chosen_path(xgraphics& xg, gool::graphics& g, int& argc, JSValueConst*& argv) {
  if (argc > 0)
    if (gool::path* given = path_of(argv[0])) {
      --argc, ++argv;
      return given;
    }
  return xg.path.build(g);
}

JSValue do_stroke(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g) return JS_UNDEFINED;
  tool::handle<gool::path> p = chosen_path(xg, *g, argc, argv);
  if (!p) return JS_UNDEFINED;
  xg.before_draw();
  g->draw_path(p.ptr(), false, true);
  return JS_UNDEFINED;
}

// "nonzero" and "evenodd" exactly; any other text leaves the path's rule as it is.
void apply_fill_rule(JSContext* ctx, gool::path& p, int argc, JSValueConst* argv) {
  if (argc < 1) return;
  tool::string rule = js_to_string(ctx, argv[0]);
  if (rule == "nonzero") p.set_even_odd(false);
  else if (rule == "evenodd") p.set_even_odd(true);
}

template <bool Clip>
JSValue do_fill_or_clip(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g) return JS_UNDEFINED;
  tool::handle<gool::path> p = chosen_path(xg, *g, argc, argv);
  if (!p) return JS_UNDEFINED;
  apply_fill_rule(ctx, *p, argc, argv);
  if constexpr (Clip) {
    g->push_clip_shape(p.ptr());
  } else {
    xg.before_draw();
    g->draw_path(p.ptr(), true, false);
  }
  return JS_UNDEFINED;
}

// Halves away from zero; numbers out of the integer range (NaN included) clear nothing.
bool rounded(float f, int& out) {
  float r = std::round(f);
  if (!(r > -2147483648.0f && r < 2147483647.0f)) return false;
  out = int(r);
  return true;
}

JSValue do_clear_rect(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  int n[4];
  bool usable = true;
  for (int i = 0; i < 4; ++i) usable = rounded(float_arg(ctx, argc, argv, i), n[i]) && usable;
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g || !usable) return JS_UNDEFINED;
  gool::rect area{n[0], n[1], int(int64_t(n[0]) + n[2]), int(int64_t(n[1]) + n[3])};
  xg.on_clear_area(area);
  g->clear_rect(area);
  return JS_UNDEFINED;
}

template <bool Fill>
JSValue do_rectangle(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  gool::rectf r{};
  if (argc > 0) r = xcontext(ctx).get_rect_args(js_args(argv, size_t(argc)));
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g) return JS_UNDEFINED;
  float left = std::fmin(r.left, r.right), top = std::fmin(r.top, r.bottom);
  xg.before_draw();
  g->rectangle({left, top}, {std::fabs(r.right - r.left), std::fabs(r.bottom - r.top)}, Fill, !Fill);
  return JS_UNDEFINED;
}

// Numbers pair up as x and y (a last one alone gets a y that is no number); any other value is
// one point.
tool::array<gool::pointf> polygon_points(JSContext* ctx, int argc, JSValueConst* argv) {
  tool::array<gool::pointf> points;
  for (int i = 0; i < argc; ++i) {
    if (JS_IsNumber(argv[i])) {
      float x = float(js_to_number(ctx, argv[i]));
      float y = i + 1 < argc ? float(js_to_number(ctx, argv[++i])) : NAN;
      points.push({x, y});
    } else {
      points.push(js_to_point(ctx, argv[i]));
    }
  }
  return points;
}

template <bool Fill>
JSValue do_polygon(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  tool::array<gool::pointf> points = polygon_points(ctx, argc, argv);
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g) return JS_UNDEFINED;
  for (const gool::pointf& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return JS_UNDEFINED;
  xg.before_draw();
  g->polygon(points, Fill, !Fill);
  return JS_UNDEFINED;
}

}  // namespace

JSValue stroke(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_stroke>(c, s, n, a); }
JSValue fill(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_fill_or_clip<false>>(c, s, n, a); }
JSValue clip(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_fill_or_clip<true>>(c, s, n, a); }
JSValue clear_rect(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_clear_rect>(c, s, n, a); }
JSValue fill_rect(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_rectangle<true>>(c, s, n, a); }
JSValue stroke_rect(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_rectangle<false>>(c, s, n, a); }
JSValue fill_polygon(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_polygon<true>>(c, s, n, a); }
JSValue stroke_polygon(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_polygon<false>>(c, s, n, a); }

}  // namespace qjs::graphics_members
