// The native side of a script WebSocket: the client connection, on the event loop of the
// script's thread, joined to the script object whose events it raises. It holds the object and
// itself until the socket is closed, so that an open connection lives without script
// references; a context that ends its script life first takes the object back and closes it.
#pragma once

#include "html/dom/element.h"
#include "html/net/websocket_connection.h"
#include "quickjs.h"
#include "tool/value/value.h"
#include "xdomjs/uv/pending_operation.h"

namespace qjs {

class websocket : public http::websocket_connection, public html::event_target, public uv::pending_operation {
public:
  static constexpr uint16_t normal_closure = 1000;

  // Holds itself until the socket is closed; the script object comes with hold_object.
  explicit websocket(JSContext* ctx);

  // Holds a reference of the script object until the socket is closed.
  void hold_object(JSContext* ctx, JSValueConst object) { object_ = JS_DupValue(ctx, object); }

  // A string as one text frame, a typed array's own bytes as one binary frame; false, with
  // nothing sent, for any other value.
  bool send_value(JSContext* ctx, JSValueConst data);
  // 0 connecting, 1 open (also while the opening handshake is under way), 2 closing, 3 closed.
  int ready_state() const;
  // The bytes of the write in flight.
  size_t buffered_amount() const { return in_flight_bytes(); }
  // Ends a WebSocket that never connected as a closed socket ends: "close", and it lets go.
  void end_unconnected() { on_close(); }
  // The script object is being collected: its reference is no longer ours to free.
  void forget_object() { object_ = JS_UNDEFINED; }

protected:
  void on_open() override;
  void on_text(tool::wchars text) override;
  void on_binary(tool::bytes data) override;
  void on_close() override;
  void on_error_text(tool::chars text) override;
  void free_script_values(JSRuntime* rt) override;

private:
  void raise(tool::wchars name, const tool::value& data);

  JSValue object_ = JS_UNDEFINED;
  tool::handle<websocket> self_;
  bool socket_closed_ = false;  // set before "close" is raised: the handlers see state 3
};

}  // namespace qjs
