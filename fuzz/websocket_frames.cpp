// Fuzzes the WebSocket client's reading of frames after an accepted handshake: the same bytes
// whole and cut at two points the input chooses give the same messages and errors, and the
// connection ends after any error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cut_points.h"
#include "html/net/websocket_connection.h"
#include "html/net/websocket_handshake.h"
#include "tool/async/dispatch.h"

namespace {

class fed_socket : public http::websocket_connection {
public:
  using websocket_connection::websocket_connection;

  void open() {
    set_target(tool::url(tool::chars("ws://fuzz.test/")));  // a client without one refuses to connect
    on_connected();  // makes the key; not connected, so nothing is written
    std::string response = "HTTP/1.1 101 Switching Protocols\r\nSec-WebSocket-Accept: ";
    response += http::websocket_accept_for(handshake_key()).c_str();
    response += "\r\n\r\n";
    feed_bytes(reinterpret_cast<const uint8_t*>(response.data()), response.size());
  }
  void feed_bytes(const uint8_t* p, size_t n) { on_data(tool::bytes(p, n)); }

  std::string log;

protected:
  void on_open() override { log += "open\n"; }
  void on_text(tool::wchars text) override { log += "text " + std::to_string(text.length) + "\n"; }
  void on_binary(tool::bytes data) override { log += "binary " + std::string(reinterpret_cast<const char*>(data.start), data.length) + "\n"; }
  void on_error_text(tool::chars text) override { log += "error " + std::string(text.start, text.length) + "\n"; }
};

std::string run(const uint8_t* data, size_t size, size_t cut1, size_t cut2) {
  tool::async::dispatch* d = tool::async::dispatch::current();
  std::string log;
  {
    tool::handle<fed_socket> s(new fed_socket(d));
    s->open();
    size_t cuts[] = {0, cut1, cut2, size};
    for (int i = 0; i < 3; ++i) s->feed_bytes(data + cuts[i], cuts[i + 1] - cuts[i]);
    log = s->log;
    s->shutdown();
  }
  d->pump();
  return log;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cut_points cuts;
  if (!take_cut_points(data, size, cuts)) return 0;
  std::string whole = run(data, size, size, size);
  if (whole.rfind("open\n", 0) != 0) std::abort();
  if (run(data, size, cuts.first, cuts.second) != whole) std::abort();
  return 0;
}
