// Row access to a bitmap's pixels, frames converted row by row, and the in-place orientation
// changes that EXIF orientations need: top to bottom, left to right, and across the diagonal.
// Every change goes through pixels_for_write, so copies sharing the storage keep their pixels.
#include <algorithm>
#include <cstring>

#include "gool/bitmap.h"
#include "gool/color_space_converter.h"
#include "tool/lock.h"
#include "tool/global_lock.h"

namespace gool {

tool::slice<argb> bitmap::row(int index) {
  tool::slice<argb> px = pixels();
  if (width_ <= 0) return {};
  int64_t rows = int64_t(px.length / size_t(width_));
  int64_t i = index < 0 ? rows + index : index;
  if (i < 0 || i >= rows) return {};
  return px.sub(size_t(i) * size_t(width_), size_t(width_));
}

tool::tslice<argb> bitmap::row_for_write(int index) {
  if (index < 0 || index >= height_ || width_ <= 0) return {};
  tool::tslice<argb> px = pixels_for_write();
  size_t at = size_t(index) * size_t(width_);
  if (at + size_t(width_) > px.length) return {};
  return tool::tslice<argb>(px.start + at, size_t(width_));
}

bool bitmap::convert_rows(tool::bytes source, int stride, color_space_converter& converter) {
  if (width_ <= 0 || height_ <= 0 || stride <= 0) return false;
  size_t row_bytes = size_t(std::max(converter.bytes_per_pixel(), 0)) * size_t(width_);
  if (row_bytes == 0 || size_t(stride) < row_bytes) return false;
  tool::tslice<argb> px = pixels_for_write();
  if (px.length < size_t(width_) * size_t(height_)) return false;
  // A row's source runs to the next row: the last pixel of an odd-width 4:2:2 row needs the
  // group that ends past width x 2 bytes.
  for (int i = 0; i < height_ && source.length; ++i) {
    size_t n = std::min(source.length, size_t(stride));
    converter.to_bitmap(source.head(n), tool::tslice<argb>(px.start + size_t(i) * width_, size_t(width_)));
    source = source.sub(n);
  }
  return true;
}

void bitmap::flip_top_bottom() {
  tool::auto_lock guard(tool::global_lock());
  if (!pixels_ || height_ < 2 || width_ <= 0) return;
  tool::tslice<argb> px = pixels_for_write();
  if (px.length < size_t(width_) * size_t(height_)) return;
  tool::array<argb> temp;
  if (!temp.resize(size_t(width_))) return;
  size_t bytes = size_t(width_) * 4;
  for (int i = 0, j = height_ - 1; i < j; ++i, --j) {
    argb* a = px.start + size_t(i) * width_;
    argb* b = px.start + size_t(j) * width_;
    std::memcpy(temp.data(), a, bytes);
    std::memcpy(a, b, bytes);
    std::memcpy(b, temp.data(), bytes);
  }
}

void bitmap::mirror_in_place() {
  if (!pixels_ || width_ < 2) return;
  tool::tslice<argb> px = pixels_for_write();
  for (size_t at = 0; at + size_t(width_) <= px.length; at += size_t(width_))
    std::reverse(px.start + at, px.start + at + width_);
}

void bitmap::transpose_in_place() {
  if (!pixels_ || width_ <= 0 || height_ <= 0) return;
  tool::slice<argb> old = pixels();
  if (old.length != size_t(width_) * size_t(height_)) return;
  tool::array<argb> turned;
  if (!turned.resize(old.length)) return;
  argb* out = turned.data();
  for (int x = 0; x < width_; ++x)
    for (int y = 0; y < height_; ++y) *out++ = old[size_t(y) * width_ + x];
  std::swap(width_, height_);
  set_pixels(turned.to_slice());
}

}  // namespace gool
