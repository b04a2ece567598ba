// The window parameters that a host's creation flags, rectangle and parent give (create_window).
#pragma once

#include <windef.h>

#include "api/trovex_api.h"
#include "html/view/window_params.h"

namespace engine_api {

// A rectangle is taken only when it has width and height; a parent that is no engine window is
// still the native parent.
html::window_params window_params_from_flags(uint32_t flags, const trovex_rect* place, HWND parent);

}  // namespace engine_api
