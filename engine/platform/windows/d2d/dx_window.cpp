// The swap-chain window.
#include "platform/windows/d2d/dx_window.h"

#include "platform/windows/d2d/dx_window_graphics.h"

namespace d2d {

dx_window::dx_window(const html::window_params& params, IDXGISwapChain* swap_chain) : window(params) {
  // The handle adopts a reference without adding one, so one is added first and the host keeps its
  // own.
  if (swap_chain) swap_chain->AddRef();
  swap_chain_ = com::asset<IDXGISwapChain>::adopt(swap_chain);
}

window_graphics* dx_window::get_graphics() {
  if (!graphics_) graphics_ = create_dx_window_graphics(window_factory(), swap_chain_.ptr());
  return graphics_.ptr();
}

void dx_window::on_size(gool::size size) {
  window::on_size(size);
  graphics_.reset();
}

void dx_window::on_paint() {
  // This pair marks the window as painted; without it Windows would keep sending WM_PAINT.
  PAINTSTRUCT ps{};
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
}

}  // namespace d2d
