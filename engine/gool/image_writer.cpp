// gool::image::encode by format code, and the straight-alpha pixels both writers start from.
#include "gool/image_writer.h"

#include "gool/bitmap.h"
#include "gool/image.h"
#include "gool/premultiply.h"

namespace gool {

std::vector<argb> straight_pixels(bitmap& bmp) {
  tool::slice<argb> px = bmp.pixels();
  if (px.length != size_t(bmp.width()) * size_t(bmp.height())) return {};
  std::vector<argb> copy(px.start, px.start + px.length);
  if (bmp.has_alpha())
    for (argb& p : copy) p = unpremultiply(p);
  return copy;
}

size_t image::encode(image* img, tool::array<uint8_t>& out, uint32_t format, int quality) {
  if (format == format_png) return png_writer(out).write(img);
  if (format == format_webp) return webp_writer(out, quality).write(img);
  return 0;
}

}  // namespace gool
