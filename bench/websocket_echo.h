// The benchmarks' WebSocket echo server, run on a loopback_server (canned_http.h): it answers
// the handshake, then sends every frame back unmasked, as one frame.
#pragma once

#include <cstdint>
#include <string>

#include "canned_http.h"
#include "html/net/websocket_handshake.h"

namespace websocket_echo {

using canned_http::send_all;

inline bool read_exact(int fd, char* out, size_t n) {
  while (n) {
    ssize_t got = ::recv(fd, out, n, 0);
    if (got <= 0) return false;
    out += got;
    n -= size_t(got);
  }
  return true;
}

inline bool answer_handshake(int fd) {
  std::string head;
  char c;
  while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) head += c;
  size_t at = head.find("Sec-WebSocket-Key: ");
  if (at == std::string::npos) return false;
  std::string key = head.substr(at + 19, 24);
  std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                       std::string(http::websocket_accept_for(tool::chars(key.c_str())).c_str()) + "\r\n\r\n";
  return send_all(fd, answer.data(), answer.size());
}

// One connection: the handshake answered, then every frame sent back unmasked, the close frame
// too, after which the connection ends.
inline void serve(int fd) {
  if (!answer_handshake(fd)) return;
  std::string payload;
  for (;;) {
    unsigned char h[14];
    if (!read_exact(fd, reinterpret_cast<char*>(h), 2)) break;
    uint64_t length = h[1] & 0x7F;
    int extra = length == 126 ? 2 : length == 127 ? 8 : 0;
    bool masked = h[1] & 0x80;
    if (!read_exact(fd, reinterpret_cast<char*>(h + 2), size_t(extra) + (masked ? 4 : 0))) break;
    if (extra) {
      length = 0;
      for (int i = 0; i < extra; ++i) length = length << 8 | h[2 + i];
    }
    payload.resize(length);
    if (!read_exact(fd, payload.data(), length)) break;
    if (masked)
      for (size_t i = 0; i < length; ++i) payload[i] ^= char(h[2 + extra + i % 4]);
    unsigned char out[10];
    size_t n = 0;
    out[n++] = h[0];
    if (length <= 125) {
      out[n++] = uint8_t(length);
    } else {
      int count = length <= 0xFFFF ? 2 : 8;
      out[n++] = count == 2 ? 126 : 127;
      for (int i = count - 1; i >= 0; --i) out[n++] = uint8_t(length >> (8 * i));
    }
    if (!send_all(fd, reinterpret_cast<char*>(out), n) || !send_all(fd, payload.data(), length)) break;
    if ((h[0] & 0x0F) == 8) break;
  }
}

}  // namespace websocket_echo
