// Fuzzes the path arguments of the "@sys" file system: random UTF-16 text (zeros and lone
// surrogates among it), as it stands or after "file://" or "home://", made a UTF-8 path. Every
// input gives a path, zero-terminated and shorter than 4096 bytes, of valid UTF-8 and (for plain
// text) the text's own bytes; or a TypeError or the system error of UV_EINVAL, UV_ECHARSET or
// UV_ENAMETOOLONG. Nothing is cut, nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "quickjs.h"
#include "tool/unicode/utf8.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/uv/xuv-fs/path_argument.h"

namespace {

struct path_fuzz_state {
  JSContext* ctx;
  JSValue make_text;  // (bytes, prefix) => the prefix and the bytes' UTF-16 units as one string
};

path_fuzz_state& path_state() {
  static path_fuzz_state s = [] {
    path_fuzz_state p{};
    p.ctx = JS_NewContext(qjs::runtime::current().engine);
    const char source[] = "((b, prefix) => prefix + String.fromCharCode(...new Uint16Array(b)))";
    p.make_text = JS_Eval(p.ctx, source, sizeof source - 1, "make_text", JS_EVAL_TYPE_GLOBAL);
    return p;
  }();
  return s;
}

bool refused_as_documented(JSContext* ctx) {
  JSValue error = JS_GetException(ctx);
  JSValue code = JS_GetPropertyStr(ctx, error, "errno");
  int32_t n = 0;
  bool numbered = JS_IsNumber(code) && JS_ToInt32(ctx, &n, code) == 0;
  JS_FreeValue(ctx, code);
  JS_FreeValue(ctx, error);
  return numbered && (n == -4071 || n == -4080 || n == -4064);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  path_fuzz_state& s = path_state();
  static const char* const prefixes[] = {"", "file://", "home://", "file:///"};
  const char* prefix = prefixes[data[0] % 4];
  size_t units = (size - 1) / 2;
  JSValue bytes = JS_NewArrayBufferCopy(s.ctx, data + 1, units * 2);
  JSValue args[] = {bytes, JS_NewString(s.ctx, prefix)};
  JSValue text = JS_Call(s.ctx, s.make_text, JS_UNDEFINED, 2, args);
  JS_FreeValue(s.ctx, args[0]);
  JS_FreeValue(s.ctx, args[1]);
  if (JS_IsException(text)) {  // an argument list too long for the engine's call
    JS_FreeValue(s.ctx, JS_GetException(s.ctx));
    return 0;
  }
  qjs::path_buffer path;
  int rc = qjs::path_arg_to_utf8(s.ctx, text, path);
  if (rc < 0) {
    if (!refused_as_documented(s.ctx)) std::abort();
  } else {
    size_t length = std::strlen(path.text);
    if (length >= qjs::path_buffer::size) std::abort();
    tool::bytes utf8(reinterpret_cast<const uint8_t*>(path.text), length);
    std::vector<char16_t> decoded(tool::utf8_decode_room(utf8));
    bool clean = true;
    size_t n = size_t(tool::utf8_decode_into(utf8, decoded.data(), false, true, clean) - decoded.data());
    if (!clean) std::abort();
    // Plain text is the path itself, unit for unit (text that spells a URL itself aside).
    bool url = units >= 7 && (std::memcmp(data + 1, u"file://", 14) == 0 || std::memcmp(data + 1, u"home://", 14) == 0);
    if (!*prefix && !url && (n != units || (units && std::memcmp(decoded.data(), data + 1, units * 2) != 0))) std::abort();
  }
  JS_FreeValue(s.ctx, text);
  return 0;
}
