// WebSocket frames (RFC 6455 section 5.2): reading one from the front of received bytes,
// with the payload unmasked in place and its length bounded, and writing one, masked with a
// key of its own.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace http {

enum class frame_read { frame, need_more, too_large, bad_length };

struct websocket_frame {
  bool fin = false;
  uint8_t opcode = 0;
  tool::tslice<uint8_t> payload;
  size_t size = 0;  // header and payload; also set on need_more once the header is in
};

// One frame from the front of input; a payload above max_payload is too large, and a 64-bit
// length with its top bit set is a bad length.
frame_read read_websocket_frame(tool::tslice<uint8_t> input, uint64_t max_payload, websocket_frame& out);

// Appends a final frame with the payload to out; masked with mask_key when given (4 bytes).
void write_websocket_frame(tool::bytes payload, uint8_t opcode, const uint8_t* mask_key, tool::array<uint8_t>& out);

}  // namespace http
