// The layer's DXGI surfaces: 32-bit premultiplied BGRA pixels in memory, which Direct2D targets
// draw into and hosts map.
#pragma once

#include <cairo.h>

#include <atomic>

#include "com/object.h"
#include "com/ref.h"
#include "dxgi.h"

namespace winapi::dxgi {

class surface_object final
    : public com::object<IDXGISurface, IID_IDXGIObject, IID_IDXGIDeviceSubObject, IID_IDXGISurface> {
 public:
  // Takes over the pixels.
  explicit surface_object(cairo_surface_t* pixels) : pixels_(pixels) {}
  ~surface_object() override { cairo_surface_destroy(pixels_); }

  HRESULT STDMETHODCALLTYPE GetDesc(DXGI_SURFACE_DESC* desc) override;
  HRESULT STDMETHODCALLTYPE Map(DXGI_MAPPED_RECT* mapped, UINT flags) override;
  HRESULT STDMETHODCALLTYPE Unmap() override;

  cairo_surface_t* pixels() const { return pixels_; }

 private:
  cairo_surface_t* pixels_;
  std::atomic<UINT> mapped_{0};  // the flags of the mapping in force, 0 when none
};

// A new surface of the size, cleared to transparent; null when the memory cannot be had.
com::ref<surface_object> create_surface(UINT width, UINT height);

// The pixels of one of the layer's surfaces; null for any other object.
cairo_surface_t* pixels_of(IDXGISurface* surface);

}  // namespace winapi::dxgi
