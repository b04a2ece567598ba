// Drawing into a bitmap's pixels: the surface draws on a GDI+ bitmap of its own memory, filled
// from the bitmap when its content is kept, and hands the pixels back when it goes, so that a
// bitmap whose storage others share is never written in place.
#include <cstring>

#include "gool/application.h"
#include "platform/windows/gdi/graphics.h"

namespace gdi {

bitmap_bits_graphics::bitmap_bits_graphics(tool::handle<graphics_object> g, gool::bitmap* target, uint8_t quality,
                                           bool transparent)
    : graphics(std::move(g), quality, transparent), bitmap_(target) {}

tool::handle<gool::graphics> bitmap_bits_graphics::create(gool::bitmap* target, gool::argb clear_color,
                                                          uint8_t quality) {
  if (!target || target->width() <= 0 || target->height() <= 0) return nullptr;
  int w = target->width(), h = target->height();
  tool::handle<bitmap_object> pixels(new bitmap_object);
  if (!pixels->check(GdipCreateBitmapFromScan0(w, h, 0, Gdiplus::PixelFormat32bppPARGB, nullptr, pixels->slot())))
    return nullptr;
  bool keep = clear_color == gool::application::keep_bitmap_content;
  if (keep) {
    tool::slice<gool::argb> px = target->pixels();
    Gdiplus::BitmapData data{};
    if (px.length == size_t(w) * size_t(h) &&
        pixels->check(GdipBitmapLockBits(pixels->get(), nullptr, Gdiplus::ImageLockModeWrite,
                                         Gdiplus::PixelFormat32bppPARGB, &data))) {
      for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<BYTE*>(data.Scan0) + size_t(y) * size_t(data.Stride), px.start + size_t(y) * size_t(w),
                    size_t(w) * sizeof(gool::argb));
      pixels->check(GdipBitmapUnlockBits(pixels->get(), &data));
    }
  }
  tool::handle<graphics_object> g(new graphics_object);
  if (!g->check(GdipGetImageGraphicsContext(pixels->get(), g->slot()))) return nullptr;
  tool::handle<bitmap_bits_graphics> surface(
      new bitmap_bits_graphics(g, target, quality, (clear_color >> 24) < 255));
  surface->pixels_ = pixels;
  if (!keep) surface->check(GdipGraphicsClear(g->get(), clear_color));
  surface->clip_box = {0, 0, w, h};
  return surface.ptr();
}

void bitmap_bits_graphics::before_final_release() {
  if (target_) {
    unwind_all();
    target_.reset();
    Gdiplus::BitmapData data{};
    int w = bitmap_->width(), h = bitmap_->height();
    if (pixels_ && pixels_->check(GdipBitmapLockBits(pixels_->get(), nullptr, Gdiplus::ImageLockModeRead,
                                                     Gdiplus::PixelFormat32bppPARGB, &data))) {
      if (data.Stride == w * 4)
        bitmap_->set_pixels({static_cast<const gool::argb*>(data.Scan0), size_t(w) * size_t(h)});
      pixels_->check(GdipBitmapUnlockBits(pixels_->get(), &data));
    }
    pixels_.reset();
  }
  graphics::before_final_release();
}

}  // namespace gdi
