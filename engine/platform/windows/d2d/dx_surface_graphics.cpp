// Drawing onto a host's DXGI surface.
#include "platform/windows/d2d/dx_surface_graphics.h"

namespace d2d {

com::asset<ID2D1RenderTarget> create_dxgi_surface_target(ID2D1Factory* factory, IDXGISurface* surface) {
  com::asset<ID2D1RenderTarget> target;
  D2D1_RENDER_TARGET_PROPERTIES p{D2D1_RENDER_TARGET_TYPE_DEFAULT,
                                  {DXGI_FORMAT_UNKNOWN, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                  96.0f,
                                  96.0f,
                                  D2D1_RENDER_TARGET_USAGE_NONE,
                                  D2D1_FEATURE_LEVEL_DEFAULT};
  // The call's result is not examined: on failure, or with a null argument, the target stays null,
  // and callers test for that.
  if (factory && surface) factory->CreateDxgiSurfaceRenderTarget(surface, &p, target.target());
  return target;
}

// The target must not be null, since its size is read at once; both creators check it first. For
// targets from create_dxgi_surface_target, at 96 DPI, one drawing unit is one pixel, so the pixel
// size serves directly as the clip box.
void draw_on_whole_target(graphics& surface, ID2D1RenderTarget* target) {
  surface.set_target(target);
  D2D1_SIZE_U pixels = target->GetPixelSize();
  surface.clip_box = {0, 0, int(pixels.width), int(pixels.height)};
}

tool::handle<dx_surface_graphics> dx_surface_graphics::create(ID2D1Factory* factory, IDXGISurface* surface) {
  com::asset<ID2D1RenderTarget> target = create_dxgi_surface_target(factory, surface);
  if (!target) return nullptr;
  tool::handle<dx_surface_graphics> made(new dx_surface_graphics);
  draw_on_whole_target(*made, target.ptr());
  return made;
}

}  // namespace d2d
