// The GDI face of the layer's render targets. GetDC hands out a memory device context holding a
// 32-bit copy of the target's pixels (or cleared ones); ReleaseDC copies what GDI drew there
// back into the target and frees the context. Only between BeginDraw and EndDraw, one context
// at a time, and only for targets made GDI-compatible.
#pragma once

#include "d2d/canvas/canvas.h"
#include "d2d1.h"

namespace winapi::d2d {

class gdi_interop {
 public:
  gdi_interop() = default;
  ~gdi_interop();
  gdi_interop(const gdi_interop&) = delete;
  gdi_interop& operator=(const gdi_interop&) = delete;

  // Set by the maker of a target created with GDI usage.
  bool compatible = false;

  HRESULT get_dc(canvas& c, D2D1_DC_INITIALIZE_MODE mode, HDC* dc);
  // `update` (device pixels) limits what comes back; null takes everything.
  HRESULT release_dc(canvas& c, const RECT* update);

 private:
  void free_dc();
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
};

}  // namespace winapi::d2d
