// Render targets over a window: drawing goes to a back buffer of the target's pixel size,
// kept from frame to frame, and a successful EndDraw presents all of it into the window's
// backing image, as the window's swap chain would. With alpha ignored the presented pixels
// are opaque. Each target has a device of its own.
#include "d2d/targets/hwnd_target.h"

#include "d2d/canvas/populated_surface.h"
#include "d2d/objects/device.h"
#include "d2d/targets/render_target.h"
#include "display/backing_image.h"
#include "winuser.h"

namespace winapi::d2d {
namespace {

class hwnd_target final : public render_target<ID2D1HwndRenderTarget, IID_ID2D1HwndRenderTarget> {
 public:
  hwnd_target(ID2D1Factory* factory, ID2D1Device* device, const target_setup& setup, HWND hwnd)
      : render_target(factory, device, setup.format, setup.dpi_x, setup.dpi_y, setup.hardware), hwnd_(hwnd) {}

  // The back buffer of the size, cleared; false when it cannot be had.
  bool make_buffer(D2D1_SIZE_U size) {
    cairo_format_t format =
        canvas_.format().alphaMode == D2D1_ALPHA_MODE_IGNORE ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    cairo_surface_t* surface = create_populated_surface(format, int(size.width), int(size.height));
    bool made = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (made) canvas_.bind(surface);
    cairo_surface_destroy(surface);
    return made;
  }

  D2D1_WINDOW_STATE STDMETHODCALLTYPE CheckWindowState() override {
    bool shown = IsWindow(hwnd_) && IsWindowVisible(hwnd_) && !IsIconic(hwnd_);
    return shown ? D2D1_WINDOW_STATE_NONE : D2D1_WINDOW_STATE_OCCLUDED;
  }
  HRESULT STDMETHODCALLTYPE Resize(const D2D1_SIZE_U* size) override {
    if (!size) return E_INVALIDARG;
    if (canvas_.drawing()) return D2DERR_WRONG_STATE;
    if (size->width > max_bitmap_size || size->height > max_bitmap_size) return D2DERR_MAX_TEXTURE_SIZE_EXCEEDED;
    return make_buffer(*size) ? S_OK : E_OUTOFMEMORY;
  }
  HWND STDMETHODCALLTYPE GetHwnd() const override { return hwnd_; }
  void STDMETHODCALLTYPE GetTarget(ID2D1Image** image) const override {
    if (image) *image = nullptr;
  }

 private:
  HRESULT after_drawing(HRESULT drawn) override {
    if (FAILED(drawn)) return drawn;
    cairo_surface_t* s = canvas_.surface();
    unsigned char* data = cairo_image_surface_get_data(s);
    int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    // cairo leaves the unused byte as it pleases; the window shows these pixels opaque.
    bool opaque = canvas_.format().alphaMode == D2D1_ALPHA_MODE_IGNORE;
    return display::present_to_window(hwnd_, data, stride, width, height, nullptr, opaque)
               ? S_OK
               : HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
  }

  HWND hwnd_;
};

}  // namespace

HRESULT create_hwnd_target(ID2D1Factory* factory, const D2D1_RENDER_TARGET_PROPERTIES* properties,
                           const D2D1_HWND_RENDER_TARGET_PROPERTIES* window, ID2D1HwndRenderTarget** target) {
  if (!target) return E_INVALIDARG;
  *target = nullptr;
  if (!properties || !window) return E_INVALIDARG;
  if (!IsWindow(window->hwnd)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
  D2D1_SIZE_U size = window->pixelSize;
  if (size.width > max_bitmap_size || size.height > max_bitmap_size) return D2DERR_MAX_TEXTURE_SIZE_EXCEEDED;
  target_setup setup;
  HRESULT hr = resolve_target_properties(*properties, {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE}, setup);
  if (FAILED(hr)) return hr;
  auto device = com::ref<ID2D1Device>::adopt(new device_object(factory));
  auto* built = new hwnd_target(factory, device.get(), setup, window->hwnd);
  auto made = com::ref<ID2D1HwndRenderTarget>::adopt(built);
  built->allow_gdi((properties->usage & D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE) != 0);
  if (!built->make_buffer(size)) return E_OUTOFMEMORY;
  *target = made.copy();
  return S_OK;
}

}  // namespace winapi::d2d
