// The script class "WebSocket": a client connection to a "ws://" or "wss://" URL, opened by
// the constructor, with "send", "close", "readyState", "bufferedAmount" and the events
// "open", "message", "error" and "close".
#pragma once

#include "quickjs.h"

namespace qjs {

class websocket;

// Registers the class in the context (its id once per process) and defines the global
// "WebSocket" constructor.
void register_websocket_class(JSContext* ctx);
// The native WebSocket of a script object, or null.
websocket* websocket_of(JSValueConst v);
// A new script object of the class over the native WebSocket, which holds it; with the
// prototype of new_target, the class's when that is undefined. The exception marker when it
// cannot be made.
JSValue wrap_websocket(JSContext* ctx, websocket* native, JSValueConst new_target);

}  // namespace qjs
