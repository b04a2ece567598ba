// The script class "NativeFunctor": callable objects that stand for native functions (asset
// methods, host callbacks). Scripts call them like functions and cannot construct them.
#pragma once

#include "quickjs.h"

namespace qjs {

// Registers the class in the context (its id once per process), defines the global
// "NativeFunctor" constructor, and lets native holders make their script objects.
void register_native_functor(JSContext* ctx);

}  // namespace qjs
