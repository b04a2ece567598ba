// Element painters. Each running painter keeps a frame on the thread's chain of running
// painters, so that a painter whose element is already being painted by script, or an
// ancestor of one, draws nothing of its own: a painter that draws its element or an ancestor
// ends instead of recursing.
#include "xdomjs/values/element_painter.h"

#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/script_word.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/graphics_object.h"
#include "xdomjs/values/painter_surface.h"

namespace qjs {
namespace {

// A frame of the chain for as long as the painter runs.
struct running_painter;
thread_local running_painter* innermost_painter = nullptr;
thread_local int painters_paused = 0;

struct running_painter {
  explicit running_painter(html::element* e) : element(e), outer(innermost_painter) { innermost_painter = this; }
  ~running_painter() { innermost_painter = outer; }
  running_painter(const running_painter&) = delete;
  running_painter& operator=(const running_painter&) = delete;
  html::element* element;
  running_painter* outer;
};

bool is_ancestor_or_self(const html::element* a, const html::element* e) {
  for (const html::element* p = e; p; p = p->parent())
    if (p == a) return true;
  return false;
}

// True when a painter runs for the element or one of its descendants.
bool painting_within(const html::element* e) {
  for (running_painter* r = innermost_painter; r; r = r->outer)
    if (is_ancestor_or_self(e, r->element)) return true;
  return false;
}

}  // namespace

bool call_element_painter(JSContext* ctx, html::element* e, gool::graphics* g, gool::point origin, JSAtom atom) {
  if (!g || painters_paused > 0 || painting_within(e)) return false;
  hvalue self = hvalue::adopt(stored_object(ctx, e->script()));
  if (!self.is_object()) return false;
  hvalue painter = hvalue::adopt(JS_GetProperty(ctx, self.get(), atom));
  xcontext x(ctx);
  if (JS_IsException(painter.get())) {
    x.report_exception();
    return false;
  }
  if (!JS_IsFunction(ctx, painter.get())) return false;
  html::element_handle hold(e);
  tool::handle<xgraphics> xg(new xgraphics(x.get_view(), e, g));
  running_painter frame(e);
  bool result = false;
  {
    painter_surface surface(x.get_view(), g);
    xg->base_depth = g->state_depth();
    g->translate({float(origin.x), float(origin.y)});
    xg->reset_state(ctx, {0, 0});
    try {
      result = call_painter_function(ctx, painter.get(), self.get(), xg.ptr());
    } catch (const exec_exception&) {
      x.report_exception();
    }
  }
  // A Graphics object the painter kept draws nothing once its pass has ended.
  xg->release_surface();
  return result;
}

nested_drawing_scope::nested_drawing_scope(html::element* e) : paused_(e && painting_within(e)) {
  if (paused_) ++painters_paused;
}

nested_drawing_scope::~nested_drawing_scope() {
  if (paused_) --painters_paused;
}

}  // namespace qjs
