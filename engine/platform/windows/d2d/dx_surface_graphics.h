// The Direct2D surface over a DXGI surface a host hands in, and the render target such surfaces
// are drawn through.
#pragma once

#include <dxgi.h>

#include "platform/windows/d2d/graphics.h"

namespace d2d {

// A target over the surface at 96 DPI in the surface's format with premultiplied alpha; null
// when Direct2D refuses the surface.
com::asset<ID2D1RenderTarget> create_dxgi_surface_target(ID2D1Factory* factory, IDXGISurface* surface);
// The surface draws on the target, clipped to the target's pixels.
void draw_on_whole_target(graphics& surface, ID2D1RenderTarget* target);

class dx_surface_graphics : public graphics {
public:
  // Null when no target can be made over the surface.
  static tool::handle<dx_surface_graphics> create(ID2D1Factory* factory, IDXGISurface* surface);
  int backend_kind() const { return selector_; }

private:
  dx_surface_graphics() : graphics(true) {}
  int32_t selector_ = 0;
};

}  // namespace d2d
