// The Graphics2D members of the saved state. "restore" closes the layers and clips opened since
// the matching "save" and re-expresses the recorded path in the user space it brings back, so a
// path begun before it stays where it was drawn.
#include "xdomjs/values/graphics_members.h"
#include "xdomjs/values/graphics_object.h"

namespace qjs::graphics_members {
namespace {

JSValue do_save(JSContext* ctx, xgraphics& xg, int, JSValueConst*) {
  if (gool::graphics* g = xg.ensure_graphics(ctx)) g->save_state();
  return JS_UNDEFINED;
}

// Without a matching "save", nothing.
JSValue do_restore(JSContext* ctx, xgraphics& xg, int, JSValueConst*) {
  gool::graphics* g = xg.ensure_graphics(ctx);
  if (!g || g->state_depth() <= xg.base_depth) return JS_UNDEFINED;
  gool::affine_matrix before = g->get_transform();
  g->pop_to_level(g->state_depth() - 1);
  gool::affine_matrix back = g->get_transform();
  if (back.invert()) {
    before.multiply(back);
    xg.path.transform(before);
  }
  return JS_UNDEFINED;
}

}  // namespace

JSValue save(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_save>(c, s, n, a); }
JSValue restore(JSContext* c, JSValueConst s, int n, JSValueConst* a) { return chained_member<do_restore>(c, s, n, a); }

}  // namespace qjs::graphics_members
