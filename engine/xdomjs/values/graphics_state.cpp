// The Graphics2D members of the saved state and the translation. A translation re-expresses
// the recorded path in the new user space, so a path begun before it stays where it was drawn.
#include <cmath>

#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/graphics_members.h"
#include "xdomjs/values/graphics_object.h"

namespace qjs::graphics_members {
namespace {

JSValue do_save(JSContext* ctx, xgraphics& xg, int, JSValueConst*) {
  if (gool::graphics* g = xg.ensure_graphics(ctx)) g->save_state();
  return JS_UNDEFINED;
}

// Closes the layers and clips opened since the matching "save"; without one, nothing.
JSValue do_restore(JSContext* ctx, xgraphics& xg, int, JSValueConst*) {
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (g && g->state_depth() > 0) g->pop_to_level(g->state_depth() - 1);
  return JS_UNDEFINED;
}

JSValue do_translate(JSContext* ctx, xgraphics& xg, int argc, JSValueConst* argv) {
  gool::pointf by = argc > 0 ? xcontext(ctx).get_point_args(js_args(argv, size_t(argc))) : gool::pointf{0, 0};
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g || !std::isfinite(by.x) || !std::isfinite(by.y)) return JS_UNDEFINED;
  xg.path.transform({1, 0, 0, 1, -by.x, -by.y});
  g->translate(by);
  return JS_UNDEFINED;
}

}  // namespace

JSValue save(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_save>(c, s, n, a); }
JSValue restore(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_restore>(c, s, n, a); }
JSValue translate(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_translate>(c, s, n, a); }

}  // namespace qjs::graphics_members
