// The Direct2D surface that draws into a bitmap on a window's device: a render target
// compatible with the window's surface, whose result becomes the bitmap's device copy on that
// surface when it is released, without being read back into the bitmap's pixels.
#pragma once

#include "gool/bitmap.h"
#include "platform/windows/d2d/graphics.h"

namespace d2d {

class bitmap_graphics : public graphics {
public:
  // Null when the source has no target, the bitmap is null, or it is larger than the source's
  // device allows.
  static tool::handle<graphics> create(graphics* source, gool::bitmap* target, gool::argb clear_color);
  void before_final_release() override;
  bool is_bitmap_target() const override { return true; }

private:
  bitmap_graphics(graphics* source, gool::bitmap* target, bool transparent);

  tool::handle<graphics> source_;
  tool::handle<gool::bitmap> bitmap_;
};

}  // namespace d2d
