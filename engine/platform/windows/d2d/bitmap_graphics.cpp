// Drawing into a bitmap on a window's device. A bitmap drawn this way before keeps its result
// on the device, so a second surface over it continues from there.
#include "platform/windows/d2d/bitmap_graphics.h"

namespace d2d {

bitmap_graphics::bitmap_graphics(graphics* source, gool::bitmap* target, bool transparent)
    : graphics(transparent), source_(source), bitmap_(target) {}

tool::handle<graphics> bitmap_graphics::create(graphics* source, gool::bitmap* b, gool::argb clear_color) {
  if (!source || !source->target() || !b) return nullptr;
  UINT32 limit = source->target()->GetMaximumBitmapSize();
  // Negative sizes become 0 before the unsigned comparison; a width of -1 cast directly would be
  // 4294967295 and exceed every limit.
  int width = b->width() > 0 ? b->width() : 0, height = b->height() > 0 ? b->height() : 0;
  if (uint32_t(width) > limit || uint32_t(height) > limit) return nullptr;
  // The surface counts as transparent unless the clear colour is fully opaque: 0x80FFFFFF has
  // alpha 128 and is transparent, 0xFF000000 has 255 and is not.
  tool::handle<bitmap_graphics> surface(new bitmap_graphics(source, b, (clear_color >> 24) < 255));
  D2D1_SIZE_F size{float(width), float(height)};
  com::asset<ID2D1BitmapRenderTarget> target;
  if (FAILED(source->target()->CreateCompatibleRenderTarget(&size, nullptr, nullptr,
                                                            D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE,
                                                            target.target())))
    return nullptr;
  surface->set_target(target.ptr());
  target->BeginDraw();
  D2D1_COLOR_F color = brush_color(clear_color);
  target->Clear(&color);
  surface->clip_box = {0, 0, width, height};
  surface->clear_counter();
  // The earlier result is drawn after the clear, which would otherwise wipe it out.
  if (ID2D1Bitmap* earlier = source->current_device_bitmap(b))
    target->DrawBitmap(earlier, nullptr, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, nullptr);
  return surface;
}

// The order matters: unwind_all runs first because Direct2D fails a drawing that ends with clips
// or layers still pushed, and EndDraw completes the drawing before its bitmap is handed to the
// source surface. The base release comes last, since the steps before it still use target_.
void bitmap_graphics::before_final_release() {
  if (target_) {
    unwind_all();
    target_->EndDraw(nullptr, nullptr);
    com::asset<ID2D1BitmapRenderTarget> bitmap_target;
    target_->QueryInterface(IID_ID2D1BitmapRenderTarget, bitmap_target.target_void());
    com::asset<ID2D1Bitmap> result;
    if (bitmap_target && SUCCEEDED(bitmap_target->GetBitmap(result.target())))
      source_->keep_device_bitmap(bitmap_.ptr(), std::move(result));
  }
  graphics::before_final_release();
}

}  // namespace d2d
