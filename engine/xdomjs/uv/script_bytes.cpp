#include "xdomjs/uv/script_bytes.h"

namespace qjs::uv {

script_bytes::script_bytes(JSContext* ctx, JSValueConst v) : ctx_(ctx) {
  if (JS_IsString(v)) {
    text_ = JS_ToCStringLen(ctx, &size_, v);
    if (text_) data_ = reinterpret_cast<const uint8_t*>(text_);
    ok_ = text_ != nullptr;
    return;
  }
  uint8_t* bytes = nullptr;
  if (JS_GetViewBytes(v, &bytes, &size_) || (bytes = JS_GetArrayBuffer(ctx, &size_, v))) {
    data_ = bytes;
    ok_ = true;
    return;
  }
  // the engine's error for a value that is no typed array; a view's buffer that went is detached
  JS_FreeValue(ctx, JS_GetException(ctx));
  JSValue buffer = JS_GetTypedArrayBuffer(ctx, v, nullptr, nullptr, nullptr);
  if (JS_IsException(buffer)) return;
  JS_FreeValue(ctx, buffer);
  JS_ThrowTypeError(ctx, "ArrayBuffer is detached");
}

script_bytes::~script_bytes() {
  if (text_) JS_FreeCString(ctx_, text_);
}

}  // namespace qjs::uv
