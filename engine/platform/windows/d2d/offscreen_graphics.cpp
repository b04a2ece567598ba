// The offscreen surface: sized in DIPs and pixels alike (the engine gives Direct2D device
// pixels), premultiplied, GDI-compatible.
#include "platform/windows/d2d/offscreen_graphics.h"

namespace d2d {

// Makes a bitmap render target compatible with the source's target, then asks it for the GDI
// interface that lends out a device context. Without a source target, or when creation fails, it
// returns early with both left null, so callers test the target before drawing.
offscreen_graphics::offscreen_graphics(graphics* source, gool::size size) : graphics(true) {
  ID2D1RenderTarget* parent = source ? source->target() : nullptr;
  int width = size.width > 0 ? size.width : 0, height = size.height > 0 ? size.height : 0;
  clip_box = {0, 0, size.width, size.height};
  if (!parent) return;
  // Equal DIP and pixel sizes make one DIP exactly one pixel.
  D2D1_SIZE_F dips{float(width), float(height)};
  D2D1_SIZE_U pixels{UINT32(width), UINT32(height)};
  D2D1_PIXEL_FORMAT format{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
  com::asset<ID2D1BitmapRenderTarget> made;
  if (FAILED(parent->CreateCompatibleRenderTarget(&dips, &pixels, &format,
                                                   D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_GDI_COMPATIBLE, made.target())))
    return;
  set_target(made.ptr());
  made->QueryInterface(IID_ID2D1GdiInteropRenderTarget, interop_.target_void());
}

}  // namespace d2d
