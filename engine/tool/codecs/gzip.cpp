// Both operations hand zlib the input in pieces of at most 4 GiB - 1 (its counters are
// 32-bit) and let it write straight into the output, which grows geometrically.
#include "tool/codecs/gzip.h"

#include <zlib.h>

#include <climits>
#include <cstdint>

#include "tool/containers/array.h"

namespace tool {

namespace {

constexpr int gzip_window = 31;
constexpr int zlib_window = 15;

// Tops up zlib's input from the rest of the slice.
void feed(z_stream& z, bytes& rest) {
  if (z.avail_in != 0 || rest.empty()) return;
  size_t n = rest.length < UINT_MAX ? rest.length : UINT_MAX;
  z.next_in = const_cast<Bytef*>(rest.start);
  z.avail_in = uInt(n);
  rest.prune(n);
}

bool input_left(const z_stream& z, bytes rest) { return z.avail_in != 0 || !rest.empty(); }

// The output room to start with. A gzip stream names its size (modulo 2^32) in its last four
// bytes, and deflate never expands more than 1032 times: within that, the named size and one
// byte more, so that the stream can end without the buffer growing; else the input's size.
size_t first_inflate_room(bytes in, bool zlib_format) {
  constexpr size_t shortest_gzip = 18;
  constexpr size_t most_expansion = 1032;
  if (zlib_format || in.length < shortest_gzip) return in.length;
  const uint8_t* trailer = in.start + in.length - 4;
  size_t named = size_t(trailer[0]) | size_t(trailer[1]) << 8 | size_t(trailer[2]) << 16 | size_t(trailer[3]) << 24;
  size_t bound = in.length > SIZE_MAX / most_expansion ? SIZE_MAX : in.length * most_expansion;
  return (named < bound ? named : bound) + 1;
}

// Grows buf geometrically, never past cap; false when it is already at cap.
bool grow(array<uint8_t>& buf, size_t cap) {
  if (buf.length() >= cap) return false;
  size_t n = buf.length() < 1024 ? 1024 : buf.length() > cap / 2 ? cap : buf.length() * 2;
  return buf.resize(n < cap ? n : cap);
}

}  // namespace

bool gunzip(bytes in, array<uint8_t>& out, size_t max_output) {
  out.clear();
  if (in.empty()) return true;
  z_stream z{};
  if (inflateInit2(&z, gzip_window) != Z_OK) return false;

  array<uint8_t> buf;
  buf.resize(in.length < max_output ? in.length : max_output);
  size_t produced = 0;
  bytes rest = in;
  int r = Z_OK;
  bool over_cap = false;
  while (r == Z_OK) {
    if (produced == buf.length() && !grow(buf, max_output)) {
      // At the cap: the rest of the stream may still end it, but one more byte of output
      // means the stream is too large.
      uint8_t probe;
      do {
        z.next_out = &probe;
        z.avail_out = 1;
        feed(z, rest);
        r = inflate(&z, Z_SYNC_FLUSH);
        over_cap = z.avail_out == 0;
      } while (r == Z_OK && !over_cap);
      break;
    }
    size_t room = buf.length() - produced;
    z.next_out = buf.data() + produced;
    z.avail_out = uInt(room < UINT_MAX ? room : UINT_MAX);
    uInt before = z.avail_out;
    feed(z, rest);
    r = inflate(&z, Z_SYNC_FLUSH);
    produced += before - z.avail_out;
  }
  bool ended = inflateEnd(&z) == Z_OK;
  bool sound = r == Z_STREAM_END || r == Z_BUF_ERROR;  // Z_BUF_ERROR: the input ran out
  if (!ended || !sound || over_cap) return false;
  buf.resize(produced);
  out = static_cast<array<uint8_t>&&>(buf);
  return true;
}

bool zlib_transform(bool compress, bytes in, array<uint8_t>& out, bool zlib_format, size_t max_output) {
  z_stream z{};
  int window = zlib_format ? zlib_window : gzip_window;
  int r = compress ? deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window, 8, Z_DEFAULT_STRATEGY)
                   : inflateInit2(&z, window);
  if (r != Z_OK) return false;

  // zlib writes straight into the output's spare room: all of a compressed stream fits in
  // deflateBound; an inflated one grows geometrically from the input's size. At the cap a
  // one-byte probe tells a stream that ends there from one that goes on.
  size_t produced = out.length();
  size_t cap = max_output > SIZE_MAX - produced ? SIZE_MAX : produced + max_output;
  size_t first = compress ? deflateBound(&z, uLong(in.length)) : first_inflate_room(in, zlib_format);
  if (first < 1024) first = 1024;
  out.resize(produced + (first < max_output ? first : max_output));
  bool over_cap = false;
  auto step = [&](int flush) {
    uint8_t probe;
    bool at_cap = produced == out.length() && !grow(out, cap);
    size_t room = at_cap ? 1 : out.length() - produced;
    z.next_out = at_cap ? &probe : out.data() + produced;
    z.avail_out = uInt(room < UINT_MAX ? room : UINT_MAX);
    uInt before = z.avail_out;
    int result = compress ? deflate(&z, flush) : inflate(&z, flush);
    if (at_cap) {
      over_cap = z.avail_out == 0;
      return over_cap ? Z_MEM_ERROR : result;
    }
    produced += before - z.avail_out;
    return result;
  };
  bytes rest = in;
  feed(z, rest);
  while (r == Z_OK && input_left(z, rest)) {
    r = step(Z_NO_FLUSH);
    feed(z, rest);
  }
  while (r == Z_OK) r = step(Z_FINISH);
  out.resize(produced);
  if (compress)
    deflateEnd(&z);
  else
    inflateEnd(&z);
  return r == Z_STREAM_END && !over_cap;
}

}  // namespace tool
