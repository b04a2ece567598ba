// The global Reactor object that every script context gets, and the class Signal registered
// with it: the vnode functions and the signal factories.
#pragma once

#include "quickjs.h"

namespace qjs {

void register_reactor(JSContext* ctx);

}  // namespace qjs
