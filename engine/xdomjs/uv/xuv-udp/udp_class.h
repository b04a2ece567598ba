// The UDP class of "@sys": datagram sockets on the thread's loop, over the stream handles'
// record (uv_stream of kind udp), so that closing, holding while a receive is pending and
// collection are theirs.
#pragma once

#include "quickjs.h"

namespace qjs {

// Makes the constructor and sets it as the module's "UDP"; 0 or -1.
int uv_udp_register(JSContext* ctx, JSModuleDef* m);

namespace uv {

// The receive and the send (udp_datagrams.cpp).
JSValue udp_recv(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue udp_send(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
// The object a receive that ended without a datagram resolves with: "data" undefined.
JSValue no_datagram(JSContext* ctx);

}  // namespace uv
}  // namespace qjs
