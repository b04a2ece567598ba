// The HWND render-target surface of Direct2D windows: made at 96 DPI in device pixels, its
// back-end kind from whether the same properties could run on hardware.
#include "platform/windows/d2d/window_graphics.h"

namespace d2d {

namespace {

// Makes the render target a window draws on and keeps its pixel size in step with the client area.
// create_window_graphics builds the target, then asks it whether the same properties could run on
// hardware and stores the answer. Later calls to resize change that target in place and reset
// clip_box. Both record in size_ the last size the target accepted.
constexpr int window_render_software = 2, window_render_hardware = 3;

D2D1_RENDER_TARGET_PROPERTIES window_target_properties(D2D1_RENDER_TARGET_TYPE type, bool transparent) {
  D2D1_RENDER_TARGET_PROPERTIES p{};
  p.type = type;
  p.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, transparent ? D2D1_ALPHA_MODE_PREMULTIPLIED : D2D1_ALPHA_MODE_IGNORE};
  p.dpiX = 96;
  p.dpiY = 96;
  return p;
}

}  // namespace

tool::handle<window_graphics> create_window_graphics(ID2D1Factory* factory, HWND hwnd, bool transparent, int render_mode) {
  if (!factory) return nullptr;
  tool::handle<window_graphics> surface(new window_graphics(transparent));
  D2D1_RENDER_TARGET_PROPERTIES properties = window_target_properties(
      render_mode == window_render_software ? D2D1_RENDER_TARGET_TYPE_SOFTWARE : D2D1_RENDER_TARGET_TYPE_DEFAULT,
      transparent);
  RECT client{};
  GetClientRect(hwnd, &client);
  // An empty client rectangle gives 0; a negative difference would wrap to a huge UINT32.
  UINT32 width = UINT32(client.right > client.left ? client.right - client.left : 0);
  UINT32 height = UINT32(client.bottom > client.top ? client.bottom - client.top : 0);
  D2D1_HWND_RENDER_TARGET_PROPERTIES window{hwnd, {width, height}, D2D1_PRESENT_OPTIONS_NONE};
  com::asset<ID2D1HwndRenderTarget> target;
  if (FAILED(factory->CreateHwndRenderTarget(&properties, &window, target.target()))) return nullptr;
  surface->set_target(target.ptr());
  surface->clip_box = {0, 0, int(width), int(height)};
  surface->size_ = {int(width), int(height)};
  D2D1_RENDER_TARGET_PROPERTIES hardware = window_target_properties(D2D1_RENDER_TARGET_TYPE_HARDWARE, transparent);
  // The default type lets Direct2D fall back to software, so the made target is asked what it
  // supports.
  surface->backend_kind_ = target->IsSupported(&hardware) ? window_render_hardware : window_render_software;
  return surface;
}

void window_graphics::resize(gool::size size) {
  if (target_) {
    com::asset<ID2D1HwndRenderTarget> window;
    target_->QueryInterface(IID_ID2D1HwndRenderTarget, window.target_void());
    if (window && size.width > 0 && size.height > 0 && size != size_) {
      D2D1_SIZE_U pixels{UINT32(size.width), UINT32(size.height)};
      // size_ moves only on success, so after a failure the same size still differs and the next
      // call tries again.
      if (SUCCEEDED(window->Resize(&pixels))) size_ = size;
    }
  }
  clip_box = {0, 0, size.width, size.height};
}

}  // namespace d2d
