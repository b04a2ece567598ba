// What every Graphics2D member shares: the class id, the script graphics object behind a
// Graphics object, the new Graphics object that chaining members return, the argument readers
// of the calling conventions, and the call of a script painter function.
#pragma once

#include "quickjs.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/values/xgraphics.h"

namespace qjs {

JSClassID graphics_class_id();
// The script graphics object of this; om::type_error "Graphics2D expected" for an object of
// another class or one that holds none (constructed from script).
xgraphics& graphics_of(JSContext* ctx, JSValueConst self);
// A new Graphics object holding one more reference to the script graphics object (null: none).
JSValue wrap_graphics(JSContext* ctx, xgraphics* xg);
// The argument at i as a float (missing: 0); om::type_error "number expected" when it does not
// convert.
float float_arg(JSContext* ctx, int argc, JSValueConst* argv, int i);

// A member that returns a new Graphics object (W in the member table): F does the work on the
// script graphics object of this.
template <JSValue (*F)(JSContext*, xgraphics&, int, JSValueConst*)>
JSValue chained_member(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    xgraphics& xg = graphics_of(ctx, self);
    F(ctx, xg, argc, argv);
    return wrap_graphics(ctx, &xg);
  });
}

// Calls the painter function with this as given and a new Graphics object for xg (null when
// there is none); the truthiness of its result. A call that throws throws exec_exception with
// the error pending.
bool call_painter_function(JSContext* ctx, JSValueConst fn, JSValueConst self, xgraphics* xg);

// The number the element's attribute text begins with (leading blanks and a sign allowed);
// +infinity when the attribute is missing or empty or no number can be read.
float attribute_as_float(const html::element& e, uint32_t attribute_id);

}  // namespace qjs
