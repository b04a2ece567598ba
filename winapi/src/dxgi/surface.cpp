// DXGI surfaces over image surfaces. A mapping hands out the pixels themselves; a mapping for
// writing tells the image surface that they changed when it ends.
#include "dxgi/surface.h"

#include "d2d/canvas/populated_surface.h"

namespace winapi::dxgi {

HRESULT surface_object::GetDesc(DXGI_SURFACE_DESC* desc) {
  if (!desc) return E_INVALIDARG;
  *desc = {UINT(cairo_image_surface_get_width(pixels_)), UINT(cairo_image_surface_get_height(pixels_)),
           DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}};
  return S_OK;
}

HRESULT surface_object::Map(DXGI_MAPPED_RECT* mapped, UINT flags) {
  // Unknown bits are refused, and so is DXGI_MAP_DISCARD without read or write. Accepted flags are
  // therefore never 0, which lets 0 in mapped_ mean that no mapping is in force.
  if (!mapped || (flags & ~UINT(DXGI_MAP_READ | DXGI_MAP_WRITE | DXGI_MAP_DISCARD)) ||
      !(flags & (DXGI_MAP_READ | DXGI_MAP_WRITE)))
    return E_INVALIDARG;
  UINT none = 0;
  // Tests and claims in one atomic step: of two simultaneous calls one wins, and the loser leaves
  // the winner's flags as they were.
  if (!mapped_.compare_exchange_strong(none, flags)) return DXGI_ERROR_INVALID_CALL;
  // Cairo must finish pending drawing before the pixels are touched directly.
  cairo_surface_flush(pixels_);
  *mapped = {cairo_image_surface_get_stride(pixels_), cairo_image_surface_get_data(pixels_)};
  return S_OK;
}

HRESULT surface_object::Unmap() {
  // Taking the flags also clears them, so a second Unmap finds 0 and fails.
  UINT flags = mapped_.exchange(0);
  if (!flags) return DXGI_ERROR_INVALID_CALL;
  if (flags & DXGI_MAP_WRITE) cairo_surface_mark_dirty(pixels_);
  return S_OK;
}

com::ref<surface_object> create_surface(UINT width, UINT height) {
  cairo_surface_t* pixels = d2d::create_populated_surface(CAIRO_FORMAT_ARGB32, int(width), int(height));
  // Cairo reports failure through the surface's status, not a null pointer.
  if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pixels);
    return {};
  }
  return com::ref<surface_object>::adopt(new surface_object(pixels));
}

cairo_surface_t* pixels_of(IDXGISurface* surface) {
  // The cast gives null for another implementation's surface. The pixels returned are borrowed: no
  // reference is added, so the surface must outlive their use.
  auto* own = surface ? dynamic_cast<surface_object*>(surface) : nullptr;
  return own ? own->pixels() : nullptr;
}

}  // namespace winapi::dxgi
