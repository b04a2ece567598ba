// Layered pictures and the double buffer's bitmaps of the GDI+ windows.
#include "platform/windows/gdi/window_pictures.h"

#include "platform/windows/gdi/layered_update.h"

namespace gdi {

// Each failure returns early with bitmap_ still null, which surface() answers with null and show()
// with false, so a window of zero width is neither painted nor updated.
layered_picture::layered_picture(gool::size size) : size_{size.width, size.height} {
  if (size.width <= 0 || size.height <= 0) return;
  pixels_ = new gool::dib32(size.width, size.height);
  if (!pixels_->bits() || !pixels_->dc()) return;
  tool::handle<bitmap_object> b(new bitmap_object);
  // GDI+ borrows these pixels rather than copying them, so the section must outlive the bitmap.
  if (b->check(GdipCreateBitmapFromScan0(size.width, size.height, pixels_->stride(), Gdiplus::PixelFormat32bppPARGB,
                                         pixels_->bits(), b->slot())))
    bitmap_ = b;
}

tool::handle<graphics> layered_picture::surface() const {
  return bitmap_ ? graphics::create_for_bitmap(bitmap_, 0) : nullptr;
}

bool layered_picture::show(HWND hwnd) const { return bitmap_ && layered_update(size_).apply(hwnd, pixels_->dc()); }

tool::handle<bitmap_object> make_bitmap(gool::size size) {
  if (size.width <= 0 || size.height <= 0) return nullptr;
  tool::handle<bitmap_object> b(new bitmap_object);
  // Given no buffer, GDI+ allocates and owns the pixels itself, and the stride of 0 goes unused.
  if (!b->check(GdipCreateBitmapFromScan0(size.width, size.height, 0, Gdiplus::PixelFormat32bppPARGB, nullptr, b->slot())))
    return nullptr;
  return b;
}

void clip_surface(graphics& surface, const gool::rect& area) {
  surface.clip_box = area;
  // Replacing rather than intersecting lets a later call widen the clip again.
  GdipSetClipRectI(surface.target(), area.left, area.top, area.width(), area.height(), Gdiplus::CombineModeReplace);
}

}  // namespace gdi
