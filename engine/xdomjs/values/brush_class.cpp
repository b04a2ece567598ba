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
#include "xdomjs/values/resource_class_frame.h"
#include "xdomjs/values/unit_coercions.h"

namespace qjs {
namespace {

// Each factory reads its script arguments, allocates a gool brush and passes it through
// xcontext::wrap_brush, which makes a script object of the class described here. brush_of goes the
// other way, and the type getter and addColorStop reach their brush through it. Registration puts
// the class on the Graphics constructor first, then adds the constants and factories to the
// class's own constructor.
resource_class brush_class{.class_name = "Brush", .constructor_name = "Brush", .property = "Brush"};

constexpr gool::argb brush_default_color = 0xFF000000;

// The factories' numbers as floats; a missing one counts as 0.
template <size_t N>
void brush_numbers(JSContext* ctx, int argc, JSValueConst* argv, float (&out)[N]) {
  // Only an absent argument skips the conversion; an undefined passed explicitly still goes
  // through js_to_number. Arguments beyond N are ignored.
  for (size_t i = 0; i < N; ++i) out[i] = int(i) < argc ? float(js_to_number(ctx, argv[i])) : 0.f;
}

}  // namespace

JSValue brush_create_linear(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  float n[4];
  brush_numbers(ctx, argc, argv, n);
  // The handle owns the new brush while it is being wrapped and drops its reference on return, so
  // the script object's own reference keeps the brush alive.
  tool::handle<gool::brush> b(new gool::linear_brush({n[0], n[1]}, {n[2], n[3]}));
  return xcontext(ctx).wrap_brush(b.ptr());
}

JSValue brush_create_radial(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  float n[3];
  brush_numbers(ctx, argc, argv, n);
  // The back end's order: centre, the origin's offset from it, radii.
  const float numbers[6] = {n[0], n[1], 0, 0, n[2], n[2]};
  // One script radius serves both axes: (50, 40, 20) becomes {50, 40, 0, 0, 20, 20}, a circle
  // whose origin is at its centre.
  tool::handle<gool::brush> b(new gool::radial_brush(numbers));
  return xcontext(ctx).wrap_brush(b.ptr());
}

namespace {

JSValue create_solid(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  gool::argb color = argc > 0 ? js_to_color(ctx, argv[0]) : brush_default_color;
  tool::handle<gool::brush> b(new gool::solid_brush(color));
  return xcontext(ctx).wrap_brush(b.ptr());
}

JSValue create_tile(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  // An argument that holds no image doesn't throw here; the tile brush is then made with a null
  // image.
  image_payload* payload = image_of(arg_at(argc, argv, 0));
  tool::handle<gool::brush> b(new gool::tile_brush(payload ? payload->image.ptr() : nullptr));
  return xcontext(ctx).wrap_brush(b.ptr());
}

// Throws a C++ exception for a foreign receiver, so the functions that call it enter the member
// table only through guarded or guarded_getter.
gool::brush& this_brush(JSValueConst self) {
  gool::brush* b = brush_of(self);
  if (!b) throw om::type_error("Graphics.Brush expected");
  return *b;
}

JSValue brush_type(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, this_brush(self).get_type()); }

JSValue brush_add_color_stop(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // Both arguments are converted before the stops are touched, so a conversion that throws leaves
  // the gradient as it was.
  gool::argb color = argc > 1 ? js_to_color(ctx, argv[1]) : brush_default_color;
  float position = argc > 0 ? float(js_to_number(ctx, argv[0])) : 0.f;
  gool::brush& b = this_brush(self);
  // This check must come before the static_cast below, which is valid only for gradient brushes.
  if (!b.is_gradient()) throw om::type_error("not a gradient brush");
  tool::array<gool::color_stop>& stops = static_cast<gool::gradient_brush&>(b).stops();
  size_t n = stops.length();
  // The array has to grow before index n exists. Stops are appended in call order and not sorted
  // by position here.
  if (!tool::resize_color_stop(stops, n + 1)) throw std::bad_alloc();
  stops[n] = {color, position};
  // Wraps the same brush again, so chained addColorStop calls extend one list of stops.
  return xcontext(ctx).wrap_brush(&b);
}

}  // namespace

// The downcast relies on wrap_brush being what creates objects of this class, always from a
// gool::brush.
gool::brush* brush_of(JSValueConst v) { return static_cast<gool::brush*>(resource_of(v, brush_class)); }

JSValue xcontext::wrap_brush(gool::brush* b) { return b ? new_resource_object(ctx_, brush_class, b) : JS_NULL; }

void brush_class_register(JSContext* ctx, JSValueConst graphics_ctor) {
  static const JSCFunctionListEntry members[] = {
      entry::string_property("[Symbol.toStringTag]", "Brush", JS_PROP_CONFIGURABLE),
      entry::getter("type", guarded_getter<brush_type>),
      entry::method("addColorStop", 2, guarded<brush_add_color_stop>),
  };
  // The tables are static because QuickJS can create function properties lazily from their
  // entries, which must therefore outlive this call.
  static const JSCFunctionListEntry statics[] = {
      entry::int_property("HOLLOW", 0, JS_PROP_CONFIGURABLE),
      entry::int_property("SOLID", gool::brush::solid, JS_PROP_CONFIGURABLE),
      entry::int_property("LINEAR", gool::brush::linear, JS_PROP_CONFIGURABLE),
      entry::int_property("RADIAL", gool::brush::radial, JS_PROP_CONFIGURABLE),
      entry::int_property("TILE", gool::brush::tile, JS_PROP_CONFIGURABLE),
      entry::int_property("EXPAND", 5, JS_PROP_CONFIGURABLE),
      entry::method("createLinearGradient", 4, guarded<brush_create_linear>),
      entry::method("createRadialGradient", 3, guarded<brush_create_radial>),
      entry::method("createSolid", 1, guarded<create_solid>),
      entry::method("createTile", 1, guarded<create_tile>),
  };
  register_resource_class(ctx, graphics_ctor, brush_class, members, not_constructible);
  // Works only after the registration above has stored the constructor under this property.
  // JS_GetPropertyStr returns an owned value, which the hvalue releases.
  hvalue ctor = hvalue::adopt(JS_GetPropertyStr(ctx, graphics_ctor, brush_class.property));
  JS_SetPropertyFunctionList(ctx, ctor.get(), statics, int(std::size(statics)));
}

}  // namespace qjs
