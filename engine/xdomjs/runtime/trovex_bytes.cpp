// Compression, digests and Base64 of "@trovex". Arguments that are not byte buffers (strings
// among them) are empty bytes: these functions never fail on the kind of their input, only on
// damaged or oversized compressed data.
#include <mbedtls/sha1.h>
#include <zlib.h>

#include <cstdio>

#include "tool/codecs/base64.h"
#include "tool/codecs/md5.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/byte_buffers.h"
#include "xdomjs/runtime/compression_methods.h"
#include "xdomjs/runtime/trovex_exports.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::trovex_export {
namespace {

tool::bytes bytes_arg(JSContext* ctx, int argc, JSValueConst* argv) { return js_to_bytes(ctx, arg_at(argc, argv, 0)); }

compression_method method_arg(JSContext* ctx, int argc, JSValueConst* argv) {
  // The method is the second argument; left out, it reaches the lookup as an empty name.
  return compression_method_named(text_arg(ctx, argc, argv, 1).to_slice());
}

}  // namespace

JSValue compress(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::array<uint8_t> out;
  if (!compress_bytes(method_arg(ctx, argc, argv), bytes_arg(ctx, argc, argv), out))
    throw om::type_error("cannot compress");
  return xcontext(ctx).wrap_bytes(out.to_slice());
}

JSValue decompress(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::array<uint8_t> out;
  // The default case takes every result but ok and too_large, so bytes are wrapped only after full
  // success.
  switch (decompress_bytes(method_arg(ctx, argc, argv), bytes_arg(ctx, argc, argv), out)) {
    case decompress_result::ok: return xcontext(ctx).wrap_bytes(out.to_slice());
    case decompress_result::too_large: throw om::type_error("compressed data too large");
    default: throw om::type_error("damaged compressed data");
  }
}

JSValue md5(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string hex = tool::md5_hex(tool::md5(bytes_arg(ctx, argc, argv)));
  return JS_NewStringLen(ctx, hex.c_str(), hex.length());
}

JSValue sha1(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::bytes data = bytes_arg(ctx, argc, argv);
  unsigned char digest[20];
  mbedtls_sha1_ret(data.start, data.length, digest);
  char hex[41];
  // Byte i fills positions 2*i and 2*i+1, so 0x0A gives "0A". Size 3 leaves room for the
  // terminator, which the next pass overwrites; the last one lands at hex[40], hence 41
  // characters.
  for (int i = 0; i < 20; ++i) std::snprintf(hex + 2 * i, 3, "%02X", digest[i]);
  return JS_NewStringLen(ctx, hex, 40);
}

// zlib's counters are 32-bit: long input goes in pieces.
JSValue crc32(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::bytes data = bytes_arg(ctx, argc, argv);
  // zlib's start value, which is 0, and therefore also the result for empty input.
  uLong crc = ::crc32(0L, Z_NULL, 0);
  while (!data.empty()) {
    // A piece is at most 1 GiB, so 2.5 GiB takes three passes of 1, 1 and 0.5. Each pass continues
    // from the previous crc, which gives the same checksum as one pass over everything.
    uInt n = data.length < 0x40000000 ? uInt(data.length) : 0x40000000u;
    crc = ::crc32(crc, data.start, n);
    data.prune(n);
  }
  // The 32 bits are handed over as a signed number: the bytes of "123456789" have the checksum
  // 0xCBF43926, which scripts see as -873187034. The script expression "crc >>> 0" gives the
  // unsigned value.
  return JS_NewInt32(ctx, int32_t(uint32_t(crc)));
}

JSValue to_base64(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::array<char> text;
  tool::base64_encode(bytes_arg(ctx, argc, argv), text);
  // Empty output gets a literal, so the data pointer of an array without elements is not used.
  return text.is_empty() ? JS_NewString(ctx, "") : JS_NewStringLen(ctx, text.data(), text.length());
}

JSValue from_base64(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  // Unlike the functions above, this one reads its first argument as text, and undefined decodes
  // as the empty text.
  tool::string text = text_arg(ctx, argc, argv, 0);
  tool::array<uint8_t> out;
  tool::base64_decode(text.to_slice(), out);
  return xcontext(ctx).wrap_bytes(out.to_slice());
}

}  // namespace qjs::trovex_export
