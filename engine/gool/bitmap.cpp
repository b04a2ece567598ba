// Bitmaps: construction, the shared pixel storage with copy on write, and the operations that
// read or replace pixels (fill, uniform colour, rectangle copies and blends).
#include "gool/bitmap.h"

#include <algorithm>
#include <cstring>

#include "gool/application.h"
#include "gool/dib32.h"
#include "gool/image_filter.h"
#include "gool/pixel_storage.h"
#include "gool/premultiply.h"
#include "wingdi.h"

namespace gool {

namespace {

std::atomic<uint32_t> serials{0};

uint32_t next_serial() { return ++serials; }

// Storage past this many words is refused, so the byte count cannot overflow.
constexpr int64_t max_words = int64_t(1) << 60;

// A transfer of a source rectangle to a destination point, clipped to both bitmaps; the
// destination moves with every edge the clipping takes off the source.
struct transfer {
  point to;
  rect from;
};

// One axis: the source span [from, to) placed at `at`. Points and rectangles may lie anywhere
// in the int range, so the steps are taken in 64 bits; what is left fits both bitmaps.
bool clip_axis(int& from, int& to, int& at, int source, int target) {
  int64_t f = from, t = to, a = at;
  if (f < 0) a -= f, f = 0;
  if (t > source) t = source;
  if (a < 0) f -= a, a = 0;
  if (t - f > target - a) t = f + target - a;
  if (f >= t) return false;
  from = int(f), to = int(t), at = int(a);
  return true;
}

bool clip_transfer(transfer& t, size target, size source) {
  return clip_axis(t.from.left, t.from.right, t.to.x, source.width, target.width) &&
         clip_axis(t.from.top, t.from.bottom, t.to.y, source.height, target.height);
}

// Premultiplied source over destination: c = s + d * (255 - a) / 255 in every channel.
argb over(argb s, argb d) {
  uint32_t t = 255 - (s >> 24);
  argb r = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t c = (s >> shift & 0xFF) + (d >> shift & 0xFF) * t / 255;
    r |= (c > 255 ? 255 : c) << shift;
  }
  return r;
}

}  // namespace

bitmap::bitmap(size sz, bool with_alpha, bool allocate)
    : width_(sz.width), height_(sz.height), alpha_(with_alpha), serial_(next_serial()) {
  if (width_ > 0 && height_ > 0) application::enter_bitmap(this);
  if (allocate) allocate_storage(true);
}

bitmap::bitmap(const bitmap& other)
    : image(), pixels_(other.pixels_), width_(other.width_), height_(other.height_), alpha_(other.alpha_),
      serial_(next_serial()) {
  scale_x = other.scale_x;
  scale_y = other.scale_y;
  application::enter_bitmap(this);
}

bitmap::bitmap(const dib32& dib, bool with_alpha)
    : width_(dib.width()), height_(dib.height()), alpha_(with_alpha), serial_(next_serial()) {
  application::enter_bitmap(this);
  if (!dib.bits() || !allocate_storage(false)) return;
  tool::tslice<argb> px = pixels_for_write();
  std::memcpy(px.start, dib.bits(), px.length * 4);
  if (alpha_)
    premultiply_all(px);
  else
    make_opaque(px);
}

bitmap::bitmap(HBITMAP hbitmap, bool with_alpha) : alpha_(with_alpha), serial_(next_serial()) {
  application::enter_bitmap(this);
  BITMAP info{};
  if (!GetObjectW(hbitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  width_ = info.bmWidth;
  height_ = info.bmHeight;
  if (!allocate_storage(true)) return;
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = width_;
  header.bmiHeader.biHeight = -height_;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  tool::tslice<argb> px = pixels_for_write();
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, hbitmap, 0, UINT(height_), px.start, &header, DIB_RGB_COLORS);
  DeleteDC(dc);
  if (!alpha_) make_opaque(px);
}

bitmap::~bitmap() {
  application::leave_bitmap(this);
  drop_caches();
}

tool::chars bitmap::get_type_name() const { return "gool.bitmap"; }

bool bitmap::allocate_storage(bool fill) {
  int64_t words = int64_t(width_) * height_;
  if (width_ <= 0 || height_ <= 0 || words > max_words) return false;
  // Transparent storage comes zeroed; opaque black is written once; a caller that writes
  // every pixel gets the storage as it is.
  using pixel_storage::start;
  tool::handle<tool::memory_blob> blob = pixel_storage::make(size_t(words) * 4, fill && alpha_ ? start::zeroed : start::unset);
  if (!blob) return false;
  if (fill && !alpha_) std::fill_n(reinterpret_cast<argb*>(blob->data()), size_t(words), argb(0xFF000000));
  pixels_ = blob;
  return true;
}

void bitmap::adopt_storage(tool::memory_blob* storage) {
  if (!storage || storage->size() != size_t(width_) * size_t(height_) * 4) return;
  pixels_ = storage;
  count_change();
}

tool::slice<argb> bitmap::pixels() {
  if (!pixels_ && !allocate_storage(true)) return {};
  return tool::slice<argb>(reinterpret_cast<const argb*>(pixels_->data()), pixels_->size() / 4);
}

tool::tslice<argb> bitmap::pixels_for_write() {
  if (!pixels_ && !allocate_storage(true)) return {};
  if (pixels_->get_ref_count() > 1 || !pixels_->owns_memory()) {
    tool::slice<argb> shared(reinterpret_cast<const argb*>(pixels_->data()), pixels_->size() / 4);
    tool::handle<tool::memory_blob> own(new tool::memory_blob(shared));
    if (own->size() != pixels_->size()) return {};
    pixels_ = own;
  }
  count_change();
  return tool::tslice<argb>(reinterpret_cast<argb*>(pixels_->data()), pixels_->size() / 4);
}

tool::tslice<argb> bitmap::pixels_for_overwrite() {
  if (!pixels_ && !allocate_storage(false)) return {};
  return pixels_for_write();
}

bool bitmap::set_pixels(tool::slice<argb> words) {
  if (width_ <= 0 || height_ <= 0 || words.length != size_t(width_) * size_t(height_)) return false;
  // Storage of this bitmap's own is written in place; shared or borrowed storage is left to its
  // other holders (the words may lie in it) for a block from the pixel store.
  if (pixels_ && (pixels_->get_ref_count() > 1 || !pixels_->owns_memory())) pixels_ = nullptr;
  tool::tslice<argb> px = pixels_for_overwrite();
  if (px.length != words.length) return false;
  std::memmove(px.start, words.start, words.length * sizeof(argb));
  return true;
}

bool bitmap::is_valid() { return width_ > 0 && height_ > 0 && pixels_; }

tool::handle<image> bitmap::create_blank(size sz) { return new bitmap(sz, alpha_, true); }

pixel_view bitmap::get_pixel_view() {
  tool::tslice<argb> px = pixels_for_write();
  if (width_ <= 0 || height_ <= 0 || px.length != size_t(width_) * size_t(height_)) return {};
  return {px.start, width_, height_};
}

void bitmap::fill(argb color) {
  argb c = premultiply(color);
  for (argb& p : pixels_for_write()) p = c;
}

bool bitmap::get_uniform_color(rect area, argb& color) {
  rect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width_), std::min(area.bottom, height_)};
  if (r.is_empty()) {
    color = 0;
    return true;
  }
  tool::slice<argb> px = pixels();
  if (px.length < size_t(width_) * size_t(height_)) return false;
  argb first = px[size_t(r.top) * width_ + r.left];
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (px[size_t(y) * width_ + x] != first) return false;
  color = first;
  return true;
}

// Runs op(destination row, source row, count) over the transfer from a block of pixel words,
// clipped to the block and to the target.
template <class Op>
static void transfer_rows(bitmap& target, point dst, tool::slice<argb> in, size src_size, rect area, Op op) {
  transfer t{dst, area};
  if (!clip_transfer(t, target.get_size(), src_size)) return;
  if (in.length < size_t(src_size.width) * size_t(src_size.height)) return;
  tool::tslice<argb> out = target.pixels_for_write();
  if (out.length < size_t(target.width()) * size_t(target.height())) return;
  int n = t.from.width();
  for (int y = t.from.top; y < t.from.bottom; ++y) {
    const argb* s = in.start + size_t(y) * src_size.width + t.from.left;
    argb* d = out.start + size_t(t.to.y + y - t.from.top) * target.width() + t.to.x;
    op(d, s, n);
  }
}

// The same from a bitmap. A source that is this bitmap is read from a copy sharing the old
// storage, which the write then un-shares.
template <class Op>
static void transfer_rows(bitmap& target, point dst, bitmap& src, rect area, Op op) {
  transfer t{dst, area};
  if (!clip_transfer(t, target.get_size(), src.get_size())) return;
  tool::handle<bitmap> keep = &src == &target ? new bitmap(src) : nullptr;
  bitmap& from = keep ? *keep : src;
  transfer_rows(target, dst, from.pixels(), src.get_size(), area, op);
}

static void copy_words(argb* d, const argb* s, int n) { std::memmove(d, s, size_t(n) * 4); }

void bitmap::copy_from(point dst, bitmap& src, rect src_area) { transfer_rows(*this, dst, src, src_area, copy_words); }

void bitmap::copy_from(point dst, tool::slice<argb> words, size words_size, rect src_area) {
  transfer_rows(*this, dst, words, words_size, src_area, copy_words);
}

void bitmap::blend_from(point dst, bitmap& src, rect src_area) {
  transfer_rows(*this, dst, src, src_area, [](argb* d, const argb* s, int n) {
    for (int i = 0; i < n; ++i) d[i] = over(s[i], d[i]);
  });
}

}  // namespace gool
