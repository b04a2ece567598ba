// Fuzzes the console formatter: random format text applied to a fixed set of script values
// (numbers, text, objects, a cyclic object, a symbol). Every format gives some text or the
// type error "int expected"; nothing crashes, hangs or allocates without bound.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quickjs.h"
#include "tool/text/string.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/xcontext.h"

namespace {

const char* arguments_source =
    "const cyclic = {name: 'c'}; cyclic.self = cyclic;"
    "[3, -7, 2147483647, -2147483648, 3.14159, Infinity, NaN, 'text<&>', '', {a: [1, {b: 2}]}, cyclic,"
    " Symbol('s'), undefined, null, 10n, [1, 2, 3]]";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static JSContext* ctx = JS_NewContext(qjs::runtime::current().engine);
  static JSValue args[16];
  static size_t arg_count = [] {
    JSValue array = JS_Eval(ctx, arguments_source, strlen(arguments_source), "args.js", JS_EVAL_TYPE_GLOBAL);
    uint32_t n = 0;
    for (; n < 16; ++n) args[n] = JS_GetPropertyUint32(ctx, array, n);
    JS_FreeValue(ctx, array);
    return size_t(n);
  }();
  // The first byte says how many of the values follow the format.
  if (size < 1) return 0;
  size_t count = data[0] % (arg_count + 1);
  tool::ustring format = tool::ustring::construct_utf8(tool::bytes(data + 1, size - 1));
  tool::ustring out;
  qjs::xcontext x(ctx);
  try {
    x.format_console_text(out, format.to_slice(), qjs::js_args(args, count));
  } catch (const qjs::om::type_error&) {
  }
  return 0;
}
