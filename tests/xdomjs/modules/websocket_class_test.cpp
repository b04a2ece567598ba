// The WebSocket class in a page's context against a peer of Debian's python3-websockets, plain
// and over TLS: events, both kinds of message each way, the state, the bytes in flight during a
// long message, the closing handshake as the peer sees it, the constructor's errors, the ports
// chosen, and peers that send what no client should accept.
#include "xdomjs/modules/websocket_class.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "external/uv-tls/test_certificates.h"
#include "external/uv-tls/trust_roots.h"
#include "html/net/websocket_peer.h"
#include "support/temp_folder.h"
#include "winapi/wininet/python_peer.h"
#include "platform/windows/application.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/modules/websocket_object.h"
#include "xdomjs/runtime/idle_pump.h"
#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

// Echoes every message, except the commands that make it send raw frames; writes to the log
// file what it received and how the client closed. Arguments: the seconds it serves at most,
// the log file, then for TLS a certificate and a key.
const std::string peer_script = std::string(R"py(
import asyncio, os, ssl, sys, threading
import websockets

raw = {
    "bad-utf8": b"\x81\x02\xc3\x28",
    "bad-opcode": b"\x83\x00",
    "huge": b"\x82\x7f\x7f\xff\xff\xff\xff\xff\xff\xff",
    "cut": b"\x82\x7e\x00\x64" + b"x" * 10,
}

async def serve(ws, path=None):
    log = open(sys.argv[2], "a")
    try:
        async for message in ws:
            if isinstance(message, str) and message.startswith("cmd:"):
                ws.transport.write(raw[message[4:]])
                if message == "cmd:cut":
                    ws.transport.close()
                continue
            kind = "text" if isinstance(message, str) else "binary"
            log.write("%s %d %s\n" % (kind, len(message), message if kind == "text" and len(message) < 64 else ""))
            log.flush()
            await ws.send(message)
    except websockets.ConnectionClosed:
        pass
    log.write("closed %s %s\n" % (ws.close_code, ws.close_reason))
    log.close()

tls_files = sys.argv[3:5]
)py") + net_test::websocket_peer_main;

// Each event as a line of the global "log"; an error's data is read, which throws its text.
const char watcher[] = R"js(
globalThis.log = [];
globalThis.watch = (ws) => {
  ws.onopen = () => log.push('open ' + ws.readyState);
  ws.onmessage = (e) => log.push(typeof e.data === 'string' ? 'text ' + e.data
                                 : 'binary ' + Array.from(new Uint8Array(e.data).slice(0, 4)).join('.') + ' ' + e.data.byteLength);
  ws.onerror = (e) => { try { e.data; log.push('error unread'); } catch (x) { log.push(x.name + ' ' + x.message); } };
  ws.onclose = () => log.push('close ' + ws.readyState);
  return ws;
};
)js";

class WebSocketClass : public ::testing::Test {
protected:
  void SetUp() override { page.eval(watcher); }
  void TearDown() override { tool::async::set_test_root_certificates(tool::chars()); }

  // Runs the page's idle steps until the expression is true; false when 20 s went by.
  bool pump_until(const char* condition) { return pump_until(page, condition); }
  static bool pump_until(scripted_page& on, const char* condition) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (on.eval(condition) != "true") {
      if (std::chrono::steady_clock::now() > until) return false;
      qjs::idle_pump();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  // The peer, over TLS with the test CA trusted when asked; its URL.
  std::string start_peer(bool tls) {
    std::vector<std::string> arguments{"30", log_path};
    if (tls) {
      const auto& certs = tool::async::testing::certificates();
      tool::async::set_test_root_certificates(tool::chars(certs.ca.c_str()));
      std::string certificate = folder.path() / "server.crt", key = folder.path() / "server.key";
      std::ofstream(certificate) << certs.localhost.certificate;
      std::ofstream(key) << certs.localhost.key;
      arguments.insert(arguments.end(), {certificate, key});
    }
    peer = std::make_unique<wininet_test::python_peer>(peer_script, arguments);
    EXPECT_GT(peer->port(), 0);
    return std::string(tls ? "wss://localhost:" : "ws://127.0.0.1:") + std::to_string(peer->port()) + "/echo";
  }

  // What the peer logged, once it has logged the end of the connection (within 10 s).
  std::string peer_log() const {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      std::stringstream text;
      text << std::ifstream(log_path).rdbuf();
      if (text.str().find("closed ") != std::string::npos || std::chrono::steady_clock::now() > until) return text.str();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  scripted_page page{"<html><body></body></html>"};
  winapi_test::temp_folder folder;
  std::string log_path = folder.path() / "peer.log";
  std::unique_ptr<wininet_test::python_peer> peer;
};

TEST_F(WebSocketClass, ShapeAndConstructorErrors) {
  expect_evals(page, {
      {"new WebSocket()", "SyntaxError: URL expected"},
      {"new WebSocket(80)", "SyntaxError: URL expected"},
      {"new WebSocket('http://127.0.0.1/')", "SyntaxError: ws:// or wss:// URL schema is expected"},
      {"new WebSocket('file:///tmp/x')", "SyntaxError: ws:// or wss:// URL schema is expected"},
      {"WebSocket('ws://127.0.0.1/')", "TypeError: must be called with new"},
      {"WebSocket.prototype.send.call({}, 'x')", "TypeError: WebSocket was deleted"},
      {"Object.getOwnPropertyDescriptor(WebSocket.prototype, 'readyState').get.call(5)", "TypeError: WebSocket was deleted"},
      {"[WebSocket.length, WebSocket.prototype.send.length, WebSocket.prototype.close.length].join()", "2,1,2"},
      {"JSON.stringify(Object.getOwnPropertyDescriptor(globalThis, 'WebSocket'), ['writable', 'enumerable', 'configurable'])",
       "{\"writable\":true,\"enumerable\":false,\"configurable\":true}"},
  });
}

// Without a port, 80 for "ws" and 443 for "wss": read from the connection, so that nothing
// needs to listen there.
TEST_F(WebSocketClass, DefaultPorts) {
  struct port_case {
    const char* url;
    int port;
  };
  const port_case cases[] = {{"ws://127.0.0.1/", 80}, {"wss://127.0.0.1/x", 443}, {"ws://127.0.0.1:1/", 1}};
  for (const port_case& c : cases) {
    std::string source = std::string("globalThis.probe = watch(new WebSocket('") + c.url + "'))";
    JSValue ws = JS_Eval(page.js(), source.c_str(), source.size(), "ports.js", JS_EVAL_TYPE_GLOBAL);
    qjs::websocket* native = qjs::websocket_of(ws);
    JS_FreeValue(page.js(), ws);
    ASSERT_NE(native, nullptr) << c.url;
    EXPECT_EQ(native->get_target().port, c.port) << c.url;
    ASSERT_TRUE(pump_until("log.includes('close 3')")) << c.url << page.eval("log.join('|')");
    page.eval("log = []");
  }
}

// Everything a conversation does, plain and over TLS.
TEST_F(WebSocketClass, Conversation) {
  for (bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "wss" : "ws");
    std::string url = start_peer(tls);
    page.eval(("log = []; globalThis.ws = watch(new WebSocket('" + url + "')); globalThis.first = ws.readyState").c_str());
    ASSERT_TRUE(pump_until("log.length >= 1"));
    expect_evals(page, {
        {"first", "0"},
        {"log.join('|')", "open 1"},
        {"[ws.send('h\\u00e9llo'), ws.send(new Uint8Array([0, 1, 2, 3, 4, 5, 6]).subarray(2, 5)),"
         " ws.send(new ArrayBuffer(4)), ws.send({}), ws.send()].join()",
         "true,true,false,false,false"},
    });
    ASSERT_TRUE(pump_until("log.length >= 3"));
    // A long message is in flight for a while, and comes back whole.
    page.eval("globalThis.big = new Uint8Array(16 << 20); for (let i = 0; i < big.length; i += 4096) big[i] = i >> 12;"
              "ws.send(big); globalThis.inFlight = ws.bufferedAmount");
    ASSERT_TRUE(pump_until("log.length >= 4"));
    // Sent just before "close", and closed twice: the peer reads the message and then the code.
    page.eval("ws.send('last'); ws.close(4001, 'bye'); globalThis.closing = ws.readyState; ws.close()");
    ASSERT_TRUE(pump_until("log.includes('close 3')"));
    expect_evals(page, {
        {"inFlight > (1 << 20) && inFlight <= (16 << 20) + 14", "true"},
        {"closing", "2"},
        {"ws.send('late')", "true"},
        // The peer may answer the close frame before it echoes "last", and then echoes nothing.
        {"log.filter(line => line != 'text last').join('|')", "open 1|text h\xC3\xA9llo|binary 2.3.4 3|binary 0.0.0.0 16777216|close 3"},
        {"new Uint8Array(big.buffer, 4096 * 255, 1)[0]", "255"},
    });
    EXPECT_EQ(peer_log(), "text 5 h\xC3\xA9llo\nbinary 3 \nbinary 16777216 \ntext 4 last\nclosed 4001 bye\n");
    peer.reset();
    std::remove(log_path.c_str());
  }
}

// Also a close without arguments, seen by the peer as a normal closure.
TEST_F(WebSocketClass, CloseWithoutArguments) {
  std::string url = start_peer(false);
  page.eval(("globalThis.ws = watch(new WebSocket('" + url + "')); ws.onopen = () => ws.close()").c_str());
  ASSERT_TRUE(pump_until("log.includes('close 3')"));
  EXPECT_EQ(peer_log(), "closed 1000 \n");
}

// What a hostile or broken peer sends ends in "error" (the data throws its text) and "close",
// or, cut mid-frame, in "close" alone.
TEST_F(WebSocketClass, BadPeers) {
  struct bad_case {
    const char* command;
    const char* events;
  };
  const bad_case cases[] = {
      {"bad-utf8", "open 1|TypeError invalid utf-8 sequence|close 3"},
      {"bad-opcode", "open 1|TypeError unexpected websocket message, opcode 3 (0x3)|close 3"},
      {"huge", "open 1|TypeError websocket frame too large|close 3"},
      {"cut", "open 1|close 3"},
  };
  std::string url = start_peer(false);
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.command);
    page.eval(("log = []; globalThis.ws = watch(new WebSocket('" + url + "')); ws.onopen = () => { log.push('open ' +"
               " ws.readyState); ws.send('cmd:" + c.command + "'); }").c_str());
    ASSERT_TRUE(pump_until("log.includes('close 3')"));
    EXPECT_EQ(page.eval("log.join('|')"), c.events);
  }
}

// A page that goes while its connection is open takes the script object back and closes the
// socket; nothing is raised into the gone context, nothing leaks.
TEST_F(WebSocketClass, PageGoneWhileOpen) {
  std::string url = start_peer(false);
  {
    scripted_page other("<html><body></body></html>");
    other.eval(watcher);
    other.eval(("globalThis.ws = watch(new WebSocket('" + url + "'))").c_str());
    ASSERT_TRUE(pump_until(other, "log.length >= 1"));
  }
  for (int i = 0; i < 100; ++i) qjs::idle_pump();
  EXPECT_EQ(peer_log(), "closed 1006 \n");
}

// Events reach class methods named "on <event>" of a subclass, as for elements.
TEST_F(WebSocketClass, SubclassEventMethods) {
  std::string url = start_peer(false);
  page.eval(("class Chat extends WebSocket { ['on open']() { log.push('method open'); this.send('hi'); }"
             " ['on message'](e) { log.push('method ' + e.data); this.close(); } ['on close']() { log.push('method close'); } }"
             "globalThis.chat = new Chat('" + url + "'); globalThis.isChat = chat instanceof WebSocket")
                .c_str());
  ASSERT_TRUE(pump_until("log.includes('method close')")) << page.eval("log.join('|')");
  expect_evals(page, {{"isChat", "true"}, {"log.join('|')", "method open|method hi|method close"},
                      {"Object.prototype.toString.call(chat)", "[object WebSocket]"}});
}

// A standalone script's context has no WebSocket: it belongs to documents.
TEST(WebSocketStandalone, NotInStandaloneContexts) {
  mswin::application::instance();
  tool::handle<qjs::bootstrap_context> c(new qjs::bootstrap_context(nullptr));
  JSValue type = JS_Eval(c->engine_context(), "typeof WebSocket", 16, "check.js", JS_EVAL_TYPE_GLOBAL);
  const char* text = JS_ToCString(c->engine_context(), type);
  EXPECT_STREQ(text, "undefined");
  JS_FreeCString(c->engine_context(), text);
  JS_FreeValue(c->engine_context(), type);
  c->release_script_state();
  mswin::application::release_instance();
}

}  // namespace
