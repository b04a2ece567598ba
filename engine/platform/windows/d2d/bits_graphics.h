// The Direct2D surface that draws into a bitmap's pixels: a software DC render target bound
// to a DIB section of the bitmap's size; the section's pixels go back into the bitmap when
// the surface is finally released, and the thread keeps the section for its next surface.
#pragma once

#include "gool/bitmap.h"
#include "gool/dib32.h"
#include "platform/windows/d2d/graphics.h"

namespace d2d {

class bitmap_bits_graphics : public graphics {
public:
  // Null when no target can be made for the bitmap.
  static tool::handle<graphics> create(ID2D1Factory* factory, gool::bitmap* target, gool::argb clear_color);
  ~bitmap_bits_graphics() override;
  void before_final_release() override;
  bool is_bitmap_target() const override { return true; }

private:
  bitmap_bits_graphics(gool::bitmap* target, int width, int height);

  tool::handle<gool::bitmap> bitmap_;
  // Set before dib_ is made: whether dib_ is a section an earlier surface drew into.
  bool reused_ = false;
  tool::handle<gool::dib32> dib_;
};

}  // namespace d2d
