// The WebSocket peers of the tests: an echo server of Debian's python3-websockets (plain, or
// TLS with a certificate and key given), run like the HTTP origin; and an owner that records
// what the connection reports.
#pragma once

#include <string>
#include <vector>

#include "html/net/websocket_connection.h"
#include "tool/text/string.h"

namespace net_test {

// The serving part of the peers, after a handler `serve` and the TLS files `tls_files` (a
// certificate and a key, or nothing): it prints its loopback port and serves until its standard
// input closes or argv[1] seconds have gone.
inline const char websocket_peer_main[] = R"py(
async def main():
    context = None
    if tls_files:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*tls_files)
    async with websockets.serve(serve, "127.0.0.1", 0, ssl=context, max_size=None, compression=None) as server:
        print(server.sockets[0].getsockname()[1], flush=True)
        def end_when_stdin_closes():
            sys.stdin.read()
            os._exit(0)
        threading.Thread(target=end_when_stdin_closes, daemon=True).start()
        threading.Timer(float(sys.argv[1]), lambda: os._exit(0)).start()
        await asyncio.Future()

asyncio.run(main())
)py";

// Arguments: the seconds it serves at most, then for TLS a certificate and a key.
inline const std::string websocket_echo_server = std::string(R"py(
import asyncio, os, ssl, sys, threading
import websockets

async def serve(ws, path=None):
    async for message in ws:
        await ws.send(message)

tls_files = sys.argv[2:4]
)py") + websocket_peer_main;

class recording_socket : public http::websocket_connection {
public:
  using websocket_connection::websocket_connection;

  void on_open() override { events.push_back("open"); }
  void on_text(tool::wchars text) override {
    texts.emplace_back(text.start, text.length);
    events.push_back("text");
  }
  void on_binary(tool::bytes data) override {
    binaries.emplace_back(reinterpret_cast<const char*>(data.start), data.length);
    events.push_back("binary");
  }
  void on_close() override {
    closed = true;
    events.push_back("close");
  }
  void on_error_text(tool::chars text) override { events.push_back("error:" + std::string(text.start, text.length)); }

  std::vector<std::string> events;
  std::vector<std::u16string> texts;
  std::vector<std::string> binaries;
  bool closed = false;
};

}  // namespace net_test
