// The framing of binary JSON messages. Delivered messages are consumed by an offset, and the
// buffer is compacted once per feed, so a feed of many small messages stays linear.
#include "xdomjs/modules/bjson_stream.h"

#include <cstring>

#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs {
namespace {

constexpr size_t prefix_bytes = 4;

uint32_t read_big_endian(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

JSValue bjson_stream::pack(JSContext* ctx, JSValueConst value) {
  size_t length = 0;
  // Writing with references lets a value that contains itself be packed, where a plain write would
  // fail on the cycle.
  uint8_t* written = JS_WriteObject(ctx, &length, value, JS_WRITE_OBJ_REFERENCE);
  if (!written) throw om::js_error(JS_EXCEPTION);
  // Checked before the length is narrowed to 32 bits for the prefix, so the cast loses nothing.
  if (length > max_message_bytes) {
    js_free(ctx, written);
    throw om::range_error("value too large to pack");
  }
  JSValue buffer = JS_NewArrayBufferCopy(ctx, nullptr, prefix_bytes + length);
  size_t size = 0;
  uint8_t* out = JS_IsException(buffer) ? nullptr : JS_GetArrayBuffer(ctx, &size, buffer);
  if (out) {
    uint32_t l = uint32_t(length);
    uint8_t prefix[prefix_bytes] = {uint8_t(l >> 24), uint8_t(l >> 16), uint8_t(l >> 8), uint8_t(l)};
    std::memcpy(out, prefix, prefix_bytes);
    std::memcpy(out + prefix_bytes, written, length);
  }
  js_free(ctx, written);
  if (!out) {
    JS_FreeValue(ctx, buffer);
    throw om::js_error(JS_EXCEPTION);
  }
  return buffer;
}

// Does nothing while a length is already known or fewer than four bytes are there. The bytes 00 00
// 01 02 give 258.
void bjson_stream::read_awaited_length() {
  if (awaiting_ || buffered() < prefix_bytes) return;
  uint32_t length = read_big_endian(buffer_.begin() + consumed_);
  if (length > max_message_bytes) {
    // With no believable length there is no way to find the next message's start, so everything
    // buffered is thrown away.
    buffer_.clear();
    consumed_ = 0;
    throw om::type_error("message longer than 64 MiB");
  }
  awaited_ = length;
  awaiting_ = true;
}

void bjson_stream::drop_consumed() {
  if (consumed_ == 0) return;
  buffer_.remove(0, consumed_);
  consumed_ = 0;
}

bool bjson_stream::feed(JSContext* ctx, tool::bytes bytes, JSValueConst handler) {
  buffer_.append(bytes);
  // Whatever ends the feed, what was consumed goes.
  struct compact_on_exit {
    bjson_stream& s;
    ~compact_on_exit() { s.drop_consumed(); }
  } compact{*this};
  read_awaited_length();
  while (awaiting_ && buffered() >= prefix_bytes + awaited_) {
    // Computed afresh in each round, because the handler may feed this same stream, which can move
    // and compact the buffer.
    const uint8_t* message = buffer_.begin() + consumed_ + prefix_bytes;
    int flags = references_ == references::kept ? JS_READ_OBJ_REFERENCE : 0;
    hvalue value = hvalue::adopt(JS_ReadObject(ctx, message, awaited_, flags));
    // The message counts as consumed before its result is checked and before the handler runs, so
    // neither a bad message nor a throwing handler makes it come up again. A 5-byte value advances
    // the offset by 9.
    consumed_ += prefix_bytes + awaited_;
    awaiting_ = false;
    if (JS_IsException(value.get())) throw exec_exception();
    read_awaited_length();
    JSValueConst argv[] = {value.get()};
    hvalue result = hvalue::adopt(JS_Call(ctx, handler, JS_UNDEFINED, 1, const_cast<JSValue*>(argv)));
    if (JS_IsException(result.get())) throw exec_exception();
  }
  return true;
}

}  // namespace qjs
