// Fuzzes the GIF decoder: any input gives an image or nothing, and an image's frames lie on
// its logical screen with exactly their size in pixels, each clear or opaque.
#include <cstdint>
#include <cstdlib>

#include "gool/animated_image.h"
#include "gool/bitmap.h"
#include "gool/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::handle<gool::animated_image> img;
  bool ok = gool::gif::decode(tool::bytes(data, size), img);
  if (ok != bool(img)) abort();
  if (!img) return 0;
  gool::size screen = img->get_size();
  if (img->frames().length == 0) abort();
  for (const auto& f : img->frames()) {
    gool::size s = f.bmp->get_size();
    if (s.width <= 0 || s.height <= 0 || f.x < 0 || f.y < 0 || f.x + s.width > screen.width ||
        f.y + s.height > screen.height)
      abort();
    tool::slice<gool::argb> px = f.bmp->pixels();
    if (px.length != size_t(s.width) * size_t(s.height)) abort();
    for (gool::argb p : px)
      if (p != 0 && p >> 24 != 0xFF) abort();
  }
  return 0;
}
