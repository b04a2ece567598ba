// Drawing on bitmaps through the GDI+ surface, which needs no GDI+ application, beside the
// Direct2D surface of the process's application, and the gradient values both draw.
#pragma once

#include "gool/brush.h"
#include "platform/windows/d2d_surface_fixture.h"
#include "platform/windows/gdi/graphics.h"

namespace mswin::testing {

inline tool::handle<gool::linear_brush> linear_gradient(gool::pointf from, gool::pointf to,
                                                       std::initializer_list<gool::color_stop> stops) {
  tool::handle<gool::linear_brush> b(new gool::linear_brush(from, to));
  for (const gool::color_stop& s : stops) b->stops().push(s);
  return b;
}

class GdiplusSurfaceFixture : public Direct2DSurfaceFixture {
protected:
  using paint_function = std::function<void(gool::graphics&)>;

  tool::handle<gool::bitmap> draw_gdiplus(int w, int h, gool::argb clear, const paint_function& paint) {
    tool::handle<gool::bitmap> b(new gool::bitmap({w, h}, true, true));
    draw_gdiplus_on(b.ptr(), clear, paint);
    return b;
  }
  static void draw_gdiplus_on(gool::bitmap* b, gool::argb clear, const paint_function& paint) {
    tool::handle<gool::graphics> g = gdi::bitmap_bits_graphics::create(b, clear, 0);
    ASSERT_TRUE(g);
    paint(*g.ptr());
  }
};

}  // namespace mswin::testing
