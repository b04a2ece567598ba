// The frame the Text and TextMetrics classes share: objects whose opaque word is null or one
// counted reference to a native resource, which the finalizer releases; a prototype filled from
// the class's member table; and a constructor hung on the Graphics namespace.
#pragma once

#include <mutex>
#include <span>

#include "quickjs.h"
#include "tool/resource.h"

namespace qjs {

struct resource_class {
  // Allocated on first registration, process-wide.
  JSClassID id = 0;
  std::once_flag allocated;
  const char* class_name;
  // The constructor's name, and the property of the namespace that holds it.
  const char* constructor_name;
  const char* property;
};

// The prototype gets the members; the constructor has length 2 and takes "new" only, unless
// kind is JS_CFUNC_constructor_or_func.
void register_resource_class(JSContext* ctx, JSValueConst home, resource_class& c,
                             std::span<const JSCFunctionListEntry> members, JSCFunction* constructor,
                             JSCFunctionEnum kind = JS_CFUNC_constructor);
// A new object of the class with the prototype of new_target (undefined: the class's
// prototype), holding a new reference to the resource when there is one.
JSValue new_resource_object(JSContext* ctx, resource_class& c, tool::resource* r,
                            JSValueConst new_target = JS_UNDEFINED);
// The resource an object of the class holds; null for other values.
inline tool::resource* resource_of(JSValueConst v, const resource_class& c) {
  return static_cast<tool::resource*>(JS_GetOpaque(v, c.id));
}

}  // namespace qjs
