// Fuzzes the script "scanf": the bytes up to the first zero are the format, the rest the text
// read. Every run gives an array, however the text mismatches the format.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quickjs.h"
#include "tool/text/string.h"
#include "xdomjs/modules/formatted_text.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static JSContext* ctx = JS_NewContext(qjs::runtime::current().engine);
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  size_t format_bytes = split ? size_t(split - data) : size;
  size_t text_from = split ? format_bytes + 1 : size;
  tool::ustring format = tool::ustring::construct_utf8(tool::bytes(data, format_bytes));
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(data + text_from, size - text_from));
  JSValue args[] = {qjs::wstring_to_js(ctx, format.to_slice()), qjs::wstring_to_js(ctx, text.to_slice())};
  JSValue result = qjs::scanf_function(ctx, JS_UNDEFINED, 2, args);
  if (!JS_IsArray(ctx, result)) __builtin_trap();
  JS_FreeValue(ctx, result);
  for (JSValue v : args) JS_FreeValue(ctx, v);
  return 0;
}
