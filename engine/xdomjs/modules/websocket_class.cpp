// The WebSocket constructor and members. The constructor connects at once; a connection that
// fails reports it through "error" and "close", never through the constructor.
#include "xdomjs/modules/websocket_class.h"

#include <iterator>
#include <mutex>

#include "tool/url/url.h"
#include "xdomjs/modules/websocket_object.h"
#include "xdomjs/runtime/binding_atoms.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/global_class.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// Stays 0 until websocket_class_id first runs, which websocket_of reads as "no such object can
// exist yet".
JSClassID websocket_class_word = 0;

JSClassID websocket_class_id() {
  static std::once_flag allocated;
  std::call_once(allocated, [] { JS_NewClassID(&websocket_class_word); });
  return websocket_class_word;
}

// An open connection holds its object, so this comes only once it has closed.
void finalize_websocket_object(JSRuntime*, JSValue v) {
  if (websocket* w = websocket_of(v)) {
    // The object is already being freed, so the native drops its pointer without freeing it; the
    // release then gives back the reference that wrap_websocket took for the object.
    w->forget_object();
    w->release();
  }
}

// Called on registration and again for each wrapped object; after the first time in a runtime it
// returns at once.
void register_websocket_runtime_class(JSRuntime* rt) {
  if (JS_IsRegisteredClass(rt, websocket_class_id())) return;
  JSClassDef def{};
  def.class_name = "WebSocket";
  def.finalizer = finalize_websocket_object;
  JS_NewClass(rt, websocket_class_id(), &def);
}

// Turns the null of websocket_of into a script type error, so the members can use the result
// without a check of their own.
websocket& websocket_native(JSValueConst v) {
  websocket* w = websocket_of(v);
  if (!w) throw om::type_error("WebSocket was deleted");
  return *w;
}

JSValue throw_websocket_syntax_error(JSContext* ctx, const char* message) { return JS_ThrowSyntaxError(ctx, "%s", message); }

// The argument is checked completely before a native socket is made, so a bad URL throws with
// nothing to undo. After that the native is created, wrapped in its script object and connected,
// and the object is returned while the connection is still being made.
JSValue construct_websocket(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  JSValueConst text = arg_at(argc, argv, 0);
  if (!JS_IsString(text)) return throw_websocket_syntax_error(ctx, "URL expected");
  tool::url target;
  if (!target.parse(js_utf8(ctx, text).get())) return throw_websocket_syntax_error(ctx, "URL expected");
  bool secure = target.scheme == "wss";
  if (!secure && target.scheme != "ws") return throw_websocket_syntax_error(ctx, "ws:// or wss:// URL schema is expected");
  if (!target.port) target.port = secure ? 443 : 80;
  tool::handle<websocket> w(new websocket(ctx));
  JSValue obj = wrap_websocket(ctx, w.ptr(), new_target);
  if (JS_IsException(obj)) {
    // The native holds itself from its constructor on, so dropping the local handle would not free
    // it. Ending it here clears that self reference; no object was attached, so no "close" event
    // is raised.
    w->end_unconnected();
    return obj;
  }
  // A target the client refuses is still connected to: it fails there, through "error".
  w->set_target(target);
  w->connect(target.host, target.port, secure);
  return obj;
}

JSValue websocket_ready_state(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, websocket_native(self).ready_state()); }

// Given as a double, since a byte count may not fit a 32-bit integer.
JSValue websocket_buffered_amount(JSContext* ctx, JSValueConst self) {
  return JS_NewFloat64(ctx, double(websocket_native(self).buffered_amount()));
}

// The script gets false when the value is neither a string nor a byte view, in which case no frame
// is sent.
JSValue websocket_send(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return JS_NewBool(ctx, websocket_native(self).send_value(ctx, arg_at(argc, argv, 0)));
}

JSValue websocket_close(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  websocket& w = websocket_native(self);
  int32_t code = websocket::normal_closure;
  // Without a code the normal closure, 1000, stands. A failed conversion leaves its error pending
  // in the engine, and the exception thrown here passes it on.
  if (JSValueConst given = arg_at(argc, argv, 0); !JS_IsUndefined(given) && JS_ToInt32(ctx, &code, given) < 0)
    throw exec_exception();
  JSValueConst reason = arg_at(argc, argv, 1);
  if (JS_IsUndefined(reason)) {
    w.start_closing(uint16_t(code), tool::chars());
  } else {
    // The converted text must outlive the call, as start_closing is given a slice of it.
    js_utf8 text(ctx, reason);
    w.start_closing(uint16_t(code), text.get());
  }
  return JS_TRUE;
}

const JSCFunctionListEntry websocket_members[] = {
    entry::string_property("[Symbol.toStringTag]", "WebSocket", JS_PROP_CONFIGURABLE),
    entry::getter("readyState", guarded_getter<websocket_ready_state>),
    entry::getter("bufferedAmount", guarded_getter<websocket_buffered_amount>),
    entry::method("send", 1, guarded<websocket_send>),
    entry::method("close", 2, guarded<websocket_close>),
};

}  // namespace

websocket* websocket_of(JSValueConst v) {
  return websocket_class_word ? static_cast<websocket*>(JS_GetOpaque(v, websocket_class_word)) : nullptr;
}

// Builds the two-way link: the object holds the native through its opaque pointer, and the native
// holds the object until on_close or free_script_values lets go. That cycle keeps an open
// connection alive when no script refers to it. Both references are taken only after the object
// has been created, so a failure leaves the native unattached.
JSValue wrap_websocket(JSContext* ctx, websocket* native, JSValueConst new_target) {
  register_websocket_runtime_class(JS_GetRuntime(ctx));
  hvalue proto = JS_IsUndefined(new_target)
                     ? hvalue::adopt(JS_GetClassProto(ctx, websocket_class_id()))
                     : hvalue::adopt(JS_GetProperty(ctx, new_target, runtime::current().atoms[atom_prototype]));
  if (JS_IsException(proto.get())) return JS_EXCEPTION;
  JSValue obj = JS_NewObjectProtoClass(ctx, proto.get(), websocket_class_id());
  if (JS_IsException(obj)) return obj;
  native->hold_object(ctx, obj);
  native->add_ref();  // the object's
  JS_SetOpaque(obj, native);
  return obj;
}

void register_websocket_class(JSContext* ctx) {
  register_websocket_runtime_class(JS_GetRuntime(ctx));
  define_global_class(ctx, websocket_class_id(), "WebSocket", guarded<construct_websocket>, websocket_members);
}

}  // namespace qjs
