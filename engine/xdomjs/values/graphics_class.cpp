// The Graphics2D class frame. A Graphics object's opaque word is null or one counted reference
// to the script graphics object it draws through, which the finalizer releases; one constructed
// from script holds none.
#include "xdomjs/values/graphics_class.h"

#include "tool/resource.h"
#include "xdomjs/values/brush_class.h"
#include "xdomjs/values/color_class.h"
#include "xdomjs/values/image_class.h"
#include "xdomjs/values/path_class.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/values/point_class.h"
#include "xdomjs/values/rect_class.h"
#include "xdomjs/values/size_class.h"
#include "xdomjs/values/text_class.h"
#include "xdomjs/values/text_metrics_class.h"

namespace qjs {
namespace {

JSClassID graphics_class_id;

void finalize_graphics(JSRuntime*, JSValue v) {
  if (auto* g = static_cast<tool::resource*>(JS_GetOpaque(v, graphics_class_id))) g->release();
}

JSValue construct_graphics(JSContext* ctx, JSValueConst new_target, int, JSValueConst*) {
  hvalue proto = hvalue::adopt(JS_GetPropertyStr(ctx, new_target, "prototype"));
  if (JS_IsException(proto.get())) return JS_EXCEPTION;
  return JS_NewObjectProtoClass(ctx, proto.get(), graphics_class_id);
}

}  // namespace

void register_graphics(JSContext* ctx) {
  JS_NewClassID(&graphics_class_id);
  JSRuntime* rt = JS_GetRuntime(ctx);
  if (!JS_IsRegisteredClass(rt, graphics_class_id)) {
    JSClassDef def{};
    def.class_name = "Graphics2D";
    def.finalizer = finalize_graphics;
    JS_NewClass(rt, graphics_class_id, &def);
  }
  static const JSCFunctionListEntry members[] = {
      entry::string_property("[Symbol.toStringTag]", "Graphics2D", JS_PROP_CONFIGURABLE),
  };
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, members, int(std::size(members)));
  hvalue ctor = hvalue::adopt(JS_NewCFunction2(ctx, construct_graphics, "Graphics", 2, JS_CFUNC_constructor, 0));
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  JS_DefinePropertyValueStr(ctx, global.get(), "Graphics", ctor.dup(ctx), JS_PROP_CONFIGURABLE);
  JS_SetConstructor(ctx, ctor.get(), proto);
  JS_SetClassProto(ctx, graphics_class_id, proto);
  register_color_class(ctx, ctor.get());
  path_class_register(ctx, ctor.get());
  brush_class_register(ctx, ctor.get());
  register_rect_class(ctx, ctor.get());
  register_point_class(ctx, ctor.get());
  register_size_class(ctx, ctor.get());
  register_image_class(ctx, ctor.get());
  text_class_register(ctx, ctor.get());
  text_metrics_class_register(ctx, ctor.get());
}

}  // namespace qjs
