// Graphics.Brush: the four factories, the type code and colour stops of gradients.
#include "xdomjs/values/brush_class.h"

#include <iterator>

#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/image_object.h"
#include "xdomjs/values/unit_coercions.h"

namespace qjs {
namespace {

JSClassID brush_class_id;

constexpr gool::argb brush_default_color = 0xFF000000;

void finalize_brush(JSRuntime*, JSValue v) {
  if (auto* b = static_cast<gool::brush*>(JS_GetOpaque(v, brush_class_id))) b->release();
}

// The factories' numbers as floats; a missing one counts as 0.
template <size_t N>
void brush_numbers(JSContext* ctx, int argc, JSValueConst* argv, float (&out)[N]) {
  for (size_t i = 0; i < N; ++i) out[i] = int(i) < argc ? float(js_to_number(ctx, argv[i])) : 0.f;
}

JSValue create_linear(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  float n[4];
  brush_numbers(ctx, argc, argv, n);
  tool::handle<gool::brush> b(new gool::linear_brush({n[0], n[1]}, {n[2], n[3]}));
  return xcontext(ctx).wrap_brush(b.ptr());
}

JSValue create_radial(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  float n[3];
  brush_numbers(ctx, argc, argv, n);
  // The back end's order: centre, the origin's offset from it, radii.
  const float numbers[6] = {n[0], n[1], 0, 0, n[2], n[2]};
  tool::handle<gool::brush> b(new gool::radial_brush(numbers));
  return xcontext(ctx).wrap_brush(b.ptr());
}

JSValue create_solid(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  gool::argb color = argc > 0 ? js_to_color(ctx, argv[0]) : brush_default_color;
  tool::handle<gool::brush> b(new gool::solid_brush(color));
  return xcontext(ctx).wrap_brush(b.ptr());
}

JSValue create_tile(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  image_payload* payload = image_of(arg_at(argc, argv, 0));
  tool::handle<gool::brush> b(new gool::tile_brush(payload ? payload->image.ptr() : nullptr));
  return xcontext(ctx).wrap_brush(b.ptr());
}

gool::brush& this_brush(JSValueConst self) {
  gool::brush* b = brush_of(self);
  if (!b) throw om::type_error("Graphics.Brush expected");
  return *b;
}

JSValue brush_type(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, this_brush(self).get_type()); }

JSValue brush_add_color_stop(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  gool::argb color = argc > 1 ? js_to_color(ctx, argv[1]) : brush_default_color;
  float position = argc > 0 ? float(js_to_number(ctx, argv[0])) : 0.f;
  gool::brush& b = this_brush(self);
  if (!b.is_gradient()) throw om::type_error("not a gradient brush");
  tool::array<gool::color_stop>& stops = static_cast<gool::gradient_brush&>(b).stops();
  size_t n = stops.length();
  if (!tool::resize_color_stop(stops, n + 1)) throw std::bad_alloc();
  stops[n] = {color, position};
  return xcontext(ctx).wrap_brush(&b);
}

}  // namespace

gool::brush* brush_of(JSValueConst v) { return static_cast<gool::brush*>(JS_GetOpaque(v, brush_class_id)); }

JSValue xcontext::wrap_brush(gool::brush* b) {
  if (!b) return JS_NULL;
  hvalue proto = hvalue::adopt(JS_GetClassProto(ctx_, brush_class_id));
  JSValue obj = JS_NewObjectProtoClass(ctx_, proto.get(), brush_class_id);
  if (JS_IsException(obj)) return obj;
  b->add_ref();
  JS_SetOpaque(obj, b);
  return obj;
}

void brush_class_register(JSContext* ctx, JSValueConst graphics_ctor) {
  JS_NewClassID(&brush_class_id);
  JSRuntime* rt = JS_GetRuntime(ctx);
  if (!JS_IsRegisteredClass(rt, brush_class_id)) {
    JSClassDef def{};
    def.class_name = "Brush";
    def.finalizer = finalize_brush;
    JS_NewClass(rt, brush_class_id, &def);
  }
  static const JSCFunctionListEntry members[] = {
      entry::string_property("[Symbol.toStringTag]", "Brush", JS_PROP_CONFIGURABLE),
      entry::getter("type", guarded_getter<brush_type>),
      entry::method("addColorStop", 2, guarded<brush_add_color_stop>),
  };
  static const JSCFunctionListEntry statics[] = {
      entry::int_property("HOLLOW", 0, JS_PROP_CONFIGURABLE),
      entry::int_property("SOLID", gool::brush::solid, JS_PROP_CONFIGURABLE),
      entry::int_property("LINEAR", gool::brush::linear, JS_PROP_CONFIGURABLE),
      entry::int_property("RADIAL", gool::brush::radial, JS_PROP_CONFIGURABLE),
      entry::int_property("TILE", gool::brush::tile, JS_PROP_CONFIGURABLE),
      entry::int_property("EXPAND", 5, JS_PROP_CONFIGURABLE),
      entry::method("createLinearGradient", 4, guarded<create_linear>),
      entry::method("createRadialGradient", 3, guarded<create_radial>),
      entry::method("createSolid", 1, guarded<create_solid>),
      entry::method("createTile", 1, guarded<create_tile>),
  };
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, members, int(std::size(members)));
  hvalue ctor = hvalue::adopt(JS_NewCFunction2(ctx, not_constructible, "Brush", 2, JS_CFUNC_constructor, 0));
  JS_SetPropertyFunctionList(ctx, ctor.get(), statics, int(std::size(statics)));
  JS_SetConstructor(ctx, ctor.get(), proto);
  JS_SetClassProto(ctx, brush_class_id, proto);
  JS_DefinePropertyValueStr(ctx, graphics_ctor, "Brush", ctor.dup(ctx), JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
