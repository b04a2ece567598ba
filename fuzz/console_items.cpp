// Fuzzes the inspector's console items: random format text applied to a rotation of a fixed set
// of script values (numbers, text, objects, a cyclic object, a symbol, an array proxy, an object
// whose getter and text conversion throw). Every format gives an item list or a script error;
// nothing crashes, hangs or keeps more than the reference list's bound. (An array claiming 2^32-1
// elements is left out: "%v" serialises what the script asks, as JSON.stringify would.)
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quickjs.h"
#include "tool/text/string.h"
#include "xdomjs/modules/value_description.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

namespace {

const char* item_arguments_source =
    "const cyclic = {name: 'c'}; cyclic.self = cyclic; "
    "[3, -7, 2147483647, -2147483648, 3.14159, Infinity, NaN, 'text<&>\"\\'', '', {a: [1, {b: 2}], uid: 'u'},"
    " cyclic, Symbol('s'), undefined, null, 10n, [1, 2, 3], new Proxy([1], {}),"
    " {get x() { throw 1 }, toString() { throw 2 }}, Object.create(null), function f() {}]";

constexpr uint32_t max_arguments = 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static JSContext* ctx = JS_NewContext(qjs::runtime::current().engine);
  static qjs::reference_registry refs;
  static JSValue values[max_arguments];
  static uint32_t value_count = [] {
    JSValue array = JS_Eval(ctx, item_arguments_source, strlen(item_arguments_source), "args.js", JS_EVAL_TYPE_GLOBAL);
    uint32_t n = 0;
    for (; n < max_arguments; ++n) values[n] = JS_GetPropertyUint32(ctx, array, n);
    JS_FreeValue(ctx, array);
    return n;
  }();
  // The first byte says how many values follow the format, the second where they start.
  if (size < 2) return 0;
  JSValueConst args[max_arguments + 1];
  tool::ustring format = tool::ustring::construct_utf8(tool::bytes(data + 2, size - 2));
  args[0] = qjs::wstring_to_js(ctx, format.to_slice());
  uint32_t count = data[0] % (value_count + 1);
  for (uint32_t i = 0; i < count; ++i) args[i + 1] = values[(data[1] + i) % value_count];
  JSValue items = JS_UNDEFINED;
  try {
    items = qjs::format_console_items(ctx, refs, qjs::js_args(args, count + 1));
  } catch (const qjs::om::type_error&) {
  } catch (const qjs::exec_exception&) {
    JS_FreeValue(ctx, JS_GetException(ctx));
  }
  JS_FreeValue(ctx, items);
  JS_FreeValue(ctx, args[0]);
  return 0;
}
