// Images on the GDI+ surface: each bitmap's GDI+ copy is kept in the bitmap and made again
// only when its pixels changed; images are drawn from a source part clamped to the image,
// faded through image attributes, and tiled through the shared tiling of parts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gool/image.h"
#include "platform/windows/gdi/graphics.h"
#include "tool/global_lock.h"
#include "tool/lock.h"

namespace gdi {

namespace {

tool::handle<gool::bitmap> pixels_of(gool::image* img, gool::size sz) {
  if (!img) return nullptr;
  if (img->is_bitmap()) return static_cast<gool::bitmap*>(img);
  return img->render_to_bitmap(nullptr, sz);
}

// A bitmap of its own memory holding a copy of the words (none: blank): the copy stays valid
// whatever later happens to the bitmap's storage.
tool::handle<bitmap_object> copy_of(tool::slice<gool::argb> words, int w, int h) {
  tool::handle<bitmap_object> b(new bitmap_object);
  if (!b->check(GdipCreateBitmapFromScan0(w, h, 0, Gdiplus::PixelFormat32bppPARGB, nullptr, b->slot()))) return nullptr;
  if (words.length != size_t(w) * size_t(h)) return b;
  Gdiplus::BitmapData data{};
  if (!b->check(GdipBitmapLockBits(b->get(), nullptr, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppPARGB, &data)))
    return b;
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<BYTE*>(data.Scan0) + size_t(y) * size_t(data.Stride), words.start + size_t(y) * size_t(w),
                size_t(w) * sizeof(gool::argb));
  b->check(GdipBitmapUnlockBits(b->get(), &data));
  return b;
}

}  // namespace

tool::handle<bitmap_object> bitmap_of(gool::bitmap* b) {
  if (!b || b->width() <= 0 || b->height() <= 0) return nullptr;
  // Pixel writers on other threads and this copy take the same lock.
  tool::auto_lock guard(tool::global_lock());
  auto* kept = static_cast<bitmap_object*>(b->backend_object.ptr());
  if (kept && uint32_t(b->reserved_int) == b->get_generation()) return kept;
  tool::handle<bitmap_object> made = copy_of(b->pixels(), b->width(), b->height());
  if (!made) return nullptr;
  b->backend_object = made.ptr();
  b->reserved_int = int32_t(b->get_generation());
  return made;
}

void graphics::draw_image_opacity(gool::image* img, const gool::rectf& destination, const gool::rect& source,
                                  uint8_t opacity) {
  gool::size dsz{int(std::fabs(destination.right - destination.left)), int(std::fabs(destination.bottom - destination.top))};
  tool::handle<gool::bitmap> pixels = pixels_of(img, dsz);
  tool::handle<bitmap_object> b = pixels ? bitmap_of(pixels.ptr()) : nullptr;
  if (!b || !target() || opacity == 0) return;
  gool::size sz = img->get_size();
  int left = std::max(source.left, 0), top = std::max(source.top, 0);
  int right = std::min(source.right, sz.width), bottom = std::min(source.bottom, sz.height);
  float dx = destination.left, dy = destination.top;
  float dw = destination.right - destination.left, dh = destination.bottom - destination.top;
  // The part inside the image keeps its share of the destination.
  if (source.width() > 0 && source.height() > 0 && (left != source.left || top != source.top ||
                                                    right != source.right || bottom != source.bottom)) {
    float kx = dw / float(source.width()), ky = dh / float(source.height());
    dx += float(left - source.left) * kx, dy += float(top - source.top) * ky;
    dw = float(right - left) * kx, dh = float(bottom - top) * ky;
  }
  if (right <= left || bottom <= top) return;
  faded_attributes faded(opacity);
  check(GdipDrawImageRectRect(target(), b->get(), dx, dy, dw, dh, float(left), float(top), float(right - left),
                              float(bottom - top), Gdiplus::UnitPixel, faded.get(), nullptr, nullptr));
}

void graphics::draw_image_part_f(gool::image* img, const gool::rectf& destination, const gool::rectf& source,
                                 uint8_t opacity) {
  draw_image_opacity(img, destination,
                     {int(source.left), int(source.top), int(std::ceil(source.right)), int(std::ceil(source.bottom))},
                     opacity);
}

// The origin is where a tile starts in the surface's coordinates, as for Direct2D's brush; the
// tiling loop counts its offset from the destination's corner.
void graphics::tile_image(gool::image* img, const gool::rect& destination, gool::point origin) {
  if (!img) return;
  gool::size sz = img->get_size();
  if (sz.width <= 0 || sz.height <= 0) return;
  auto phase = [](int64_t along, int tile) { return int((along % tile + tile) % tile); };
  gool::point offset{phase(int64_t(origin.x) - destination.left, sz.width),
                    phase(int64_t(origin.y) - destination.top, sz.height)};
  tile_image_part(img, destination, {0, 0, sz.width, sz.height}, offset, {0, 0});
}

// The layer samples a part within its own pixels, so a stretched part keeps all of them (a
// part one pixel high still draws).
gool::image_drawer graphics::make_image_drawer(gool::image* img, const gool::rect& part) {
  tool::handle<gool::bitmap> pixels = img ? pixels_of(img, img->get_size()) : nullptr;
  tool::handle<bitmap_object> b = pixels ? bitmap_of(pixels.ptr()) : nullptr;
  if (!b) {
    tool::handle<gool::image> held(img);
    return [this, held, part](const gool::rect& d) {
      draw_image_part(held.ptr(), {float(d.left), float(d.top), float(d.right), float(d.bottom)}, part);
    };
  }
  tool::handle<graphics_object> g = target_;
  return [g, b, part](const gool::rect& d) {
    g->check(GdipDrawImageRectRectI(g->get(), b->get(), d.left, d.top, d.width(), d.height(), part.left, part.top,
                                    part.width(), part.height(), Gdiplus::UnitPixel, nullptr, nullptr, nullptr));
  };
}

}  // namespace gdi
