// A Direct2D window that renders into a host's swap chain: the host owns the native window and
// presents the swap chain; the engine draws frames when the host asks (render_frame).
#pragma once

#include <dxgi.h>

#include "platform/windows/d2d/window.h"

namespace d2d {

class dx_window : public window {
public:
  dx_window(const html::window_params& params, IDXGISwapChain* swap_chain);

  // The cached surface, else one over the swap chain's back buffer.
  window_graphics* get_graphics() override;
  // The base's, then the surface goes, so that the host can resize the buffers.
  void on_size(gool::size size) override;
  // Validates only: the host presents.
  void on_paint() override;

private:
  com::asset<IDXGISwapChain> swap_chain_;
};

}  // namespace d2d
