// Fuzzes Image composition: small images of random pixels (or an image composed with itself),
// an operation name (one of the 25, one with a changed character, or raw bytes) and up to six
// position and rectangle arguments of every kind (integers at the limits, fractions, NaN,
// undefined, text, an object whose conversion throws). Every call answers an Image or one of
// the type errors; an error leaves the destination's pixels as they were.
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_bytes.h"
#include "gool/bitmap.h"
#include "quickjs.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/values/image_compose.h"
#include "xdomjs/values/image_object.h"

namespace {

const char* const operation_names[] = {
    "src-over", "dst-over", "src-in",     "dst-in",     "src-out",     "dst-out",    "src-atop",
    "dst-atop", "xor",      "copy",       "multiply",   "screen",      "overlay",    "hard-light",
    "darken",   "lighten",  "difference", "exclusion",  "color-dodge", "color-burn", "soft-light",
    "hue",      "saturation", "color",    "luminosity",
};

tool::handle<gool::bitmap> random_bitmap(fuzz_bytes& in) {
  int width = 1 + in.small(8), height = 1 + in.small(8);
  tool::handle<gool::bitmap> b(new gool::bitmap(gool::size{width, height}, true, true));
  std::vector<gool::argb> words(size_t(width) * height);
  for (gool::argb& w : words) w = in.word();
  b->set_pixels(tool::slice<gool::argb>(words.data(), words.size()));
  return b;
}

JSValue operation(JSContext* ctx, fuzz_bytes& in) {
  int choice = in.small(4);
  if (choice == 3) {
    size_t n = size_t(in.small(12));
    std::string text;
    for (size_t i = 0; i < n; ++i) text += char(in.byte());
    return JS_NewStringLen(ctx, text.data(), text.size());
  }
  std::string name = operation_names[in.small(int(std::size(operation_names)))];
  if (choice == 2) name[size_t(in.byte()) % name.size()] ^= char(1 << in.small(8));
  return JS_NewStringLen(ctx, name.data(), name.size());
}

JSValue argument(JSContext* ctx, JSValueConst throwing, fuzz_bytes& in) {
  const double limits[] = {0, -1, 1, 2147483647.0, -2147483648.0, 4294967296.0, 1e300, -0.5, 7.9};
  switch (in.small(6)) {
    case 0: return JS_UNDEFINED;
    case 1: return JS_NewInt32(ctx, int32_t(in.word()) % 24);
    case 2: return JS_NewInt32(ctx, int32_t(in.word()));
    case 3: return JS_NewFloat64(ctx, limits[in.small(int(std::size(limits)))]);
    case 4: return JS_NewString(ctx, in.small(2) ? "3" : "x");
    default: return JS_DupValue(ctx, throwing);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static JSContext* ctx = JS_NewContext(qjs::runtime::current().engine);
  static JSValue throwing = [] {
    const char* source = "({valueOf() { throw new Error('no number') }})";
    return JS_Eval(ctx, source, strlen(source), "throwing.js", JS_EVAL_TYPE_GLOBAL);
  }();
  fuzz_bytes in{data, size};
  tool::handle<gool::bitmap> destination = random_bitmap(in);
  tool::handle<gool::bitmap> source = in.small(4) == 0 ? destination : random_bitmap(in);
  tool::slice<gool::argb> original = destination->pixels();
  std::vector<gool::argb> before(original.begin(), original.end());
  JSValue target = qjs::new_image_object(ctx, destination.ptr(), tool::string());
  JSValue args[8];
  int argc = 2 + in.small(7);
  args[0] = qjs::new_image_object(ctx, source.ptr(), tool::string());
  args[1] = operation(ctx, in);
  for (int i = 2; i < argc; ++i) args[i] = argument(ctx, throwing, in);
  JSValue result = qjs::image_compose(ctx, target, argc, args);
  if (JS_IsException(result)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    tool::slice<gool::argb> after = destination->pixels();
    if (after.length != before.size() || std::memcmp(after.start, before.data(), before.size() * 4) != 0) abort();
  } else if (qjs::image_of(result) == nullptr || qjs::image_of(result)->image.ptr() != destination.ptr()) {
    abort();
  }
  JS_FreeValue(ctx, result);
  for (int i = 0; i < argc; ++i) JS_FreeValue(ctx, args[i]);
  JS_FreeValue(ctx, target);
  return 0;
}
