// The connection's reports become events of the script object, offered as every native event
// is: to its listeners, its "on<name>" property, then its classes' "on <name>" methods.
#include "xdomjs/modules/websocket_object.h"

#include "html/view/event_behavior.h"
#include "html/view/event_names.h"
#include "tool/async/dispatch.h"
#include "xdomjs/dom/script_event_delivery.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/script_proxy.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {

websocket::websocket(JSContext* ctx)
    : websocket_connection(tool::async::dispatch::current()), pending_operation(ctx), self_(this) {}

bool websocket::send_value(JSContext* ctx, JSValueConst data) {
  if (JS_IsString(data)) {
    js_utf8 utf8(ctx, data);
    send_frame(tool::bytes(reinterpret_cast<const uint8_t*>(utf8.get().start), utf8.get().length), text);
    return true;
  }
  uint8_t* bytes = nullptr;
  size_t size = 0;
  if (!JS_GetViewBytes(data, &bytes, &size)) return false;
  send_frame(tool::bytes(bytes, size), binary);
  return true;
}

int websocket::ready_state() const {
  if (socket_closed_) return 3;
  if (is_closing_handshake()) return 2;
  switch (get_state()) {
    case resolving:
    case connecting: return 0;
    case connected: return 1;
    case closing: return 2;
    default: return 3;
  }
}

void websocket::raise(tool::wchars name, const tool::value& data) {
  JSContext* ctx = engine_context();
  context* c = ctx ? context::of(ctx) : nullptr;
  if (!c || !JS_IsObject(object_)) return;
  // Named as a listener's name parses ("close" and "error" have rows of their own), so that
  // the "on <name>" methods match it.
  tool::handle<html::event_behavior> e = html::make_behavior_event(nullptr, name);
  e->set_data(data);
  hvalue object(object_);  // a handler may close the socket and let go of the object
  dispatch_script_event(*this, *c, *e, nullptr, object.get());
}

void websocket::on_open() { raise(u"open", tool::value()); }

void websocket::on_text(tool::wchars text) { raise(u"message", tool::value::make_string(text)); }

// The bytes are copied once, into the ArrayBuffer every read of the event's data gives.
void websocket::on_binary(tool::bytes data) {
  JSContext* ctx = engine_context();
  if (!ctx || !JS_IsObject(object_)) return;
  hvalue buffer = hvalue::adopt(xcontext(ctx).wrap_bytes(data));
  if (JS_IsException(buffer.get())) {
    xcontext(ctx).report_exception();  // no room for it: the message is lost, and said so
    return;
  }
  raise(u"message", tool::value::make_object(new script_proxy(ctx, buffer.get())));
}

void websocket::on_error_text(tool::chars text) {
  tool::ustring message = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(text.start), text.length));
  raise(u"error", tool::value::make_string(message.to_slice(), tool::value::string_error));
}

void websocket::on_close() {
  tool::handle<websocket> hold(this);
  socket_closed_ = true;
  raise(u"close", tool::value());
  if (JSContext* ctx = engine_context(); ctx && JS_IsObject(object_)) JS_FreeValue(ctx, object_);
  object_ = JS_UNDEFINED;
  self_ = nullptr;
}

// The dispatcher's list still holds the connection while its socket closes.
void websocket::free_script_values(JSRuntime* rt) {
  JS_FreeValueRT(rt, std::exchange(object_, JS_UNDEFINED));
  shutdown();
}

}  // namespace qjs
