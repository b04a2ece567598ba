// Fuzzes the script "printf": random format text over a fixed set of script values (numbers
// past 32 bits, text, objects, a cyclic object, a symbol, a big integer). Every format gives a
// string or a type or range error; nothing crashes, hangs or grows without bound. Formats
// asking for a width from 100,000 to the 32-bit limit are skipped, and so are those where a "*" meets a
// digit or another "*" (its value's digits join theirs): they are honest requests for up to 2 GB.
// Widths past 32 bits stay: they are the limit, which is refused.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quickjs.h"
#include "tool/text/string.h"
#include "xdomjs/modules/formatted_text.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

namespace {

const char* arguments_source =
    "const cyclic = {name: 'c'}; cyclic.self = cyclic;"
    "[3, -7, 2147483647, -2147483648, 3.14159, 2 ** 32 + 5, -(2 ** 40), NaN, 'text<&>\\u0416', '', {a: [1, {b: 2}]},"
    " cyclic, Symbol('s'), undefined, null, 10n, [1, 2, 3], 1e300]";
constexpr uint32_t most_arguments = 19;

bool is_digit_or_star(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'*'; }

bool asks_for_a_large_width(tool::wchars format) {
  for (size_t i = 0; i + 1 < format.length; ++i)
    if (is_digit_or_star(format[i]) && is_digit_or_star(format[i + 1]) && (format[i] == u'*' || format[i + 1] == u'*'))
      return true;
  uint64_t run = 0;
  for (size_t i = 0; i <= format.length; ++i) {
    if (i < format.length && format[i] >= u'0' && format[i] <= u'9') {
      run = std::min<uint64_t>(run * 10 + uint64_t(format[i] - u'0'), uint64_t(1) << 40);
    } else {
      if (run >= 100000 && run <= uint64_t(INT32_MAX)) return true;
      run = 0;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static JSContext* ctx = JS_NewContext(qjs::runtime::current().engine);
  static JSValue args[most_arguments];
  static uint32_t arg_count = [] {
    JSValue array = JS_Eval(ctx, arguments_source, strlen(arguments_source), "args.js", JS_EVAL_TYPE_GLOBAL);
    uint32_t n = 1;
    for (; n < most_arguments; ++n) args[n] = JS_GetPropertyUint32(ctx, array, n - 1);
    JS_FreeValue(ctx, array);
    return n - 1;
  }();
  // The first byte says how many of the values follow the format.
  if (size < 1) return 0;
  int count = int(data[0] % (arg_count + 1));
  tool::ustring format = tool::ustring::construct_utf8(tool::bytes(data + 1, size - 1));
  if (asks_for_a_large_width(format.to_slice())) return 0;
  args[0] = qjs::wstring_to_js(ctx, format.to_slice());
  JSValue result = qjs::printf_function(ctx, JS_UNDEFINED, count + 1, args);
  if (JS_IsException(result)) JS_FreeValue(ctx, JS_GetException(ctx));
  JS_FreeValue(ctx, result);
  JS_FreeValue(ctx, args[0]);
  return 0;
}
