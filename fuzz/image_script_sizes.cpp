// Fuzzes the Image constructor's sizes and the pixel members' numbers: the input picks each of
// the constructor's arguments (a side from small ones and the edges 0, -1, 16,385 and 10^9, as
// a number or as length text; a colour; the painter or not) and the numbers of colorAt, crop,
// update and toBytes. Each call gives an image, null, undefined or one of the members' errors;
// no side above 16,384 is ever allocated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/windows/application.h"
#include "quickjs.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/values/graphics_class.h"

namespace {

struct size_bytes {
  const uint8_t* at;
  size_t left;
  uint8_t next() {
    if (!left) return 0;
    --left;
    return *at++;
  }
  int32_t next_int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | next();
    return int32_t(v);
  }
};

std::string side_text(size_bytes& in) {
  static const char* const edges[] = {"0", "-1", "16385", "1e9", "16384.5", "NaN", "Infinity", "'10dip'", "'1000000000px'", "'auto'"};
  uint8_t pick = in.next();
  if (pick < 10) return edges[pick];
  return std::to_string(pick % 48);
}

std::string argument_text(size_bytes& in) {
  switch (in.next() % 6) {
    case 0: return side_text(in);
    case 1: return "'red'";
    case 2: return "Color(" + std::to_string(in.next_int()) + ")";
    case 3: return "painter";
    case 4: return "'#80ffffff'";
    default: {
      // Past the bound, or small: two sides just inside it would ask for a gigabyte.
      int32_t v = in.next_int();
      return std::to_string(v > 0 && v <= 16384 ? v % 64 : v);
    }
  }
}

std::string sizes_script(size_bytes& in) {
  std::string s = "(() => { const painter = g => {}; let i; try { i = new Graphics.Image(";
  int count = in.next() % 6;
  for (int k = 0; k < count; ++k) s += (k ? ", " : "") + argument_text(in);
  s += "); } catch (e) { return String(e); } if (i.width * i.height > (1 << 20)) return 'big';";
  for (int k = 0; k < 4; ++k) {
    std::string a = std::to_string(in.next_int()), b = std::to_string(in.next_int());
    std::string c = std::to_string(int8_t(in.next())), d = std::to_string(int8_t(in.next()));
    switch (in.next() % 4) {
      case 0: s += "i.colorAt(" + a + ", " + b + ");"; break;
      case 1: s += "{ const p = i.crop(" + a + ", " + b + ", " + c + ", " + d + "); if (p) p.colorAt(0, 0); }"; break;
      case 2: s += "i.update(painter, " + argument_text(in) + ");"; break;
      default: s += "i.toBytes(['png', 'webp', 'raw', 'bgra'][" + std::to_string(in.next() % 4) + "], " + c + ");"; break;
    }
  }
  return s + " return i.width; })()";
}

JSContext* image_sizes_context() {
  static JSContext* ctx = [] {
    JSRuntime* rt = qjs::runtime::current().engine;
    JS_SetMemoryLimit(rt, 256 << 20);
    JSContext* made = JS_NewContext(rt);
    qjs::register_graphics(made);
    return made;
  }();
  return ctx;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!mswin::application::instance()) return 0;
  JSContext* ctx = image_sizes_context();
  size_bytes in{data, size};
  std::string source = sizes_script(in);
  JSValue result = JS_Eval(ctx, source.c_str(), source.size(), "sizes", JS_EVAL_TYPE_GLOBAL);
  // Every error the members raise is caught inside; anything escaping is a fault.
  if (JS_IsException(result)) abort();
  JS_FreeValue(ctx, result);
  JS_RunGC(JS_GetRuntime(ctx));
  return 0;
}
