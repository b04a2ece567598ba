// Virtual surfaces: one update at a time, drawn through a device context of the composition
// device's Direct2D device whose target bitmap is the surface's own pixels. A resize keeps
// what both sizes share.
#include <algorithm>
#include <cstring>

#include "d2d/objects/bitmap.h"
#include "dcomp/composition.h"
#include "display/backing_image.h"

namespace winapi::dcomp {

// Lends a surface's pixels to a Direct2D context for drawing, resizes them and copies them to a
// window. BeginDraw wraps the whole pixel buffer in a target bitmap without copying, so drawing
// lands in the surface directly, and EndDraw only ends the update; the window changes at the next
// commit. The surface lock covers each call, while the drawing flag spans the time between
// BeginDraw and EndDraw.
HRESULT surface_object::BeginDraw(const RECT* update, REFIID id, void** update_object, POINT* offset) {
  if (!update_object) return E_INVALIDARG;
  *update_object = nullptr;
  if (!IsEqualIID(id, IID_ID2D1DeviceContext)) return E_NOINTERFACE;
  ID2D1Device* d2d = device_->d2d();
  if (!d2d) return E_INVALIDARG;
  std::lock_guard guard(lock_);
  if (drawing_) return DCOMPOSITION_ERROR_SURFACE_BEING_RENDERED;
  LONG width = cairo_image_surface_get_width(pixels_), height = cairo_image_surface_get_height(pixels_);
  RECT r = update ? *update : RECT{0, 0, width, height};
  // Empty rectangles are refused too, so a surface with a zero side can't be drawn to until it is
  // resized.
  if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height || r.left >= r.right || r.top >= r.bottom)
    return E_INVALIDARG;
  com::ref<ID2D1DeviceContext> context;
  HRESULT hr = d2d->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, context.out());
  if (FAILED(hr)) return hr;
  com::ref<ID2D1Factory> factory;
  d2d->GetFactory(factory.out());
  // This reference is for the bitmap, which then shares the pixels with the surface.
  cairo_surface_reference(pixels_);
  auto bitmap = com::ref<ID2D1Bitmap1>::adopt(new d2d::bitmap_object(
      factory.get(), d2d, pixels_, {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, 96, 96,
      D2D1_BITMAP_OPTIONS_TARGET));
  context->SetTarget(bitmap.get());
  // The bitmap covers the whole surface, so the update's origin is simply its own left and top.
  if (offset) *offset = {r.left, r.top};
  // Set only once nothing can fail any more; an earlier return leaves the surface free for another
  // try.
  drawing_ = true;
  *update_object = context.copy();
  return S_OK;
}

HRESULT surface_object::EndDraw() {
  std::lock_guard guard(lock_);
  if (!drawing_) return DCOMPOSITION_ERROR_SURFACE_NOT_BEING_RENDERED;
  drawing_ = false;
  return S_OK;
}

HRESULT surface_object::Resize(UINT width, UINT height) {
  if (width > max_surface_size || height > max_surface_size) return E_INVALIDARG;
  std::lock_guard guard(lock_);
  if (drawing_) return DCOMPOSITION_ERROR_SURFACE_BEING_RENDERED;
  // The new image starts out transparent, and the old one stays in place until the copy is done,
  // so a failure here loses nothing.
  cairo_surface_t* resized = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
  if (cairo_surface_status(resized) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(resized);
    return E_OUTOFMEMORY;
  }
  cairo_surface_flush(pixels_);
  int rows = std::min(int(height), cairo_image_surface_get_height(pixels_));
  // From 100x50 to 60x80, 50 rows of 60 * 4 = 240 bytes are copied and the 30 rows below stay
  // transparent.
  size_t row_bytes = size_t(std::min(int(width), cairo_image_surface_get_width(pixels_))) * 4;
  const unsigned char* in = cairo_image_surface_get_data(pixels_);
  unsigned char* out = cairo_image_surface_get_data(resized);
  for (int y = 0; y < rows && row_bytes; ++y)
    std::memcpy(out + size_t(y) * cairo_image_surface_get_stride(resized),
                in + size_t(y) * cairo_image_surface_get_stride(pixels_), row_bytes);
  cairo_surface_mark_dirty(resized);
  cairo_surface_destroy(pixels_);
  pixels_ = resized;
  return S_OK;
}

void surface_object::show_in(HWND hwnd) {
  // Held during the copy to the window, so a Resize can't free the pixels being read.
  std::lock_guard guard(lock_);
  if (drawing_) return;
  cairo_surface_flush(pixels_);
  display::present_to_window(hwnd, cairo_image_surface_get_data(pixels_), cairo_image_surface_get_stride(pixels_),
                             cairo_image_surface_get_width(pixels_), cairo_image_surface_get_height(pixels_), nullptr,
                             false);
}

}  // namespace winapi::dcomp
