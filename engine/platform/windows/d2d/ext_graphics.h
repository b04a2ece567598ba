// The Direct2D surface over a render target a host hands in: the view draws its content on the
// host's own target, which the host presents.
#pragma once

#include "platform/windows/d2d/graphics.h"

namespace d2d {

class ext_graphics : public graphics {
public:
  // Transparent when the target keeps alpha (premultiplied or straight); clipped to the
  // target's pixels.
  explicit ext_graphics(ID2D1RenderTarget* target);
  // The target's pixel size; (0, 0) without a target.
  gool::size get_pixel_size() const;
};

}  // namespace d2d
