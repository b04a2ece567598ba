// The swap-chain surface: buffer 0, taken for the target only.
#include "platform/windows/d2d/dx_window_graphics.h"

#include "platform/windows/d2d/dx_surface_graphics.h"

namespace d2d {

tool::handle<window_graphics> create_dx_window_graphics(ID2D1Factory* factory, IDXGISwapChain* swap_chain) {
  if (!swap_chain) return nullptr;
  // This reference ends with the function, leaving the target as the buffer's holder here.
  // Dropping the surface therefore frees the buffer, as DXGI requires before the swap chain's
  // buffers can be resized.
  com::asset<IDXGISurface> buffer;
  if (FAILED(swap_chain->GetBuffer(0, IID_IDXGISurface, buffer.target_void()))) return nullptr;
  com::asset<ID2D1RenderTarget> target = create_dxgi_surface_target(factory, buffer.ptr());
  if (!target) return nullptr;
  tool::handle<window_graphics> made(new dx_window_graphics);
  draw_on_whole_target(*made, target.ptr());
  return made;
}

}  // namespace d2d
