// Frame plans of animated PNGs and the standalone PNG of each frame.
#include "gool/png_animation.h"

#include <zlib.h>

#include <algorithm>

#include "tool/codecs/byte_order.h"

namespace gool::png {

namespace {

// Turns the animation chunks of a PNG into a list of frames, then wraps one frame's compressed
// data as an ordinary still PNG. plan_animation stores slices into the caller's chunk data instead
// of copies, so that memory must outlive the plan and any standalone_frame call made from it.
constexpr size_t signature_size = 8;
constexpr size_t header_data_size = 13;
// Sequence number, width, height, x and y at four bytes each, two 16-bit delay parts, then one
// byte each for disposal and blending.
constexpr size_t frame_control_size = 26;

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// Appends a chunk of one type whose data is the concatenation of the pieces.
void put_chunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<tool::bytes>& pieces) {
  uint64_t length = 0;
  for (tool::bytes p : pieces) length += p.length;
  put_u32(out, uint32_t(length));
  // Taken after the length is written, because a PNG chunk's CRC covers the type and data but not
  // the length.
  size_t typed_at = out.size();
  out.insert(out.end(), type, type + 4);
  for (tool::bytes p : pieces) out.insert(out.end(), p.start, p.start + p.length);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32_z(crc, out.data() + typed_at, out.size() - typed_at);
  put_u32(out, uint32_t(crc));
}

uint32_t delay_of(uint16_t numerator, uint16_t denominator) {
  if (numerator == 0) return 1;
  // A zero denominator counts as hundredths of a second: 5/0 gives 50 ms. 1/3000 truncates to 0
  // and is raised to 1. The product stays within 32 bits, being at most 65,535,000.
  uint32_t ms = uint32_t(numerator) * 1000 / (denominator ? denominator : 100);
  return ms ? ms : 1;
}

int disposal_of(uint8_t dispose_op) { return dispose_op == 1 ? 2 : dispose_op == 2 ? 3 : 1; }

animation_frame frame_of(const uint8_t* control, uint32_t canvas_width, uint32_t canvas_height) {
  animation_frame f;
  f.width = tool::load_be32(control + 4);
  f.height = tool::load_be32(control + 8);
  // One zero side replaces both: 0 x 50 on a 100 x 80 canvas becomes 100 x 80.
  if (f.width < 1 || f.height < 1) f.width = canvas_width, f.height = canvas_height;
  f.x = tool::load_be32(control + 12);
  f.y = tool::load_be32(control + 16);
  f.delay = delay_of(tool::load_be16(control + 20), tool::load_be16(control + 22));
  f.disposal = disposal_of(control[24]);
  // The file's values are turned round: its 1, blend over, is stored as 0, and anything else as 1.
  f.blend = control[25] == 1 ? 0 : 1;
  return f;
}

}  // namespace

// Frames are appended to out and counted against the declared number, so out should start empty.
bool plan_animation(tool::slice<animation_chunk> chunks, const uint8_t* data, uint32_t canvas_width,
                    uint32_t canvas_height, animation& out) {
  bool declared = false;
  for (const animation_chunk& c : chunks) {
    const uint8_t* body = data + c.offset;
    if (c.kind == chunk_type("acTL") && !declared && c.length >= 8) {
      declared = true;
      out.declared_frames = tool::load_be32(body);
      out.plays = tool::load_be32(body + 4);
    } else if (c.kind == chunk_type("fcTL") && declared && c.length >= frame_control_size &&
               out.frames.size() < out.declared_frames) {
      out.frames.push_back(frame_of(body, canvas_width, canvas_height));
      // A control chunk ahead of the image data describes the default image, whose pixels are in
      // IDAT; the fdAT branch therefore skips such a frame.
      out.frames.back().is_default_image = !c.after_image;
    } else if (c.kind == chunk_type("fdAT") && !out.frames.empty() && !out.frames.back().is_default_image &&
               c.length > 4) {
      out.frames.back().data.push_back(tool::bytes(body + 4, c.length - 4));
    }
  }
  return declared && !out.frames.empty();
}

std::vector<uint8_t> standalone_frame(tool::bytes file, const animation_frame& frame) {
  std::vector<uint8_t> out(file.start, file.start + signature_size);
  size_t at = signature_size;
  // Length, type and CRC take 12 bytes; this test also keeps the subtraction below from wrapping.
  while (at + 12 <= file.length) {
    uint32_t length = tool::load_be32(file.start + at);
    if (length > file.length - at - 12) break;
    uint32_t type = tool::load_be32(file.start + at + 4);
    tool::bytes body(file.start + at + 8, length);
    if (type == chunk_type("IDAT")) break;
    if (type == chunk_type("IHDR") && length == header_data_size) {
      uint8_t header[header_data_size];
      for (int i = 0; i < 4; ++i) header[i] = uint8_t(frame.width >> (24 - 8 * i)), header[4 + i] = uint8_t(frame.height >> (24 - 8 * i));
      // Bit depth, colour type and the other three bytes are kept, since the frame's data is
      // encoded in the same format as the main image.
      std::copy(body.start + 8, body.start + header_data_size, header + 8);
      put_chunk(out, "IHDR", {tool::bytes(header, header_data_size)});
    } else if (type != chunk_type("acTL") && type != chunk_type("fcTL")) {
      // Copied unchanged, so the chunk's existing CRC still holds.
      out.insert(out.end(), file.start + at, file.start + at + 12 + length);
    }
    at += 12 + size_t(length);
  }
  // A frame split over several fdAT chunks is joined in order into one IDAT.
  put_chunk(out, "IDAT", frame.data);
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace gool::png
