/*
 * Hands malloc blocks to script as ArrayBuffers without copying, and shrinks underfilled blocks
 * beforehand.
 */
#include "xdomjs/uv/array_buffers.h"

#include <algorithm>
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

uint8_t* fitted_block(char* block, size_t used, size_t size) {
  if (used >= size) return reinterpret_cast<uint8_t*>(block);
  // At least one byte is requested, since realloc to zero may free the block and return null, and
  // the fallback would then return freed memory.
  void* smaller = std::realloc(block, std::max<size_t>(used, 1));
  return static_cast<uint8_t*>(smaller ? smaller : block);
}

}  // namespace qjs::uv
