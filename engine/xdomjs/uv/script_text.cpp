/*
 * Copies a script value's UTF-8 text into a std::string and frees the engine's buffer at once.
 */
#include "xdomjs/uv/script_text.h"

#include <uv.h>

#include "xdomjs/uv/sys_errors.h"

namespace qjs::uv {

bool script_text(JSContext* ctx, JSValueConst v, std::string& text) {
  size_t length = 0;
  const char* chars = JS_ToCStringLen(ctx, &length, v);
  if (!chars) return false;
  // The explicit length keeps whatever follows a zero, which whole_text has to find.
  text.assign(chars, length);
  JS_FreeCString(ctx, chars);
  return true;
}

bool whole_text(JSContext* ctx, JSValueConst v, std::string& text) {
  if (!script_text(ctx, v, text)) return false;
  if (text.find('\0') == std::string::npos) return true;
  throw_errno(ctx, UV_EINVAL);
  return false;
}

}  // namespace qjs::uv
