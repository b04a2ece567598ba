// PNG writer: a valid image rendered to a bitmap, un-premultiplied, encoded as 8-bit RGBA.
#include <vector>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "gool/image_writer.h"
#include "gool/png_encode.h"
#include "tool/containers/array.h"

namespace gool {

namespace {

bool append_to_array(void* context, const uint8_t* bytes, size_t count) {
  // A short append makes this false, which the encoder's write callback turns into a libpng error,
  // so encode_rows stops and returns false.
  return static_cast<tool::array<uint8_t>*>(context)->append(bytes, count).length == count;
}

}  // namespace

size_t png_writer::write(image* img) {
  if (!img || !img->is_valid()) return 0;
  tool::handle<bitmap> bmp = img->render_to_bitmap(nullptr, img->get_size());
  if (!bmp || bmp->width() <= 0 || bmp->height() <= 0) return 0;
  // The row pointers built below point into this vector, so it must stay alive and unresized until
  // encode_rows returns.
  std::vector<argb> pixels = straight_pixels(*bmp);
  if (pixels.empty()) return 0;
  std::vector<const uint8_t*> rows(size_t(bmp->height()));
  for (size_t y = 0; y < rows.size(); ++y)
    rows[y] = reinterpret_cast<const uint8_t*>(pixels.data() + y * size_t(bmp->width()));
  // The output may already hold bytes: a failed encode is cut back to this length, and the result
  // counts only what was added.
  size_t before = out.length();
  if (!png::encode_rows(rows.data(), uint32_t(bmp->width()), uint32_t(bmp->height()), append_to_array, &out)) {
    out.resize(before);
    return 0;
  }
  return out.length() - before;
}

}  // namespace gool
