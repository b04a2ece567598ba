// The members that the TCP, TTY and Pipe classes share; each is told its class by its magic
// number (the stream_kind), so that `this` of another class is refused.
#pragma once

#include "quickjs.h"
#include "xdomjs/uv/xuv-streams/uv_stream.h"

namespace qjs::uv {

JSValue stream_close(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int kind);
JSValue stream_read(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int kind);
JSValue stream_write(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int kind);
JSValue stream_shutdown(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int kind);
JSValue stream_fileno(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int kind);
JSValue stream_listen(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int kind);
JSValue stream_accept(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int kind);

// Nothing starts on a handle that is closing or closed, whose loop may be gone with its
// dispatcher: true, with the system error UV_EINVAL raised, for such a handle.
bool refused_as_closing(JSContext* ctx, const uv_stream& s);

}  // namespace qjs::uv
