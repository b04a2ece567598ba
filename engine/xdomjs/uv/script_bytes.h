// The bytes that a script hands to a write: a string's UTF-8 text, all the bytes of an
// ArrayBuffer, or the range that a typed array views. Read in place; valid while the object lives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quickjs.h"

namespace qjs::uv {

class script_bytes {
public:
  // Any other value leaves the engine's type error pending and ok() false.
  script_bytes(JSContext* ctx, JSValueConst v);
  ~script_bytes();
  script_bytes(const script_bytes&) = delete;
  script_bytes& operator=(const script_bytes&) = delete;

  bool ok() const { return ok_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

private:
  JSContext* ctx_;
  const char* text_ = nullptr;
  const uint8_t* data_ = reinterpret_cast<const uint8_t*>("");
  size_t size_ = 0;
  bool ok_ = false;
};

}  // namespace qjs::uv
