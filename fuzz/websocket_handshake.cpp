// Fuzzes the check of a WebSocket handshake response: any bytes give one answer, a complete
// answer never reads past what came, and a prefix of the bytes is never answered differently
// once the empty line is in it.
#include <cstdint>
#include <cstdlib>

#include "html/net/websocket_connection.h"
#include "html/net/websocket_handshake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char key[] = "dGhlIHNhbXBsZSBub25jZQ==";
  tool::chars received(reinterpret_cast<const char*>(data), size);
  size_t limit = 1024;
  http::handshake_response r = http::read_handshake_response(received, key, limit);
  switch (r.answer) {
    case http::handshake_answer::incomplete:
      if (size >= limit) std::abort();
      break;
    case http::handshake_answer::accepted:
    case http::handshake_answer::refused: {
      if (r.length > size || r.length > limit) std::abort();
      if (r.first_line.start < received.start || r.first_line.end() > received.start + r.length) std::abort();
      // Whatever follows the empty line belongs to the frames.
      http::handshake_response head = http::read_handshake_response(received.head(r.length), key, limit);
      if (head.answer != r.answer || head.length != r.length) std::abort();
      break;
    }
    case http::handshake_answer::too_large:
      break;
  }
  return 0;
}
