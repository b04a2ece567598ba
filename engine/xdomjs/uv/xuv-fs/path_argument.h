// Path arguments of the file-system functions: a script string holding a path, a "file://" URL
// or a "home://" URL, made a UTF-8 path for libuv. Nothing is ever cut: a path that would name
// another file than the script wrote is refused.
#pragma once

#include <cstddef>

#include "quickjs.h"

namespace qjs {

// The converted path, zero-terminated.
struct path_buffer {
  static constexpr size_t size = 4096;
  char text[size];
};

// Fills the buffer from the value: 0, or -1 with an exception pending: TypeError "string
// expected" for a value that is no string; the system error of UV_EINVAL for a path holding a
// zero or a URL that names no path (a decoded zero, a climb out of its folder), of
// UV_ECHARSET for text with a lone surrogate, of UV_ENAMETOOLONG for 4096 bytes or more.
int path_arg_to_utf8(JSContext* ctx, JSValueConst value, path_buffer& path);
// The same for the argument at index, TypeError "string expected" when the call has fewer.
int path_arg_to_utf8(JSContext* ctx, int argc, JSValueConst* argv, int index, path_buffer& path);

}  // namespace qjs
