// The surface of a window that renders into a host's swap chain: a target over the swap chain's
// back buffer. The host presents; a change of size drops the surface (its target holds the
// buffer, which the host cannot resize while it is held).
#pragma once

#include <dxgi.h>

#include "platform/windows/d2d/window_graphics.h"

namespace d2d {

class dx_window_graphics : public window_graphics {
public:
  dx_window_graphics() : window_graphics(true) {}
  int backend_kind() const override { return 0; }
};

// Null when the swap chain has no back buffer Direct2D can draw into.
tool::handle<window_graphics> create_dx_window_graphics(ID2D1Factory* factory, IDXGISwapChain* swap_chain);

}  // namespace d2d
