#include "xdomjs/uv/script_text.h"

#include <uv.h>

#include "xdomjs/uv/sys_errors.h"

namespace qjs::uv {

bool whole_text(JSContext* ctx, JSValueConst v, std::string& text) {
  size_t length = 0;
  const char* chars = JS_ToCStringLen(ctx, &length, v);
  if (!chars) return false;
  text.assign(chars, length);
  JS_FreeCString(ctx, chars);
  if (text.find('\0') == std::string::npos) return true;
  throw_errno(ctx, UV_EINVAL);
  return false;
}

}  // namespace qjs::uv
