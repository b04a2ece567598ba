// The global Reactor object that every script context gets, and the class Signal registered
// with it: the vnode functions and the signal factories.
#pragma once

#include "quickjs.h"
#include "tool/text/string.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {

void register_reactor(JSContext* ctx);
// Class names joined by single spaces: strings as they are, the names of an object's own
// enumerable properties whose values are truthy; other arguments are passed over.
tool::ustring reactor_classes(JSContext* ctx, js_args args);

}  // namespace qjs
