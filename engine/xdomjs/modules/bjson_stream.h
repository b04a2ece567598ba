// Framed binary JSON messages: a 4-byte big-endian length, then the value as the engine's
// binary object writer gives it. A stream cuts received bytes back into values. Reading never
// allows bytecode: the bytes may come from the network, and bytecode would run as code.
#pragma once

#include <cstdint>

#include "quickjs.h"
#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace qjs {

class bjson_stream {
public:
  // Whether a message may share objects (also through cycles) by the writer's references.
  enum class references { kept, refused };
  explicit bjson_stream(references r = references::kept) : references_(r) {}

  // A larger declared length is refused: the stream cannot be trusted to send it.
  static constexpr uint32_t max_message_bytes = 64u << 20;

  // One framed message as an ArrayBuffer; throws om::js_error with the engine's exception
  // pending when the value cannot be written.
  static JSValue pack(JSContext* ctx, JSValueConst value);

  // Takes received bytes and calls handler (this = undefined) with each complete message's
  // value; bytes of an incomplete message wait for the next feed. Throws om::type_error for a
  // declared length over the limit (the stream starts afresh after it), exec_exception with
  // the error pending when a message does not read back as a value (it is dropped) or the
  // handler throws (later messages wait for the next feed). True otherwise.
  bool feed(JSContext* ctx, tool::bytes bytes, JSValueConst handler);

  // Bytes received and not yet delivered.
  size_t buffered() const { return buffer_.length() - consumed_; }

private:
  // Reads the awaited length when the prefix is there; throws for one over the limit.
  void read_awaited_length();
  void drop_consumed();

  tool::array<uint8_t> buffer_;
  size_t consumed_ = 0;
  // The length of the message being awaited; 0 while its prefix is incomplete.
  uint32_t awaited_ = 0;
  bool awaiting_ = false;
  references references_;
};

}  // namespace qjs
