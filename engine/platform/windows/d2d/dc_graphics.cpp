// Binding a Direct2D surface to a device context.
#include "platform/windows/d2d/dc_graphics.h"

#include <cstdlib>

namespace d2d {

dc_graphics::dc_graphics(ID2D1Factory* factory, HDC dc, const RECT& area) : graphics(true) {
  D2D1_RENDER_TARGET_PROPERTIES props{D2D1_RENDER_TARGET_TYPE_SOFTWARE,
                                      {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED},
                                      0.0f,
                                      0.0f,
                                      D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE,
                                      D2D1_FEATURE_LEVEL_DEFAULT};
  com::asset<ID2D1DCRenderTarget> target;
  // The target is set only once it is bound, because Direct2D cannot draw on a DC target before
  // BindDC succeeds.
  if (factory && SUCCEEDED(factory->CreateDCRenderTarget(&props, target.target())) &&
      SUCCEEDED(target->BindDC(dc, &area)))
    set_target(target.ptr());
  // The box starts at 0,0 because the bound rectangle's corner is the target's origin. Swapped
  // edges still give a positive size: left 200 and right 50 make a width of 150.
  clip_box = {0, 0, std::abs(area.right - area.left), std::abs(area.bottom - area.top)};
}

}  // namespace d2d
