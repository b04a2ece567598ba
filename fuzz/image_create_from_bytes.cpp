// Fuzzes the whole reader chain (raw BGRA, GIF, PNG and animated PNG, WebP, and the imaging
// component's JPEG, TIFF, BMP and ICO decoders). Whatever decodes must hold pixels of its
// size, step through its frames and encode back to PNG.
#include <cstdint>
#include <cstdlib>

#include "gool/animated_image.h"
#include "gool/bitmap.h"
#include "gool/image.h"
#include "tool/containers/array.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::handle<gool::image> img = gool::image::create_from_bytes(tool::bytes(data, size), tool::chars("fuzz"), nullptr);
  if (!img) return 0;
  gool::size sz = img->get_size();
  if (sz.width <= 0 || sz.height <= 0) abort();
  if (img->is_bitmap()) {
    auto& bmp = static_cast<gool::bitmap&>(*img);
    if (bmp.pixels().length != size_t(sz.width) * size_t(sz.height)) abort();
    // Encoding is linear in the pixels; keep it to modest images.
    if (size_t(sz.width) * size_t(sz.height) <= (1u << 16)) {
      tool::array<uint8_t> png;
      if (gool::image::encode(img.ptr(), png, gool::format_png, 0) == 0) abort();
    }
  } else {
    auto& animation = static_cast<gool::animated_image&>(*img);
    if (animation.frames().length == 0) abort();
    static int owner;
    for (size_t i = 0; i < animation.frames().length && i < 8; ++i) animation.get_current_frame(&owner);
  }
  return 0;
}
