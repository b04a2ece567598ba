// The LZF frame is written in one pass into room the size of the input, since a stream that
// does not come out smaller is stored instead; it is read into room of the declared length
// once that length is known to be within what the stream could give.
#include "xdomjs/runtime/compression_methods.h"

#include <cstring>

#include "tool/codecs/byte_order.h"
#include "tool/codecs/gzip.h"
#include "tool/codecs/lzf.h"

namespace qjs {
namespace {

constexpr uint8_t stored_mark = 0xFF;
constexpr size_t length_bytes = 4;

void store_unpacked(tool::bytes in, tool::array<uint8_t>& out) {
  out.resize(1 + in.length);
  out[0] = stored_mark;
  if (!in.empty()) std::memcpy(out.data() + 1, in.start, in.length);
}

void write_lzf_frame(tool::bytes in, tool::array<uint8_t>& out) {
  // A length whose top byte is the stored mark could not be told from the stored form.
  if (in.empty() || in.length > UINT32_MAX || (in.length >> 24) == stored_mark) return store_unpacked(in, out);
  uint32_t length = uint32_t(in.length);
  out.resize(length_bytes + length);
  uint8_t* p = out.data();
  p[0] = uint8_t(length >> 24), p[1] = uint8_t(length >> 16), p[2] = uint8_t(length >> 8), p[3] = uint8_t(length);
  // Room of the input's length takes streams shorter than the input, the only ones worth keeping.
  uint32_t packed = tool::lzf_compress(in.start, length, p + length_bytes, length);
  if (packed == 0) return store_unpacked(in, out);
  out.resize(length_bytes + packed);
}

decompress_result read_lzf_frame(tool::bytes in, tool::array<uint8_t>& out, size_t max_output) {
  // Stored bytes are the input itself: no more memory than it took already.
  if (in[0] == stored_mark) {
    out.append(in.start + 1, in.length - 1);
    return decompress_result::ok;
  }
  if (in.length < length_bytes) return decompress_result::damaged;
  uint64_t declared = tool::load_be32(in.start);
  uint64_t stream = in.length - length_bytes;
  if (declared > max_output || declared > stream * tool::lzf_max_expansion) return decompress_result::too_large;
  if (!out.resize(size_t(declared))) return decompress_result::too_large;
  if (declared == 0) return decompress_result::ok;
  uint32_t made = tool::lzf_decompress(in.start + length_bytes, uint32_t(stream), out.data(), uint32_t(declared));
  return made == declared ? decompress_result::ok : decompress_result::damaged;
}

decompress_result inflate_stream(tool::bytes in, tool::array<uint8_t>& out, bool zlib_format, size_t max_output) {
  if (tool::zlib_transform(false, in, out, zlib_format, max_output)) return decompress_result::ok;
  return out.length() >= max_output ? decompress_result::too_large : decompress_result::damaged;
}

}  // namespace

compression_method compression_method_named(tool::chars name) {
  if (name == tool::chars("gz")) return compression_method::gzip;
  if (name == tool::chars("gzip")) return compression_method::zlib;
  return compression_method::lzf_frame;
}

bool compress_bytes(compression_method method, tool::bytes in, tool::array<uint8_t>& out) {
  out.clear();
  if (method == compression_method::lzf_frame) {
    write_lzf_frame(in, out);
    return true;
  }
  return tool::zlib_transform(true, in, out, method == compression_method::zlib);
}

decompress_result decompress_bytes(compression_method method, tool::bytes in, tool::array<uint8_t>& out,
                                   size_t max_output) {
  out.clear();
  if (in.empty()) return decompress_result::ok;
  decompress_result r = method == compression_method::lzf_frame
                            ? read_lzf_frame(in, out, max_output)
                            : inflate_stream(in, out, method == compression_method::zlib, max_output);
  if (r != decompress_result::ok) out.clear();
  return r;
}

}  // namespace qjs
