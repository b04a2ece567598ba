// Fuzzes Image.fromBytes with the input as the buffer, then works on whatever image it gives:
// its getters, colorAt at its corners and outside, a crop and the raw and PNG bytes. Each input
// gives an image or null; nothing crashes, hangs or reads outside a pixel store.
#include <cstdint>
#include <cstdlib>

#include "graphics_script_work.h"
#include "platform/windows/application.h"

namespace {

const char image_bytes_work[] = R"js((b => {
  const i = Graphics.Image.fromBytes(b);
  if (!i) return 0;
  const w = i.width, h = i.height;
  [i.colorAt(0, 0), i.colorAt(w - 1, h - 1), i.colorAt(w, 0), i.colorAt(-1, h), String(i.packaging), i.size.width];
  try {
    const c = i.crop(1, 1, w, h);
    if (c) c.colorAt(0, 0);
  } catch (e) {
    if (String(e) != 'TypeError: not a bitmap') throw e;
  }
  if (w * h <= 65536) { i.toBytes('raw'); i.toBytes('png'); }
  return w;
}))js";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!mswin::application::instance()) return 0;
  static const graphics_script_work w = make_graphics_script_work(image_bytes_work, sizeof image_bytes_work - 1);
  // The work throws only what a vector image's crop throws.
  JSValue buffer = JS_NewArrayBufferCopy(w.ctx, size ? data : reinterpret_cast<const uint8_t*>(""), size);
  run_graphics_script_work(w, &buffer, 1);
  return 0;
}
