// The target is the bitmap the device context holds (GDI's object table); the screen's own
// context has no pixels here and is refused.
#include "cursors/draw_picture.h"

#include <algorithm>

#include "base/last_error.h"
#include "cursors/icon_image.h"
#include "gdi/gdi_objects.h"
#include "winerror.h"

namespace winapi {
namespace {

// Scales each colour by alpha, as over() expects: 0x80FF0000 becomes 0x80800000.
uint32_t premultiplied(uint32_t p) {
  uint32_t a = p >> 24;
  auto ch = [&](int shift) { return ((p >> shift & 0xFF) * a / 255) << shift; };
  return a << 24 | ch(16) | ch(8) | ch(0);
}

// Source-over of a premultiplied source on a premultiplied destination, every channel alike.
uint32_t over(uint32_t s, uint32_t d) {
  // The share of the destination that shows through: none under alpha 255, all of it under alpha
  // 0.
  uint32_t t = 255 - (s >> 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= std::min<uint32_t>(255, (s >> shift & 0xFF) + (d >> shift & 0xFF) * t / 255) << shift;
  return out;
}

uint32_t combine(uint32_t source, uint32_t destination, picture_mode mode) {
  switch (mode) {
    case picture_mode::blend: return over(premultiplied(source), destination);
    case picture_mode::copy: return source;
    // Any alpha above 0 counts as opaque here. The destination keeps its own alpha byte and loses
    // only its colour.
    case picture_mode::mask: return source >> 24 ? destination & 0xFF000000u : destination;
  }
  return destination;
}

}  // namespace

bool draw_picture(HDC hdc, int x, int y, int width, int height, const icon_image& picture, picture_mode mode) {
  auto dc = gdi::find_dc(hdc);
  auto target = dc ? gdi::find_bitmap(dc->selected) : nullptr;
  if (!target || target->bits_per_pixel != 32) return fail(ERROR_INVALID_HANDLE, false);
  // An empty size is a success with nothing drawn; it also keeps the scaling below from dividing
  // by zero.
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return true;
  int left = std::max(x, 0), top = std::max(y, 0);
  // Added in 64 bits, since x + width can exceed an int.
  int right = int(std::min<int64_t>(int64_t(x) + width, target->width));
  int bottom = int(std::min<int64_t>(int64_t(y) + height, target->height));
  for (int ty = top; ty < bottom; ++ty) {
    auto* row = reinterpret_cast<uint32_t*>(target->row(ty));
    // Scaling counts from the unclipped y, so clipping at the top does not shift the picture. With
    // 32 source rows drawn 64 high, target rows 10 and 11 both read row 5, and the result stays
    // below picture.height.
    const uint32_t* source = &picture.pixels[size_t(int64_t(ty - y) * picture.height / height) * picture.width];
    for (int tx = left; tx < right; ++tx) {
      uint32_t s = source[int64_t(tx - x) * picture.width / width];
      row[tx] = combine(s, row[tx], mode);
    }
  }
  return true;
}

}  // namespace winapi
