// Layered pictures and the double buffer's bitmaps of the GDI+ windows.
#include "platform/windows/gdi/window_pictures.h"

#include "platform/windows/gdi/layered_update.h"

namespace gdi {

layered_picture::layered_picture(gool::size size) : size_{size.width, size.height} {
  if (size.width <= 0 || size.height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.width;
  info.bmiHeader.biHeight = -size.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  dc_ = CreateCompatibleDC(nullptr);
  if (!dib_ || !dc_ || !bits) return;
  previous_ = SelectObject(dc_, dib_);
  tool::handle<bitmap_object> b(new bitmap_object);
  if (b->check(GdipCreateBitmapFromScan0(size.width, size.height, size.width * 4, Gdiplus::PixelFormat32bppPARGB,
                                         static_cast<BYTE*>(bits), b->slot())))
    bitmap_ = b;
}

layered_picture::~layered_picture() {
  bitmap_.reset();
  if (dc_ && previous_) SelectObject(dc_, previous_);
  if (dc_) DeleteDC(dc_);
  if (dib_) DeleteObject(dib_);
}

tool::handle<graphics> layered_picture::surface() const {
  return bitmap_ ? graphics::create_for_bitmap(bitmap_, 0) : nullptr;
}

bool layered_picture::show(HWND hwnd) const { return bitmap_ && layered_update(size_).apply(hwnd, dc_); }

tool::handle<bitmap_object> make_bitmap(gool::size size) {
  if (size.width <= 0 || size.height <= 0) return nullptr;
  tool::handle<bitmap_object> b(new bitmap_object);
  if (!b->check(GdipCreateBitmapFromScan0(size.width, size.height, 0, Gdiplus::PixelFormat32bppPARGB, nullptr, b->slot())))
    return nullptr;
  return b;
}

void clip_surface(graphics& surface, const gool::rect& area) {
  surface.clip_box = area;
  GdipSetClipRectI(surface.target(), area.left, area.top, area.width(), area.height(), Gdiplus::CombineModeReplace);
}

}  // namespace gdi
