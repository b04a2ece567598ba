// random(buffer, offset, length): bytes of an ArrayBuffer from the system's random source. The
// buffer's bytes are looked up after the conversions, which may run script that changes it.
#include <uv.h>

#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-os/os_functions.h"

namespace qjs::uv {
namespace {

constexpr uint64_t largest_random_fill = uint64_t(1) << 31;

// An optional index argument; false with the exception pending.
bool random_index(JSContext* ctx, int argc, JSValueConst* argv, int i, uint64_t& index) {
  return i >= argc || JS_IsUndefined(argv[i]) || JS_ToIndex(ctx, &index, argv[i]) == 0;
}

}  // namespace

JSValue sys_os_random(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst target = argc > 0 ? argv[0] : JS_UNDEFINED;
  size_t size = 0;
  if (!JS_GetArrayBuffer(ctx, &size, target)) return JS_EXCEPTION;
  uint64_t offset = 0, length = size;
  if (!random_index(ctx, argc, argv, 1, offset) || !random_index(ctx, argc, argv, 2, length)) return JS_EXCEPTION;
  uint8_t* bytes = JS_GetArrayBuffer(ctx, &size, target);
  if (!bytes) return JS_EXCEPTION;
  if (size < offset + length) return JS_ThrowRangeError(ctx, "array buffer overflow");
  if (length >= largest_random_fill) return throw_errno(ctx, UV_E2BIG);
  if (int failure = uv_random(nullptr, nullptr, bytes + offset, size_t(length), 0, nullptr))
    return throw_errno(ctx, failure);
  return JS_UNDEFINED;
}

}  // namespace qjs::uv
