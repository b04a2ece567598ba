// The opening handshake's key, its accept value (SHA-1 from mbedTLS) and the response check.
#include "html/net/websocket_handshake.h"

#include <mbedtls/sha1.h>

#include "html/net/http_text.h"
#include "tool/codecs/base64.h"
#include "tool/containers/array.h"
#include "tool/os/strong_random.h"

namespace http {

namespace {

// Fixed by the protocol. The server appends the same text to the key, so a changed character here
// would refuse every handshake.
const char websocket_guid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

tool::string handshake_base64(tool::bytes data) {
  tool::array<char> text;
  tool::base64_encode(data, text);
  return tool::string(text.to_slice());
}

// "HTTP/1.1 101" followed by the end of the line or a space.
bool is_switching_status(tool::chars line) {
  tool::chars expected = "HTTP/1.1 101";
  // The character after the code is checked so that a longer number such as "1010" does not pass
  // as 101.
  return line.starts_with(expected) && (line.length == expected.length || line[expected.length] == ' ');
}

// The value of the header named, in the header lines after the status line.
bool find_handshake_header(tool::chars headers, tool::chars name, tool::chars& value) {
  // Takes one line off the front on each pass. The first header with the name wins, and a last
  // line without a line end is still looked at.
  while (headers.length) {
    int64_t end = headers.index_of(tool::chars("\r\n"));
    tool::chars line = end < 0 ? headers : headers.head(size_t(end));
    headers = end < 0 ? tool::chars() : headers.sub(size_t(end) + 2);
    int64_t colon = line.index_of(':');
    // A line with no colon, or with nothing before it, is skipped rather than ending the search.
    if (colon > 0 && same_header_name(trim_header_text(line.head(size_t(colon))), name)) {
      value = trim_header_text(line.sub(size_t(colon) + 1));
      return true;
    }
  }
  return false;
}

}  // namespace

tool::string make_websocket_key() {
  uint8_t raw[16];
  // Without random bytes the key is empty, which callers have to check before sending it.
  if (!tool::strong_random(tool::tslice<uint8_t>(raw, sizeof raw))) return tool::string();
  return handshake_base64(tool::bytes(raw, sizeof raw));
}

tool::string websocket_accept_for(tool::chars key) {
  tool::string keyed(key);
  keyed += websocket_guid;
  uint8_t digest[20];
  mbedtls_sha1_ret(reinterpret_cast<const unsigned char*>(keyed.c_str()), keyed.length(), digest);
  return handshake_base64(tool::bytes(digest, sizeof digest));
}

handshake_response read_handshake_response(tool::chars received, tool::chars key, size_t limit) {
  handshake_response r;
  int64_t end = received.index_of(tool::chars("\r\n\r\n"));
  if (end < 0) {
    // With no empty line yet, more bytes can help only while fewer than limit have come. From
    // there on the answer is too_large, which bounds what a caller has to buffer.
    r.answer = received.length >= limit ? handshake_answer::too_large : handshake_answer::incomplete;
    return r;
  }
  // Counts the four bytes of the empty line's "\r\n\r\n", so anything received after this length
  // is already WebSocket data.
  r.length = size_t(end) + 4;
  if (r.length > limit) {
    r.answer = handshake_answer::too_large;
    return r;
  }
  // Keeps the line end of the last header line. The search for the first line end therefore cannot
  // fail, even when the response is a status line alone.
  tool::chars head = received.head(size_t(end) + 2);
  int64_t line_end = head.index_of(tool::chars("\r\n"));
  // A slice of the received bytes, not a copy: it is good only as long as they are.
  r.first_line = head.head(size_t(line_end));
  tool::chars accept;
  bool ok = is_switching_status(r.first_line) && find_handshake_header(head.sub(size_t(line_end) + 2), "Sec-WebSocket-Accept", accept) &&
            accept == tool::chars(websocket_accept_for(key));
  r.answer = ok ? handshake_answer::accepted : handshake_answer::refused;
  return r;
}

}  // namespace http
