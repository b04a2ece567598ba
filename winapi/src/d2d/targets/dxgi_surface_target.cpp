// Render targets over DXGI surfaces: they draw straight into the surface's pixels and hold the
// surface while they live (so its swap chain cannot resize it under them). The format follows
// the surface; each target has a device of its own.
#include "d2d/targets/dxgi_surface_target.h"

#include "d2d/objects/device.h"
#include "d2d/targets/render_target.h"
#include "dxgi/surface.h"

namespace winapi::d2d {
namespace {

// The outer face: a plain render target, told apart from the device-context face.
struct dxgi_surface_face : ID2D1RenderTarget {};

class dxgi_surface_target final : public render_target<dxgi_surface_face, IID_ID2D1RenderTarget> {
 public:
  dxgi_surface_target(ID2D1Factory* factory, ID2D1Device* device, const target_setup& setup, IDXGISurface* surface,
                      cairo_surface_t* pixels)
      : render_target(factory, device, setup.format, setup.dpi_x, setup.dpi_y, setup.hardware), surface_(surface) {
    canvas_.bind(pixels);
  }

  void STDMETHODCALLTYPE GetTarget(ID2D1Image** image) const override {
    if (image) *image = nullptr;
  }

 private:
  com::ref<IDXGISurface> surface_;
};

}  // namespace

HRESULT create_dxgi_surface_target(ID2D1Factory* factory, IDXGISurface* surface,
                                   const D2D1_RENDER_TARGET_PROPERTIES* properties, ID2D1RenderTarget** target) {
  if (!target) return E_INVALIDARG;
  *target = nullptr;
  if (!surface || !properties) return E_INVALIDARG;
  cairo_surface_t* pixels = dxgi::pixels_of(surface);
  if (!pixels) return E_NOINTERFACE;
  target_setup setup;
  HRESULT hr =
      resolve_target_properties(*properties, {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, setup);
  if (FAILED(hr)) return hr;
  auto device = com::ref<ID2D1Device>::adopt(new device_object(factory));
  auto* made = new dxgi_surface_target(factory, device.get(), setup, surface, pixels);
  made->allow_gdi((properties->usage & D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE) != 0);
  *target = static_cast<dxgi_surface_face*>(made);
  return S_OK;
}

}  // namespace winapi::d2d
