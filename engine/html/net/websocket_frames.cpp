// Frame headers read and written byte by byte in network order; payloads masked four bytes
// at a time.
#include "html/net/websocket_frames.h"

#include <cstring>

#include "tool/codecs/byte_order.h"

namespace http {

namespace {

// XOR with the key repeating from payload byte 0.
void mask_payload(uint8_t* p, size_t n, const uint8_t key[4]) {
  // The key goes through memcpy both ways, so neither alignment nor host byte order matters: byte
  // i of the payload still meets byte i & 3 of the key.
  uint32_t k;
  std::memcpy(&k, key, 4);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t w;
    std::memcpy(&w, p + i, 4);
    w ^= k;
    std::memcpy(p + i, &w, 4);
  }
  // Up to three bytes are left. The word loop stops at a multiple of 4, so i & 3 goes on at key
  // byte 0.
  for (; i < n; ++i) p[i] ^= key[i & 3];
}

}  // namespace

frame_read read_websocket_frame(tool::tslice<uint8_t> input, uint64_t max_payload, websocket_frame& out) {
  if (input.length < 2) return frame_read::need_more;
  const uint8_t* p = input.start;
  bool masked = p[1] & 0x80;
  uint8_t short_length = p[1] & 0x7F;
  int length_bytes = short_length == 126 ? 2 : short_length == 127 ? 8 : 0;
  // A masked payload of 300 bytes has short length 126, so the header is 2 + 2 + 4 = 8 bytes and
  // the frame 308.
  size_t header = 2 + size_t(length_bytes) + (masked ? 4 : 0);
  if (input.length < header) return frame_read::need_more;
  uint64_t length = length_bytes == 2   ? tool::load_be16(p + 2)
                    : length_bytes == 8 ? uint64_t(tool::load_be32(p + 2)) << 32 | tool::load_be32(p + 6)
                                        : short_length;
  if (length >> 63) return frame_read::bad_length;
  if (length > max_payload) return frame_read::too_large;
  out.size = header + size_t(length);  // bounded, so the sum cannot overflow
  if (input.length < out.size) return frame_read::need_more;
  out.fin = p[0] & 0x80;
  out.opcode = p[0] & 0x0F;
  out.payload = tool::tslice<uint8_t>(input.start + header, size_t(length));
  // Unmasking waits until the whole frame is in. XOR undoes itself, so a partly received frame
  // unmasked now would be garbled when read again.
  if (masked) mask_payload(out.payload.start, out.payload.length, p + header - 4);
  return frame_read::frame;
}

void write_websocket_frame(tool::bytes payload, uint8_t opcode, const uint8_t* mask_key, tool::array<uint8_t>& out) {
  // The largest header: 2 fixed bytes, 8 of length and 4 of key.
  uint8_t header[14];
  size_t n = 0;
  header[n++] = uint8_t(0x80 | (opcode & 0x0F));
  uint8_t mask_bit = mask_key ? 0x80 : 0;
  uint64_t length = payload.length;
  if (length <= 125) {
    header[n++] = uint8_t(mask_bit | length);
  } else {
    int count = length <= 0xFFFF ? 2 : 8;
    header[n++] = uint8_t(mask_bit | (count == 2 ? 126 : 127));
    // High byte first: 300 is written as 0x01, 0x2C.
    for (int i = count - 1; i >= 0; --i) header[n++] = uint8_t(length >> (8 * i));
  }
  if (mask_key) {
    std::memcpy(header + n, mask_key, 4);
    n += 4;
  }
  out.append(header, n);
  // Taken after the header went in, as out may already hold earlier frames. The copy in out is
  // masked, so the caller's payload stays as it was.
  size_t at = out.length();
  out.append(payload);
  if (mask_key) mask_payload(out.data() + at, payload.length, mask_key);
}

}  // namespace http
