// The "dns" object of "@sys": asynchronous name resolution on libuv's worker threads, settled
// on the script thread, and the AI_ flags in their Windows values.
#pragma once

#include "quickjs.h"

namespace qjs {

// Makes the object and sets it as the module's "dns"; 0 or -1.
int uv_dns_register(JSContext* ctx, JSModuleDef* m);

namespace uv {

// dns.getaddrinfo(node, options) (getaddrinfo.cpp).
JSValue dns_getaddrinfo(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

}  // namespace uv
}  // namespace qjs
