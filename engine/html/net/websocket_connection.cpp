// The WebSocket connection: the handshake request and its answer, frames read into messages
// for the owner, and frames written.
#include "html/net/websocket_connection.h"

#include <uv.h>

#include <cstdio>
#include <cstring>

#include "html/net/http_connection.h"
#include "html/net/http_text.h"
#include "html/net/websocket_frames.h"
#include "html/net/websocket_handshake.h"
#include "tool/containers/array.h"
#include "tool/os/strong_random.h"
#include "tool/unicode/utf8.h"

namespace http {
namespace {

// The length of the longest start of the UTF-8 text within limit bytes that cuts no character.
size_t whole_characters(tool::chars text, size_t limit) {
  if (text.length <= limit) return text.length;
  // Backs up while the byte at the cut continues a character: with limit 123 and a two-byte
  // character at offsets 122 and 123, n becomes 122 and the character is left out whole.
  size_t n = limit;
  while (n > 0 && (uint8_t(text.start[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

websocket_connection::websocket_connection(tool::async::dispatch* dispatcher) : pipe_connection(dispatcher) {}

websocket_connection::~websocket_connection() = default;

bool websocket_connection::set_target(const tool::url& u) {
  tool::string path = request_line_target(u);
  // An empty path is checked as the "/" that on_connected sends in its place.
  if (!http_connection::is_request_line_safe(path.is_empty() ? tool::chars("/") : path.to_slice()) ||
      !http_connection::is_request_line_safe(u.host)) {
    // The empty host is the mark by which on_connected knows a refused target and sends nothing.
    target_ = tool::url();
    return false;
  }
  target_ = u;
  return true;
}

void websocket_connection::on_connected() {
  if (target_.host.is_empty()) {
    fail_with("websocket target refused");
    return;
  }
  key_ = make_websocket_key();
  if (key_.is_empty()) {
    fail_with("no random source for the handshake key");
    return;
  }
  tool::string request("GET ");
  tool::string target = request_line_target(target_);
  request += target.is_empty() ? tool::string("/") : target;
  request += " HTTP/1.1\r\nHost: ";
  // A host with a colon is an IPv6 literal and needs brackets to keep it apart from the port:
  // "::1" with port 8080 goes out as "[::1]:8080".
  bool bracket = target_.host.to_slice().contains(':');
  if (bracket) request += '[';
  request += target_.host;
  if (bracket) request += ']';
  if (target_.port) {
    char port[16];
    std::snprintf(port, sizeof port, ":%d", target_.port);
    request += port;
  }
  request += "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ";
  request += key_;
  request += "\r\nSec-WebSocket-Version: 13\r\n\r\n";
  // The handshake goes ahead of any frame already queued.
  write(tool::bytes(reinterpret_cast<const uint8_t*>(request.c_str()), request.length()));
}

void websocket_connection::shutdown() {
  // Set before close(), so that is_reading() is already false for whatever runs from there on, and
  // the loop in read_frames stops.
  ended_ = true;
  close();
}

void websocket_connection::on_written() {
  // Until the handshake is accepted, frames stay in output_; read_handshake calls this again once
  // upgraded_ is set.
  if (output_.is_empty() || !upgraded_ || get_state() != connected) {
    writing_ = false;
    return;
  }
  writing_ = true;
  write(std::move(output_));
  // A moved-from array need not be empty; clearing it keeps bytes already handed over from going
  // out again with the next frame.
  output_.clear();
}

bool websocket_connection::send_frame(tool::bytes payload, uint8_t code) {
  if (!is_alive() || close_sent_) return false;
  uint8_t key[4];
  // Every masked frame takes a fresh key. When no random bytes can be had, nothing is queued and
  // the caller gets false.
  if (mask_outgoing_ && !tool::strong_random(tool::tslice<uint8_t>(key, sizeof key))) return false;
  write_websocket_frame(payload, code, mask_outgoing_ ? key : nullptr, output_);
  on_written();
  return true;
}

void websocket_connection::start_closing(uint16_t code, tool::chars reason) {
  if (close_sent_ || !is_alive()) return;
  if (!upgraded_ || get_state() != connected) {
    close_sent_ = true;
    close();
    return;
  }
  // The code goes first, high byte leading: 1000 becomes 3, 232. With at most 123 bytes of reason
  // the payload stays within the 125 bytes a control frame may carry.
  uint8_t payload[2 + max_close_reason_bytes] = {uint8_t(code >> 8), uint8_t(code)};
  size_t length = whole_characters(reason, max_close_reason_bytes);
  if (length) std::memcpy(payload + 2, reason.start, length);
  send_frame(tool::bytes(payload, 2 + length), close_frame);
  // Set only after send_frame, which refuses every frame once this flag is up, the close frame
  // included.
  close_sent_ = true;
  // The timer holds the connection weakly, so waiting for the peer's answer does not keep it
  // alive.
  tool::weak_handle<websocket_connection> self(this);
  close_timer_ = new tool::async::timer(
      get_dispatcher(),
      [self] {
        if (websocket_connection* c = self.ptr()) c->shutdown();
      },
      close_answer_ms);
}

void websocket_connection::on_closed() {
  if (close_timer_) close_timer_->shutdown();
  close_timer_ = nullptr;
  on_close();
}

// libuv's error codes are negative and have a text; any other code reaches the owner with an empty
// one.
void websocket_connection::on_error(int code) { on_error_text(code < 0 ? tool::chars(uv_strerror(code)) : tool::chars()); }

void websocket_connection::fail_with(tool::chars text) {
  // The owner is told the reason before the connection is shut down.
  on_error_text(text);
  shutdown();
}

// A read with no bytes is libuv's "nothing now", never an error: it is skipped.
void websocket_connection::on_data(tool::bytes data) {
  if (!data.length || !is_reading()) return;
  // The hooks called while reading may drop the owner's last handle; this one keeps the object
  // alive until the reading returns.
  tool::handle<websocket_connection> hold(this);
  if (upgraded_) {
    input_.append(data);
    read_frames();
    return;
  }
  input_.append(data);
  read_handshake();
}

void websocket_connection::read_handshake() {
  // The response may come in pieces, so each read parses everything gathered so far from its
  // start; an incomplete answer just waits for more.
  handshake_response r = read_handshake_response(
      tool::chars(reinterpret_cast<const char*>(input_.data()), input_.length()), key_, max_handshake_bytes);
  switch (r.answer) {
    case handshake_answer::incomplete:
      return;
    case handshake_answer::too_large:
      fail_with("websocket handshake response too large");
      return;
    case handshake_answer::refused: {
      tool::string text("got bad status connecting to ");
      text += target_.compose();
      text += ": ";
      text += r.first_line;
      fail_with(text);
      return;
    }
    case handshake_answer::accepted:
      break;
  }
  // Only the response is removed: bytes behind it are the first frames, which the read_frames call
  // below takes without waiting for another read.
  input_.remove(0, r.length);
  key_.clear();
  upgraded_ = true;
  on_open();
  // on_open may have shut the connection down; then neither queued nor received frames are
  // handled.
  if (!is_reading()) return;
  on_written();  // frames queued while the handshake was under way
  read_frames();
}

void websocket_connection::read_frames() {
  // Counts the bytes of the frames handled in this call. Payloads point into input_, so it is
  // trimmed once after the loop: two frames of 10 and 20 bytes are removed together as 30.
  size_t taken = 0;
  while (is_reading()) {
    websocket_frame f;
    frame_read r = read_websocket_frame(tool::tslice<uint8_t>(input_.data() + taken, input_.length() - taken), max_frame_bytes, f);
    if (r == frame_read::need_more) {
      // The rest of a long frame is on its way: room for all of it at once.
      if (f.size) input_.reserve(taken + f.size);
      break;
    }
    if (r != frame_read::frame) {
      fail_with(r == frame_read::too_large ? "websocket frame too large" : "websocket frame length out of range");
      return;
    }
    taken += f.size;
    if (!take_frame(f.fin, f.opcode, f.payload)) return;
  }
  if (!is_reading() || !taken) return;
  if (taken == input_.length())
    input_.clear();
  else
    input_.remove(0, taken);
}

bool websocket_connection::take_frame(bool fin, uint8_t code, tool::tslice<uint8_t> payload) {
  if (code >= close_frame) {
    // Control frames may come between the frames of a message and leave it alone.
    if (code == close_frame) {
      shutdown();
      return false;
    }
    if (code == ping) send_frame(payload, pong);
    if (code == ping || code == pong) return true;
    // Opcodes above pong end in the default case there, which fails the connection.
    return deliver_message(code, payload);
  }
  if (code != continuation) {
    current_opcode_ = code;
    message_.clear();
    // A whole message in one frame goes to the owner without a copy.
    if (fin) return deliver_message(code, payload);
  }
  // Checked before appending, so message_ never grows past the bound: 40 MiB held and a 30 MiB
  // continuation fail, though each frame alone is within its own limit.
  if (message_.length() + payload.length > max_message_bytes) {
    fail_with("websocket message too large");
    return false;
  }
  message_.append(payload);
  if (!fin) return true;
  // The owner gets a view of message_, so it is cleared only after the hook has returned.
  bool go_on = deliver_message(current_opcode_, message_.target());
  message_.clear();
  return go_on;
}

bool websocket_connection::deliver_message(uint8_t code, tool::tslice<uint8_t> message) {
  switch (code) {
    case text: {
      tool::array<char16_t> wide;
      if (!tool::utf8_decode_append(message, wide, true)) {
        fail_with("invalid utf-8 sequence");
        return false;
      }
      on_text(wide.to_slice());
      break;
    }
    case binary:
      on_binary(message);
      break;
    case close_frame:
      // A continuation before any data frame.
      shutdown();
      return false;
    default: {
      char text_buffer[64];
      std::snprintf(text_buffer, sizeof text_buffer, "unexpected websocket message, opcode %d (0x%x)", code, code);
      fail_with(text_buffer);
      return false;
    }
  }
  // The hook may have closed the connection; false makes read_frames stop without touching input_
  // again.
  return is_reading();
}

const void* websocket_connection::get_type_id() const { return tool::resource_x<websocket_connection>::type_id(); }

bool websocket_connection::is_of_type(const void* id) const {
  // The qualified call names this class's own id; a virtual call would give that of a derived
  // class, and the test for this class would then fail.
  return id == websocket_connection::get_type_id() || pipe_connection::is_of_type(id);
}

}  // namespace http
