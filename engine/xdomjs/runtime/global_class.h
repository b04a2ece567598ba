// A script class defined on the global object: its prototype filled from the member list (and
// inheriting from a parent prototype when one is given), its constructor (new only, length 2)
// linked with it and defined writable and configurable (or with the flags given), and the
// prototype made the context's for the class id.
#pragma once

#include <span>

#include "quickjs.h"

namespace qjs {

// Allocates the class id once per process and registers the class in the runtime once.
void register_native_class(JSRuntime* rt, JSClassID& id, const char* name, JSClassFinalizer* finalizer);

// A new object of the class whose prototype is new.target's "prototype" (the context's for the
// class when new.target is undefined); the exception marker when either cannot be had.
JSValue new_object_for_target(JSContext* ctx, JSClassID id, JSValueConst new_target);

void define_global_class(JSContext* ctx, JSClassID id, const char* name, JSCFunction* constructor,
                         std::span<const JSCFunctionListEntry> members, JSValueConst parent = JS_UNDEFINED,
                         int flags = JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);

}  // namespace qjs
