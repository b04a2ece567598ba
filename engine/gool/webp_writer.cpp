// WebP writer: quality 1..100 lossy, 0 lossless at effort 70. The encoder is given straight
// alpha, as WebP stores it.
#include <webp/encode.h>

#include <algorithm>
#include <vector>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "gool/image_writer.h"
#include "tool/containers/array.h"

namespace gool {

namespace {

// Encodes a bitmap to WebP in memory, then appends the finished bytes to the output. The pixels go
// into a libwebp picture whose writer callback collects the stream, so a failed encode adds
// nothing to the output. A result of 0 means failure.
constexpr float lossless_effort = 70;

struct picture_guard {
  WebPPicture picture;
  WebPMemoryWriter writer;
  ~picture_guard() {
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
  }
};

}  // namespace

size_t webp_writer::write(image* img) {
  if (!img || !img->is_bitmap()) return 0;
  auto& bmp = static_cast<bitmap&>(*img);
  std::vector<argb> pixels = straight_pixels(bmp);
  if (pixels.empty()) return 0;
  WebPConfig config;
  if (!WebPConfigInit(&config)) return 0;
  if (quality == 0) {
    config.lossless = 1;
    config.quality = lossless_effort;
  } else {
    // Zero is taken above, so this bounds the rest: -5 becomes 1 and 250 becomes 100.
    config.quality = float(std::clamp(quality, 1, 100));
  }
  picture_guard guard;
  if (!WebPPictureInit(&guard.picture)) return 0;
  WebPMemoryWriterInit(&guard.writer);
  // Set before the import, which would otherwise convert the pixels to YUV and lose the exact
  // values lossless needs.
  guard.picture.use_argb = 1;
  guard.picture.width = bmp.width();
  guard.picture.height = bmp.height();
  guard.picture.writer = WebPMemoryWrite;
  guard.picture.custom_ptr = &guard.writer;
  if (!WebPPictureImportBGRA(&guard.picture, reinterpret_cast<const uint8_t*>(pixels.data()), bmp.width() * 4) ||
      !WebPEncode(&config, &guard.picture))
    return 0;
  if (out.append(guard.writer.mem, guard.writer.size).length != guard.writer.size) return 0;
  return guard.writer.size;
}

}  // namespace gool
