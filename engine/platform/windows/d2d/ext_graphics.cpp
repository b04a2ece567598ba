// A host's render target as the view's surface.
#include "platform/windows/d2d/ext_graphics.h"

namespace d2d {

namespace {

// Wraps a given render target as a drawing surface. The alpha test runs before the base is built,
// then the target is stored, and only then is its size read, because get_pixel_size asks the
// stored target. A null target gives an opaque surface with an empty clip box.
bool keeps_alpha(ID2D1RenderTarget* target) {
  D2D1_ALPHA_MODE mode = target ? target->GetPixelFormat().alphaMode : D2D1_ALPHA_MODE_IGNORE;
  return mode == D2D1_ALPHA_MODE_PREMULTIPLIED || mode == D2D1_ALPHA_MODE_STRAIGHT;
}

}  // namespace

ext_graphics::ext_graphics(ID2D1RenderTarget* target) : graphics(keeps_alpha(target)) {
  set_target(target);
  gool::size size = get_pixel_size();
  clip_box = {0, 0, size.width, size.height};
}

gool::size ext_graphics::get_pixel_size() const {
  ID2D1RenderTarget* t = target();
  if (!t) return {0, 0};
  D2D1_SIZE_U pixels = t->GetPixelSize();
  return {int(pixels.width), int(pixels.height)};
}

}  // namespace d2d
