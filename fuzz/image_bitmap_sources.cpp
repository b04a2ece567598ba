// Fuzzes createImageBitmap with the input's bytes and sizes: the first bytes pick the source's
// form (the bytes as a buffer, as a typed array from an offset, or as the data of image data
// whose width and height come from small sides and the edges 0, -1, 16,385, 10^9 and -2^31)
// and the rectangle (small numbers and the edges), the rest are the bytes. Each call gives an
// image or one of createImageBitmap's errors; no side above 16,384 is ever allocated.
#include <cstdint>
#include <cstdlib>

#include "graphics_script_work.h"
#include "platform/windows/application.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/values/image_bitmap.h"

namespace {

// A rectangle is cut only where it stays small: two sides just inside the bound would ask for
// a gigabyte, which is the bound's to allow and not this target's to spend.
const char bitmap_work[] = R"js(((buffer, picks) => {
  const sides = [0, -1, 1, 2, 3, 7, 16, 16385, 1e9, -2147483648];
  const numbers = [0, 1, -1, 5, -5, 64, 20000, 2e9, -2e9, 2147483647];
  const side = k => k < 10 ? sides[k] : k % 40;
  const number = k => k < 10 ? numbers[k] : (k % 80) - 40;
  const w = side(picks[1]), h = side(picks[2]);
  let source;
  switch (picks[0] % 5) {
    case 0: source = buffer; break;
    case 1: source = new Uint8Array(buffer, Math.min(picks[1], buffer.byteLength)); break;
    case 2: source = {width: w, height: h, data: new Uint8Array(buffer)}; break;
    case 3: source = {width: w, height: h, data: buffer}; break;
    default: source = {width: w, height: h}; break;
  }
  const allowed = e => e instanceof TypeError || e instanceof RangeError;
  let whole;
  try { whole = createImageBitmap(source); } catch (e) { if (!allowed(e)) throw e; return 0; }
  const [sx, sy, sw, sh] = [number(picks[3]), number(picks[4]), number(picks[5]), number(picks[6])];
  const across = Math.abs(Math.min(sx + sw, whole.width) - Math.max(sx, 0));
  const down = Math.abs(Math.min(sy + sh, whole.height) - Math.max(sy, 0));
  if (across * down <= (1 << 22) || across > 16384 || down > 16384) {
    try {
      const part = createImageBitmap(source, sx, sy, sw, sh);
      part.colorAt(0, 0);
    } catch (e) {
      if (!allowed(e)) throw e;
    }
  }
  return whole.width;
}))js";

void add_create_image_bitmap(JSContext* ctx) {
  JSValue global = JS_GetGlobalObject(ctx);
  JS_SetPropertyStr(ctx, global, "createImageBitmap",
                    JS_NewCFunction(ctx, qjs::guarded<qjs::create_image_bitmap>, "createImageBitmap", 6));
  JS_FreeValue(ctx, global);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!mswin::application::instance()) return 0;
  static const graphics_script_work w =
      make_graphics_script_work(bitmap_work, sizeof bitmap_work - 1, add_create_image_bitmap);
  const size_t pick_count = 7;
  JSValue picks = JS_NewArray(w.ctx);
  for (size_t i = 0; i < pick_count; ++i)
    JS_SetPropertyUint32(w.ctx, picks, uint32_t(i), JS_NewInt32(w.ctx, i < size ? data[i] : 0));
  size_t skip = size < pick_count ? size : pick_count;
  JSValue buffer = JS_NewArrayBufferCopy(w.ctx, size > skip ? data + skip : reinterpret_cast<const uint8_t*>(""), size - skip);
  JSValue args[] = {buffer, picks};
  run_graphics_script_work(w, args, 2);
  return 0;
}
