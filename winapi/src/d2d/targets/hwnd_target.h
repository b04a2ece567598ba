// Making render targets that draw into windows.
#pragma once

#include "d2d1.h"

namespace winapi::d2d {

HRESULT create_hwnd_target(ID2D1Factory* factory, const D2D1_RENDER_TARGET_PROPERTIES* properties,
                           const D2D1_HWND_RENDER_TARGET_PROPERTIES* window, ID2D1HwndRenderTarget** target);

}  // namespace winapi::d2d
