// The class name decides what is a buffer: a plain object cannot pass for one by naming its
// constructor.
#include "xdomjs/runtime/byte_buffers.h"

#include <cstring>

#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

bool is_array_buffer(JSContext* ctx, JSValueConst v) {
  if (!JS_IsObject(v)) return false;
  char name[32];
  const char* class_name = JS_GetClassName(JS_GetRuntime(ctx), name, sizeof name, JS_GetClassID(v));
  return class_name && (std::strcmp(class_name, "ArrayBuffer") == 0 || std::strcmp(class_name, "SharedArrayBuffer") == 0);
}

}  // namespace

tool::bytes js_to_bytes(JSContext* ctx, JSValueConst v) {
  uint8_t* data = nullptr;
  size_t size = 0;
  if (JS_GetViewBytes(v, &data, &size)) return tool::bytes(data, size);
  if (!is_array_buffer(ctx, v)) return tool::bytes();
  data = JS_GetArrayBuffer(ctx, &size, v);
  if (!data) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return tool::bytes();
  }
  return tool::bytes(data, size);
}

bool js_is_byte_buffer(JSContext* ctx, JSValueConst v) {
  uint8_t* data = nullptr;
  size_t size = 0;
  return JS_GetViewBytes(v, &data, &size) || is_array_buffer(ctx, v);
}

// An empty copy gets a real address: the engine copies from it whatever the length.
JSValue xcontext::wrap_bytes(tool::bytes data) {
  static const uint8_t nothing = 0;
  return JS_NewArrayBufferCopy(ctx_, data.empty() ? &nothing : data.start, data.length);
}

}  // namespace qjs
