// Fuzzes what a peer's frames become in script: the bytes after an accepted handshake are fed
// to a script WebSocket's reader in three pieces, its handlers read every message and error and
// answer each message, and the connection then ends. "open" comes once, "close" once and last.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cut_points.h"
#include "html/net/websocket_handshake.h"
#include "script_page.h"
#include "xdomjs/modules/websocket_class.h"
#include "xdomjs/modules/websocket_object.h"

namespace {

const char handlers[] = R"js(
globalThis.events = '';
globalThis.listen = (ws) => {
  ws.onopen = () => { events += 'o'; };
  ws.onmessage = (e) => { const d = e.data; events += typeof d === 'string' ? 't' : 'b'; ws.send(d); };
  ws.onerror = (e) => { try { e.data; events += '?'; } catch (x) { events += 'e'; } };
  ws.onclose = () => { events += 'c' + ws.readyState; };
};
)js";

class fed_websocket : public qjs::websocket {
public:
  using websocket::websocket;

  // The handshake answered as a server would; the socket itself never connects.
  void open() {
    set_target(tool::url(tool::chars("ws://fuzz.test/")));
    on_connected();
    std::string response = "HTTP/1.1 101 Switching Protocols\r\nSec-WebSocket-Accept: ";
    response += http::websocket_accept_for(handshake_key()).c_str();
    response += "\r\n\r\n";
    feed(reinterpret_cast<const uint8_t*>(response.data()), response.size());
  }
  void feed(const uint8_t* p, size_t n) { on_data(tool::bytes(p, n)); }
};

fuzz_script_page& page() {
  static fuzz_script_page p("<html><body></body></html>");
  static bool ready = (p.run(handlers), true);
  (void)ready;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cut_points cuts;
  if (!take_cut_points(data, size, cuts)) return 0;
  fuzz_script_page& p = page();
  p.run("events = ''");
  {
    tool::handle<fed_websocket> ws(new fed_websocket(p.ctx));
    JSValue object = qjs::wrap_websocket(p.ctx, ws.ptr(), JS_UNDEFINED);
    if (JS_IsException(object)) std::abort();
    JSValue global = JS_GetGlobalObject(p.ctx);
    JSValue listen = JS_GetPropertyStr(p.ctx, global, "listen");
    JS_FreeValue(p.ctx, JS_Call(p.ctx, listen, global, 1, &object));
    JS_FreeValue(p.ctx, listen);
    JS_FreeValue(p.ctx, global);
    JS_FreeValue(p.ctx, object);
    ws->open();
    size_t pieces[] = {0, cuts.first, cuts.second, size};
    for (int i = 0; i < 3; ++i) ws->feed(data + pieces[i], pieces[i + 1] - pieces[i]);
    ws->end_unconnected();
  }
  JSValue events = JS_Eval(p.ctx, "events", 6, "fuzz.js", JS_EVAL_TYPE_GLOBAL);
  const char* text = JS_ToCString(p.ctx, events);
  std::string log = text ? text : "";
  JS_FreeCString(p.ctx, text);
  JS_FreeValue(p.ctx, events);
  JS_RunGC(JS_GetRuntime(p.ctx));
  // Out of memory under the runtime's limit may cut the log short; nothing else may.
  if (!log.empty() && (log[0] != 'o' || log.find('c') != log.size() - 2)) std::abort();
  return 0;
}
