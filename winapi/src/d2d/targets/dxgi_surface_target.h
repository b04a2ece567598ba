// Making render targets that draw into the layer's DXGI surfaces.
#pragma once

#include "d2d1.h"
#include "dxgi.h"

namespace winapi::d2d {

HRESULT create_dxgi_surface_target(ID2D1Factory* factory, IDXGISurface* surface,
                                   const D2D1_RENDER_TARGET_PROPERTIES* properties, ID2D1RenderTarget** target);

}  // namespace winapi::d2d
