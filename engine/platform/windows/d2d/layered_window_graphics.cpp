// The layered surface: the DC render target is made once, at the screen's resolution and with
// GDI usage, and bound again to each new section.
#include "platform/windows/d2d/layered_window_graphics.h"

#include "platform/windows/d2d/window.h"

namespace d2d {

namespace {

D2D1_RENDER_TARGET_PROPERTIES layered_target_properties(D2D1_RENDER_TARGET_TYPE type) {
  D2D1_RENDER_TARGET_PROPERTIES p{};
  p.type = type;
  p.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
  p.usage = D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE;
  return p;
}

}  // namespace

void layered_window_graphics_hdc::resize(gool::size size) {
  if (target_ && dib_ && dib_->width() == size.width && dib_->height() == size.height) return;
  dib_ = new gool::dib32(size.width, size.height);
  if (!target_) {
    ID2D1Factory* factory = window_factory();
    if (!factory) return;
    D2D1_RENDER_TARGET_PROPERTIES p = layered_target_properties(
        type_ == requested_software ? D2D1_RENDER_TARGET_TYPE_SOFTWARE : D2D1_RENDER_TARGET_TYPE_DEFAULT);
    com::asset<ID2D1DCRenderTarget> made;
    if (FAILED(factory->CreateDCRenderTarget(&p, made.target()))) return;
    // The engine draws in device pixels whatever the screen's resolution.
    made->SetDpi(96, 96);
    set_target(made.ptr());
    D2D1_RENDER_TARGET_PROPERTIES hardware = layered_target_properties(D2D1_RENDER_TARGET_TYPE_HARDWARE);
    type_ = made->IsSupported(&hardware) ? made_hardware : requested_software;
  }
  com::asset<ID2D1DCRenderTarget> dc_target;
  target_->QueryInterface(IID_ID2D1DCRenderTarget, dc_target.target_void());
  RECT all{0, 0, size.width, size.height};
  if (dc_target && dib_->dc()) dc_target->BindDC(dib_->dc(), &all);
  clip_box = {0, 0, size.width, size.height};
}

}  // namespace d2d
