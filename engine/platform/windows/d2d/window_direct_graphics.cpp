// Composition surfaces: painting goes to a target bitmap of a device context of the
// application's Direct2D device; a finished paint clears the composition surface, draws the
// bitmap into it and commits, which shows it in the window.
#include "platform/windows/d2d/window_direct_graphics.h"

#include <algorithm>
#include <utility>

#include "platform/windows/d2d/application.h"

namespace d2d {

namespace {

// Drawing goes into bitmap_ through a device context, and unwind_all copies that bitmap to the
// composition surface and commits it. create_window_direct_graphics builds the whole chain, from
// context and bitmap to window target, visual and virtual surface, and returns null if a step
// fails, so no half-built surface is handed out. size_ describes the bitmap and has to be set
// before make_target_bitmap, which reads it.
application* direct_application() { return dynamic_cast<application*>(mswin::application::instance()); }

gool::size client_size_of(HWND hwnd) {
  // Zeroed first, so a failed GetClientRect yields an empty size.
  RECT client{};
  GetClientRect(hwnd, &client);
  return {std::max(0, int(client.right - client.left)), std::max(0, int(client.bottom - client.top))};
}

}  // namespace

// The old bitmap is replaced only once the new one exists: on failure the context goes on drawing
// into the old one. Its pixels are not carried over, so the new bitmap needs a full paint.
bool window_direct_graphics::make_target_bitmap() {
  com::asset<ID2D1DeviceContext> context;
  ID2D1RenderTarget* drawn = target();
  if (!drawn || FAILED(drawn->QueryInterface(IID_ID2D1DeviceContext, context.target_void()))) return false;
  // At 96 DPI one Direct2D unit is one pixel, which matches the pixel sizes used here.
  D2D1_BITMAP_PROPERTIES1 properties{
      {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, 96, 96, D2D1_BITMAP_OPTIONS_TARGET, nullptr};
  D2D1_SIZE_U pixels{UINT32(std::max(0, size_.width)), UINT32(std::max(0, size_.height))};
  com::asset<ID2D1Bitmap1> made;
  if (FAILED(context->CreateBitmap(pixels, nullptr, 0, &properties, made.target()))) return false;
  bitmap_ = std::move(made);
  context->SetTarget(bitmap_.ptr());
  return true;
}

tool::handle<window_direct_graphics> create_window_direct_graphics(HWND hwnd, bool transparent) {
  application* app = direct_application();
  ID2D1Device* d2d = app ? app->get_d2d_device() : nullptr;
  if (!d2d || !hwnd) return nullptr;
  tool::handle<window_direct_graphics> surface(new window_direct_graphics(transparent));
  com::asset<ID2D1DeviceContext> context;
  if (FAILED(d2d->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, context.target()))) return nullptr;
  surface->set_target(context.ptr());
  surface->size_ = client_size_of(hwnd);
  if (!surface->make_target_bitmap()) return nullptr;
  IDCompositionDesktopDevice* device = app->get_dcomp_device();
  if (!device) return nullptr;
  surface->device_ = com::asset<IDCompositionDesktopDevice>::adopt(device);
  // adopt takes over a reference without adding one; this is the reference it will release, apart
  // from the application's own.
  device->AddRef();
  gool::size size = surface->size_;
  // TRUE places the visual above the window's child windows. Nothing built here shows until the
  // first Commit, in unwind_all.
  if (FAILED(device->CreateTargetForHwnd(hwnd, TRUE, surface->window_target_.target())) ||
      FAILED(device->CreateVisual(surface->visual_.target())) ||
      FAILED(surface->window_target_->SetRoot(surface->visual_.ptr())) ||
      FAILED(device->CreateVirtualSurface(UINT(size.width), UINT(size.height), DXGI_FORMAT_B8G8R8A8_UNORM,
                                          DXGI_ALPHA_MODE_PREMULTIPLIED, surface->surface_.target())) ||
      FAILED(surface->visual_->SetContent(surface->surface_.ptr())))
    return nullptr;
  surface->kind_ = app->backend_kind();
  surface->clip_box = {0, 0, size.width, size.height};
  return surface;
}

void window_direct_graphics::resize(gool::size size) {
  if (!device_) return;
  if (size.width > size_.width || size.height > size_.height) {
    // A size the system cannot give keeps the surface and bitmap there are.
    gool::size grown{std::max(size.width, size_.width), std::max(size.height, size_.height)};
    if (FAILED(surface_->Resize(UINT(grown.width), UINT(grown.height)))) return;
    // The new size goes in first because make_target_bitmap reads it; if that fails, the old size
    // returns to match the bitmap still in use.
    gool::size kept = std::exchange(size_, grown);
    if (!make_target_bitmap()) {
      size_ = kept;
      return;
    }
  }
  clip_box = {0, 0, size_.width, size_.height};
}

void window_direct_graphics::unwind_all() {
  graphics::unwind_all();
  if (!device_ || !surface_ || !bitmap_) return;
  device_->Commit();
  com::asset<ID2D1DeviceContext> context;
  POINT offset{};
  if (FAILED(surface_->BeginDraw(nullptr, IID_ID2D1DeviceContext, context.target_void(), &offset))) return;
  context->BeginDraw();
  // The system may place the update anywhere inside a larger texture and reports where. With an
  // offset of (16, 32) the bitmap's top left pixel must land at (16, 32), hence the translation.
  D2D1_MATRIX_3X2_F at{1, 0, 0, 1, float(offset.x), float(offset.y)};
  context->SetTransform(&at);
  D2D1_COLOR_F clear{1, 1, 1, 0};
  // DrawBitmap blends over what is there, so without this clear the previous picture would show
  // through see-through pixels.
  context->Clear(&clear);
  context->DrawBitmap(bitmap_.ptr(), nullptr, 1.0f, D2D1_INTERPOLATION_MODE_LINEAR, nullptr, nullptr);
  context->EndDraw(nullptr, nullptr);
  surface_->EndDraw();
  device_->Commit();
}

}  // namespace d2d
