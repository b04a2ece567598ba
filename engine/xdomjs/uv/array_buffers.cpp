#include "xdomjs/uv/array_buffers.h"

#include <cstdlib>

namespace qjs::uv {
namespace {

void free_adopted_block(JSRuntime*, void*, void* bytes) { std::free(bytes); }

}  // namespace

JSValue adopt_array_buffer(JSContext* ctx, uint8_t* bytes, size_t length) {
  JSValue buffer = JS_NewArrayBuffer(ctx, bytes, length, free_adopted_block, nullptr, false);
  if (JS_IsException(buffer)) std::free(bytes);
  return buffer;
}

}  // namespace qjs::uv
