// variable(name, value): reads, sets or removes an environment variable through the event
// loop's environment access. A value is read whole, however long: a first try with 4096 bytes,
// then one with the size the library reports. A name or value holding a zero names nothing (cut
// at the zero it would name another). A remote document neither reads nor sets any (variables
// carry tokens and keys): it gets undefined.
#include <uv.h>

#include <vector>

#include "xdomjs/modules/env_exports.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/text_args.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::env {
namespace {

constexpr size_t first_read = 4096;

// The value, or the empty text when the variable is missing or cannot be read.
tool::ustring read_variable(const tool::string& name) {
  std::vector<char> buffer(first_read);
  size_t size = buffer.size();
  int result = uv_os_getenv(name.c_str(), buffer.data(), &size);
  if (result == UV_ENOBUFS) {
    buffer.resize(size);
    result = uv_os_getenv(name.c_str(), buffer.data(), &size);
  }
  if (result != 0) return tool::ustring();
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(buffer.data()), size));
}

bool holds_zero(const tool::string& s) { return s.to_slice().contains('\0'); }

}  // namespace

JSValue variable(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  if (xcontext(ctx).is_remote_origin()) return JS_UNDEFINED;
  tool::string name = text_arg(ctx, argc, argv, 0);
  JSValueConst value = arg_at(argc, argv, 1);
  if (!JS_IsUndefined(value) && !JS_IsNull(value) && !JS_IsString(value)) throw om::type_error("string expected");
  if (holds_zero(name)) return JS_NewString(ctx, "");
  if (JS_IsUndefined(value)) return wstring_to_js(ctx, read_variable(name).to_slice());
  if (JS_IsNull(value)) {
    uv_os_unsetenv(name.c_str());
  } else {
    tool::string text = js_to_string(ctx, value);
    if (!holds_zero(text)) uv_os_setenv(name.c_str(), text.c_str());
  }
  return JS_NewString(ctx, "");
}

}  // namespace qjs::env
