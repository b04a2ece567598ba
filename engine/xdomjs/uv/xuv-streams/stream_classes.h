// The TCP, TTY and Pipe classes: each class's file makes its constructor with its prototype and
// statics; uv_streams_register makes all three in a context and exports them from "@sys".
#pragma once

#include "quickjs.h"
#include "xdomjs/uv/xuv-streams/uv_stream.h"

namespace qjs {

// Makes the three constructors and sets them as the module's "TCP", "TTY" and "Pipe"; 0 or -1.
int uv_streams_register(JSContext* ctx, JSModuleDef* m);

namespace uv {

JSValue make_tcp_class(JSContext* ctx);
JSValue make_tty_class(JSContext* ctx);
JSValue make_pipe_class(JSContext* ctx);

// The class of the kind (registered in the runtime once) with its prototype from the members in
// this context, and its constructor of length 1, callable only with new, holding the statics and
// the prototype; the exception marker when it cannot be made.
JSValue make_stream_class(JSContext* ctx, stream_kind kind, JSCFunction* construct, const JSCFunctionListEntry* members,
                          int member_count, const JSCFunctionListEntry* statics = nullptr, int static_count = 0);

// getsockname (magic 0) and getpeername (magic 1) of one class.
enum : int16_t { own_name = 0, peer_name = 1 };

}  // namespace uv
}  // namespace qjs
