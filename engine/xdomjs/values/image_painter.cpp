// The painter of an Image is called with this = the document and one Graphics2D argument.
// Until Graphics2D objects draw through a surface of their own, the argument is one made by
// the global constructor, over no surface: the painter runs, its calls draw nothing.
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/image_members.h"

namespace qjs {

void call_image_painter(JSContext* ctx, gool::bitmap*, JSValueConst painter, float, float) {
  xcontext x(ctx);
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  hvalue graphics_class = hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), "Graphics"));
  hvalue gx = hvalue::adopt(JS_CallConstructor(ctx, graphics_class.get(), 0, nullptr));
  if (JS_IsException(gx.get())) throw exec_exception();
  hvalue self = hvalue::adopt(x.get_document() ? document_to_js(ctx, x.get_document()) : JS_UNDEFINED);
  JSValueConst args[] = {gx.get()};
  hvalue result = hvalue::adopt(JS_Call(ctx, painter, self.get(), 1, args));
  if (JS_IsException(result.get())) throw exec_exception();
}

}  // namespace qjs
