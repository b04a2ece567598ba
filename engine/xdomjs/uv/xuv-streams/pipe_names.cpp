/*
 * Turns a script value into a full pipe name, searching the whole text for a zero before the cut
 * to length, so a zero past the cut is refused too.
 */
#include "xdomjs/uv/xuv-streams/pipe_names.h"

#include <uv.h>

#include <algorithm>
#include <cstring>

#include "xdomjs/uv/sys_errors.h"

namespace qjs::uv {

bool pipe_name_of(JSContext* ctx, JSValueConst name, std::string& full_name) {
  size_t length = 0;
  const char* text = JS_ToCStringLen(ctx, &length, name);
  if (!text) return false;
  bool whole = std::memchr(text, 0, length) == nullptr;
  if (whole) full_name.assign("\\\\.\\pipe\\").append(text, std::min(length, longest_pipe_name));
  JS_FreeCString(ctx, text);
  if (!whole) throw_errno(ctx, UV_EINVAL);
  return whole;
}

}  // namespace qjs::uv
