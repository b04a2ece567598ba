// The painter of an Image draws into the image's bitmap: this is the document, the one
// argument a Graphics2D over a surface on the bitmap whose units are those the image's size
// was written in. The surface goes when the painter returns, which puts its pixels into the
// bitmap; a Graphics object the painter kept draws nothing afterwards.
#include <optional>

#include "gool/application.h"
#include "html/dom/document.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/graphics_object.h"
#include "xdomjs/values/image_members.h"
#include "xdomjs/values/painter_surface.h"

namespace qjs {

void call_image_painter(JSContext* ctx, gool::bitmap* target, JSValueConst painter, float sx, float sy) {
  xcontext x(ctx);
  html::document* d = x.get_document();
  hvalue self = hvalue::adopt(d ? document_to_js(ctx, d) : JS_UNDEFINED);
  gool::application* app = gool::application::current();
  tool::handle<gool::graphics> g = app ? app->create_bits_graphics(target, gool::application::keep_bitmap_content) : nullptr;
  tool::handle<xgraphics> xg(new xgraphics(x.get_view(), d, g.ptr()));
  bool threw = false;
  {
    std::optional<painter_surface> surface;
    if (g) {
      surface.emplace(x.get_view(), g.ptr());
      xg->base_depth = g->state_depth();
      xg->reset_state(ctx, {sx, sy});
    }
    try {
      call_painter_function(ctx, painter, self.get(), xg.ptr());
    } catch (const exec_exception&) {
      threw = true;
    }
  }
  xg->release_surface();
  if (threw) throw exec_exception();
}

}  // namespace qjs
