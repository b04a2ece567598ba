// Fuzzes the script graphics object: random sequences of Graphics2D member calls and property
// sets with random arguments (numbers from tiny to huge, NaN and the infinities, keywords,
// arrays, point and colour objects, plain objects, an image and a path) drawn on a 64 x 64
// bitmap. Every call draws,
// records, throws a TypeError or does nothing; none crashes, hangs or leaks.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_bytes.h"
#include "gool/bitmap.h"
#include "platform/windows/application.h"
#include "quickjs.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/values/graphics_class.h"
#include "xdomjs/values/graphics_object.h"
#include "xdomjs/values/image_object.h"

namespace {

// Methods and properties stand in one list; step() looks at the member itself to decide whether to
// call it or assign to it.
constexpr const char* member_names[] = {
    "clearRect", "beginPath", "moveTo", "lineTo", "quadraticCurveTo", "bezierCurveTo", "arcTo", "arc", "ellipse",
    "rect", "closePath", "stroke", "fill", "clip", "fillRect", "strokeRect", "strokePolygon", "fillPolygon",
    "setLineDash", "save", "restore", "translate", "strokeStyle", "lineWidth", "fillStyle", "lineCap", "lineJoin",
    "globalAlpha", "globalCompositeOperation", "createLinearGradient", "createRadialGradient", "scale", "rotate",
    "transform", "setTransform", "resetTransform", "fillText", "strokeText", "measureText", "font", "textAlign",
    "textBaseline", "drawImage", "draw"};
constexpr double numbers[] = {0, 1, -1, 0.5, 7, 24, 63, 1e9, -1e30, 3.4e38, NAN, INFINITY, -INFINITY, 6.2831855};
// One pool serves every member, so a word that suits one property is nonsense to another. Wrong
// case and an unclosed colour are included.
constexpr const char* words[] = {"red", "evenodd", "nonzero", "ROUND", "square", "bevel", "xor", "inherit",
                                 "#80ff0000", "rgb(1,2", "", "multiply", "center", "bottom", "bold 9px serif",
                                 "M 1 1 L 30 9 Z"};

// The byte reader is held by reference, so nested arguments and steps draw from the same stream.
// The image and path are borrowed: the entry point frees them after the last step.
struct graphics_fuzz {
  JSContext* ctx;
  fuzz_bytes& in;
  JSValueConst image, path;

  // Returns a value the caller owns. Arrays and objects recurse, but each level uses up input, and
  // spent input reads as 0, which picks a plain number, so the nesting ends. For example, bytes 3
  // and 2 start an array of two further arguments.
  JSValue argument() {
    switch (in.small(10)) {
      case 0: return JS_NewFloat64(ctx, numbers[in.small(int(std::size(numbers)))]);
      case 1: return JS_NewInt32(ctx, int8_t(in.byte()));
      case 2: return JS_NewString(ctx, words[in.small(int(std::size(words)))]);
      case 3: {
        JSValue a = JS_NewArray(ctx);
        int n = in.small(4);
        // Setting a property takes over the value, so elements are not freed here.
        for (int i = 0; i < n; ++i) JS_SetPropertyUint32(ctx, a, uint32_t(i), argument());
        return a;
      }
      case 4: {
        JSValue o = JS_NewObject(ctx);
        JS_SetPropertyStr(ctx, o, "width", argument());
        if (in.small(2)) JS_SetPropertyStr(ctx, o, "color", argument());
        return o;
      }
      case 5: return in.small(2) ? JS_UNDEFINED : JS_NULL;
      case 6: return JS_NewBool(ctx, in.small(2));
      // Duplicated because step() frees each argument, while the originals must last for the whole
      // run.
      case 8: return JS_DupValue(ctx, in.small(2) ? image : path);
      // Choices 7 and 9 land here: a signed 16-bit value in eighths, from -4096 to 4095.875.
      default: return JS_NewFloat64(ctx, double(int16_t(in.half())) / 8);
    }
  }

  void step(JSValueConst g) {
    const char* name = member_names[in.small(int(std::size(member_names)))];
    JSValue member = JS_GetPropertyStr(ctx, g, name);
    if (JS_IsFunction(ctx, member)) {
      JSValue args[10];
      // At most 10, the size of args; the two must change together.
      int n = in.small(11);
      for (int i = 0; i < n; ++i) args[i] = argument();
      JS_FreeValue(ctx, JS_Call(ctx, member, g, n, args));
      for (int i = 0; i < n; ++i) JS_FreeValue(ctx, args[i]);
    } else {
      // The assignment consumes the argument, unlike the call above, whose arguments stay ours to
      // free.
      JS_SetPropertyStr(ctx, g, name, argument());
    }
    JS_FreeValue(ctx, member);
    // Takes any pending exception off the context, so that one refused call does not affect the
    // next step.
    JS_FreeValue(ctx, JS_GetException(ctx));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static JSRuntime* rt = [] {
    JSRuntime* r = qjs::runtime::current().engine;
    // 64 MiB for the runtime that all runs share; script allocations beyond it fail instead of
    // exhausting the process.
    JS_SetMemoryLimit(r, 64 << 20);
    return r;
  }();
  gool::application* app = mswin::application::instance();
  if (!app) return 0;
  tool::handle<gool::bitmap> bitmap(new gool::bitmap({64, 64}, true, true));
  tool::handle<gool::graphics> surface = app->create_bits_graphics(bitmap.ptr(), 0xFFFFFFFF);
  if (!surface) return 0;
  tool::handle<qjs::xgraphics> xg(new qjs::xgraphics(nullptr, nullptr, surface.ptr()));
  surface = nullptr;
  // A fresh context for each run keeps changes to globals from reaching the next one.
  JSContext* ctx = JS_NewContext(rt);
  qjs::register_graphics(ctx);
  JSValue g = qjs::wrap_graphics(ctx, xg.ptr());
  tool::handle<gool::bitmap> picture(new gool::bitmap({8, 8}, true, true));
  picture->fill(0x80FF8000);
  JSValue image = qjs::new_image_object(ctx, picture.ptr(), tool::string());
  // 47 is the script's length without its final zero and must follow any edit of the text.
  // Graphics has to be registered by now.
  JSValue path = JS_Eval(ctx, "new Graphics.Path('M 2 2 L 40 9 Q 9 30 2 40 Z')", 47, "fuzz.js", JS_EVAL_TYPE_GLOBAL);
  fuzz_bytes in{data, size};
  graphics_fuzz f{ctx, in, image, path};
  // The cap bounds the drawing work of a long input.
  for (int steps = 0; in.more() && steps < 256; ++steps) f.step(g);
  JS_FreeValue(ctx, image);
  JS_FreeValue(ctx, path);
  JS_FreeValue(ctx, g);
  xg->finish();
  JS_FreeContext(ctx);
  // Collects reference cycles left by the scripts' objects, which would otherwise count against
  // the shared memory limit in later runs.
  JS_RunGC(rt);
  return 0;
}
