// Texts come from html::view::create_text_layout, which makes standalone texts; the cast is
// checked all the same so that any other layout answers as one without a block.
#include "xdomjs/values/text_layout_access.h"

#include "gool/resolution_provider.h"
#include "html/layout/standalone_text.h"
#include "html/view/view.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {

html::element* inner_block(gool::text_layout& t) {
  auto* s = dynamic_cast<html::standalone_text*>(&t);
  return s ? s->block() : nullptr;
}

float text_scale(JSContext* ctx) {
  html::view* v = xcontext(ctx).get_view();
  gool::resolution_provider& rp = v ? v->get_resolution_provider() : gool::default_resolution_provider();
  int dpi = rp.get_resolution().y;
  return dpi > 0 ? float(dpi) / 96.0f : 1.0f;
}

}  // namespace qjs
