// TTY: a terminal on a descriptor of the C run time, with its modes and its size in cells.
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/uv/object_properties.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-streams/stream_classes.h"
#include "xdomjs/uv/xuv-streams/stream_members.h"

namespace qjs::uv {
namespace {

// Builds the script's TTY class over the shared stream record. The constructor converts its
// arguments first and passes them by pointer through new_stream_object to init_tty, which opens
// the terminal handle on the loop. The mode and size methods call libuv directly and answer at
// once, turning a failure code into an exception with throw_errno. Reading, writing and closing
// are the shared stream functions, told by tty_magic which class to expect.
constexpr int tty_magic = int(stream_kind::tty);

// Carries the constructor's arguments through the untyped pointer of handle_init. It can live on
// the constructor's stack because new_stream_object calls init before it returns.
struct tty_arguments {
  int32_t fd;
  bool readable;
};

int init_tty(uv_loop_t* loop, uv_stream* s, void* arguments) {
  auto* a = static_cast<tty_arguments*>(arguments);
  return uv_tty_init(loop, &s->handle.tty, a->fd, a->readable);
}

JSValue construct_tty(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tty_arguments a{0, false};
  // A missing descriptor converts as undefined and gives 0; a missing second argument likewise
  // gives false. Both conversions come before the object is made, so a failure here leaves nothing
  // to undo.
  if (JS_ToInt32(ctx, &a.fd, argc > 0 ? argv[0] : JS_UNDEFINED) < 0) return JS_EXCEPTION;
  int readable = JS_ToBool(ctx, argc > 1 ? argv[1] : JS_UNDEFINED);
  if (readable < 0) return JS_EXCEPTION;
  a.readable = readable != 0;
  return new_stream_object(ctx, stream_kind::tty, init_tty, &a);
}

JSValue tty_set_mode(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uv_stream* s = stream_of(ctx, self, stream_kind::tty);
  if (!s) return JS_EXCEPTION;
  // A call without an argument gives mode 0, which is MODE_NORMAL.
  int32_t mode = 0;
  if (JS_ToInt32(ctx, &mode, argc > 0 ? argv[0] : JS_UNDEFINED) < 0) return JS_EXCEPTION;
  if (int failure = uv_tty_set_mode(&s->handle.tty, uv_tty_mode_t(mode))) return throw_errno(ctx, failure);
  return JS_UNDEFINED;
}

JSValue tty_get_win_size(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  uv_stream* s = stream_of(ctx, self, stream_kind::tty);
  if (!s) return JS_EXCEPTION;
  int width = 0, height = 0;
  if (int failure = uv_tty_get_winsize(&s->handle.tty, &width, &height)) return throw_errno(ctx, failure);
  // The result has no prototype, so a script finds just width and height on it.
  JSValue size = JS_NewObjectProto(ctx, JS_NULL);
  if (JS_IsException(size)) return size;
  // The && stops at the first property that fails; the half-built object is then freed and the
  // pending exception goes to the caller.
  if (define_property(ctx, size, "width", JS_NewInt32(ctx, width)) &&
      define_property(ctx, size, "height", JS_NewInt32(ctx, height)))
    return size;
  JS_FreeValue(ctx, size);
  return JS_EXCEPTION;
}

const JSCFunctionListEntry tty_members[] = {
    entry::method_magic("close", 0, stream_close, tty_magic),
    entry::method_magic("read", 1, stream_read, tty_magic),
    entry::method_magic("write", 1, stream_write, tty_magic),
    entry::method_magic("fileno", 0, stream_fileno, tty_magic),
    entry::method("setMode", 1, tty_set_mode),
    entry::method("getWinSize", 0, tty_get_win_size),
    entry::string_property("[Symbol.toStringTag]", "TTY", JS_PROP_CONFIGURABLE),
};

const JSCFunctionListEntry tty_statics[] = {
    entry::int_property("MODE_NORMAL", UV_TTY_MODE_NORMAL, 0),
    entry::int_property("MODE_RAW", UV_TTY_MODE_RAW, 0),
    entry::int_property("MODE_IO", UV_TTY_MODE_IO, 0),
};

}  // namespace

JSValue make_tty_class(JSContext* ctx) {
  return make_stream_class(ctx, stream_kind::tty, construct_tty, tty_members, int(std::size(tty_members)), tty_statics,
                           int(std::size(tty_statics)));
}

}  // namespace qjs::uv
