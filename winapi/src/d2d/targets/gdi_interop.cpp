// GDI interop of render targets: the device context's bitmap is a copy, so GDI never writes
// into cairo's surface behind its back; the copy goes back once, at ReleaseDC.
#include "d2d/targets/gdi_interop.h"

#include <atomic>
#include <cstring>

#include "d2d/factory.h"
#include "gdi/gdi_objects.h"
#include "paint/region.h"
#include "wingdi.h"

namespace winapi::d2d {
namespace {

// While set, get_dc skips reading the target back even when asked to copy, so the bitmap stays as
// gdi::make_bitmap made it. Atomic, as one switch serves the targets of all threads.
std::atomic<bool> blank_readback{false};

// Calls f(surface row, bitmap row, bytes) for each row of r, a rectangle inside both.
template <class F>
void each_row(cairo_surface_t* s, gdi::bitmap_object& b, const RECT& r, F f) {
  // Pixels are 4 bytes in both images, while each has its own row length. For r = {2, 1, 5, 3}, f
  // runs for rows 1 and 2, from byte 8 of each, over 12 bytes.
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (LONG y = r.top; y < r.bottom; ++y)
    f(data + size_t(y) * size_t(stride) + size_t(r.left) * 4, b.row(int(y)) + size_t(r.left) * 4,
      size_t(r.right - r.left) * 4);
}

}  // namespace

void blank_gdi_readback(bool on) { blank_readback.store(on); }

gdi_interop::~gdi_interop() { free_dc(); }

// The context goes first: GDI does not delete a bitmap that is still selected into one. Nulling
// both handles makes a second call harmless and lets get_dc hand out a context again.
void gdi_interop::free_dc() {
  if (dc_) DeleteDC(dc_);
  if (bitmap_) DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
}

HRESULT gdi_interop::get_dc(canvas& c, D2D1_DC_INITIALIZE_MODE mode, HDC* dc) {
  if (!dc) return E_INVALIDARG;
  *dc = nullptr;
  if (!compatible) return D2DERR_TARGET_NOT_GDI_COMPATIBLE;
  if (!c.drawing() || dc_ || !c.surface()) return D2DERR_WRONG_STATE;
  D2D1_SIZE_U size = c.pixel_size();
  auto bitmap = gdi::make_bitmap(int(size.width), int(size.height), 32, 4);
  if (!bitmap) return E_OUTOFMEMORY;
  // The flush makes cairo finish pending drawing before the pixels are read directly.
  if (mode == D2D1_DC_INITIALIZE_MODE_COPY && !blank_readback.load()) {
    cairo_surface_flush(c.surface());
    each_row(c.surface(), *bitmap, {0, 0, LONG(size.width), LONG(size.height)},
             [](uint8_t* surface, uint8_t* copy, size_t bytes) { std::memcpy(copy, surface, bytes); });
  }
  bitmap_ = gdi::add_bitmap(std::move(bitmap));
  dc_ = CreateCompatibleDC(nullptr);
  if (!bitmap_ || !dc_ || !SelectObject(dc_, bitmap_)) {
    free_dc();
    return E_OUTOFMEMORY;
  }
  *dc = dc_;
  return S_OK;
}

HRESULT gdi_interop::release_dc(canvas& c, const RECT* update) {
  if (!dc_) return D2DERR_WRONG_STATE;
  auto bitmap = gdi::find_bitmap(bitmap_);
  if (bitmap && c.surface()) {
    D2D1_SIZE_U size = c.pixel_size();
    RECT r{0, 0, LONG(size.width), LONG(size.height)};
    // With a 100 by 50 target, an update of {90, 40, 120, 60} becomes {90, 40, 100, 50}. If
    // nothing is left, the context is still freed and the call succeeds.
    if (update) r = paint::rect_intersection(r, *update);
    r = paint::rect_intersection(r, {0, 0, bitmap->width, bitmap->height});
    if (paint::rect_empty(r)) return free_dc(), S_OK;
    cairo_surface_flush(c.surface());
    each_row(c.surface(), *bitmap, r, [](uint8_t* surface, uint8_t* copy, size_t bytes) { std::memcpy(surface, copy, bytes); });
    // Tells cairo that the pixels changed outside it, so that it drops anything it cached from
    // them.
    cairo_surface_mark_dirty(c.surface());
  }
  free_dc();
  return S_OK;
}

}  // namespace winapi::d2d
