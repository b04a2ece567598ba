// Render targets over a window: drawing goes to a back buffer of the target's pixel size,
// kept from frame to frame, and a successful EndDraw presents all of it into the window's
// backing image, as the window's swap chain would. With alpha ignored the presented pixels
// are opaque. Each target has a device of its own.
// A window that has presented nothing yet shows nothing that a frame drawn in place could
// spoil, so the target draws the window's first frame straight into the window's image rather
// than into a buffer of its own that would only be copied there: a window that draws once holds
// one frame. From the next frame on, the target draws into a copy of its own, so that a frame
// that fails presents nothing.
#include "d2d/targets/hwnd_target.h"

#include <cstring>
#include <memory>
#include <utility>

#include "d2d/canvas/populated_surface.h"
#include "d2d/objects/device.h"
#include "d2d/targets/render_target.h"
#include "display/backing_image.h"
#include "gdi/gdi_objects.h"
#include "winuser.h"

namespace winapi::d2d {
namespace {

const cairo_user_data_key_t window_image_key{};

// A surface over the window's image, which it keeps while it lives.
cairo_surface_t* surface_over(const std::shared_ptr<gdi::bitmap_object>& image, cairo_format_t format) {
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(image->row(0), format, image->width, image->height, image->stride);
  auto* held = new std::shared_ptr<gdi::bitmap_object>(image);
  auto release = [](void* p) { delete static_cast<std::shared_ptr<gdi::bitmap_object>*>(p); };
  if (cairo_surface_set_user_data(surface, &window_image_key, held, release) != CAIRO_STATUS_SUCCESS) release(held);
  return surface;
}

class hwnd_target final : public render_target<ID2D1HwndRenderTarget, IID_ID2D1HwndRenderTarget> {
 public:
  hwnd_target(ID2D1Factory* factory, ID2D1Device* device, const target_setup& setup, HWND hwnd)
      : render_target(factory, device, setup.format, setup.dpi_x, setup.dpi_y, setup.hardware), hwnd_(hwnd) {}

  // The back buffer of the size, cleared: the window's image while the window has presented
  // nothing, else one of the target's own; false when it cannot be had.
  bool make_buffer(D2D1_SIZE_U size) {
    std::shared_ptr<gdi::bitmap_object> image = display::unpresented_image(hwnd_, int(size.width), int(size.height));
    if (!bind(image ? surface_over(image, format())
                    : create_populated_surface(format(), int(size.width), int(size.height))))
      return false;
    window_image_ = std::move(image);
    return true;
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
  cairo_format_t format() const {
    return canvas_.format().alphaMode == D2D1_ALPHA_MODE_IGNORE ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  }

  // Draws into the surface (taking it over); false, keeping the one it had, when cairo refused it.
  bool bind(cairo_surface_t* surface) {
    bool made = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (made) canvas_.bind(surface);
    cairo_surface_destroy(surface);
    return made;
  }

  // The window's image was presented, or is no longer the window's: the frames after it are
  // drawn into a copy of the target's own.
  void before_drawing() override {
    if (!window_image_ || display::is_unpresented_image(hwnd_, *window_image_)) return;
    if (!bind(copy_of(*window_image_))) return canvas_.fail(E_OUTOFMEMORY);
    window_image_ = nullptr;
  }

  cairo_surface_t* copy_of(gdi::bitmap_object& image) {
    cairo_surface_t* copy = create_populated_surface(format(), image.width, image.height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) return copy;
    unsigned char* rows = cairo_image_surface_get_data(copy);
    const size_t stride = size_t(cairo_image_surface_get_stride(copy));
    for (int y = 0; y < image.height; ++y)
      std::memcpy(rows + size_t(y) * stride, image.row(y), size_t(image.width) * 4);
    cairo_surface_mark_dirty(copy);
    return copy;
  }

  HRESULT after_drawing(HRESULT drawn) override {
    // cairo leaves the unused byte as it pleases; the window shows these pixels opaque.
    bool opaque = canvas_.format().alphaMode == D2D1_ALPHA_MODE_IGNORE;
    if (window_image_) {
      // A first frame that failed leaves the window's image as it was made.
      if (FAILED(drawn) && display::is_unpresented_image(hwnd_, *window_image_))
        std::memset(window_image_->row(0), 0, size_t(window_image_->stride) * size_t(window_image_->height));
      if (FAILED(drawn) || display::present_drawn_image(hwnd_, *window_image_, opaque)) return drawn;
    }
    if (FAILED(drawn)) return drawn;
    cairo_surface_t* s = canvas_.surface();
    unsigned char* data = cairo_image_surface_get_data(s);
    int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    return display::present_to_window(hwnd_, data, stride, width, height, nullptr, opaque)
               ? S_OK
               : HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
  }

  HWND hwnd_;
  // The window's image while the target draws the window's first frame into it.
  std::shared_ptr<gdi::bitmap_object> window_image_;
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
