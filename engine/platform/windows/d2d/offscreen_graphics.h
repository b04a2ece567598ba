// An offscreen surface drawn like any other and then handed to GDI: a GDI-compatible
// compatible render target of another surface. Layered popups draw here and update their
// window from its device context.
#pragma once

#include "platform/windows/d2d/graphics.h"

namespace d2d {

class offscreen_graphics : public graphics {
public:
  // The target stays null when the source has none or the target cannot be made.
  offscreen_graphics(graphics* source, gool::size size);

  // The target's GDI face; null without a target.
  ID2D1GdiInteropRenderTarget* gdi_interop() const { return interop_.ptr(); }

private:
  com::asset<ID2D1GdiInteropRenderTarget> interop_;
};

}  // namespace d2d
