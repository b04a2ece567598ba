// The texts libuv writes into a caller's buffer (a variable's value, the folders): read into
// 1024 bytes first, and once more into a block of the size libuv asks for when they do not fit.
#pragma once

#include <uv.h>

#include <cstddef>

#include "quickjs.h"
#include "xdomjs/uv/sys_errors.h"

namespace qjs::uv {

// The text that read(buffer, &size) writes, as a script string; the system error raised for a
// failure of either call.
template <class Read>
JSValue os_text(JSContext* ctx, Read read) {
  char buffer[1024];
  size_t size = sizeof buffer;
  int failure = read(buffer, &size);
  if (failure != UV_ENOBUFS) return failure ? throw_errno(ctx, failure) : JS_NewStringLen(ctx, buffer, size);
  char* larger = static_cast<char*>(js_malloc(ctx, size));
  if (!larger) return JS_EXCEPTION;
  failure = read(larger, &size);
  JSValue text = failure ? throw_errno(ctx, failure) : JS_NewStringLen(ctx, larger, size);
  js_free(ctx, larger);
  return text;
}

}  // namespace qjs::uv
