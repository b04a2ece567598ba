// Making render targets over GDI device contexts; each has a device of its own, which the
// targets compatible with it share.
#pragma once

#include "d2d1.h"

namespace winapi::d2d {

HRESULT create_dc_target(ID2D1Factory* factory, const D2D1_RENDER_TARGET_PROPERTIES* properties,
                         ID2D1DCRenderTarget** target);

}  // namespace winapi::d2d
