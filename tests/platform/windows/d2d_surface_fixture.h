// Drawing on bitmaps through the Direct2D application's bits surfaces and reading the pixels
// back (premultiplied 0xAARRGGBB words).
#pragma once

#include <cstdlib>
#include <functional>

#include "gool/bitmap.h"
#include "platform/windows/application_fixture.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/graphics.h"

namespace mswin::testing {

constexpr gool::argb white = 0xFFFFFFFF;
constexpr gool::argb red = 0xFFFF0000;
constexpr gool::argb green = 0xFF00FF00;
constexpr gool::argb blue = 0xFF0000FF;
constexpr gool::argb black = 0xFF000000;

class Direct2DSurfaceFixture : public ApplicationFixture {
protected:
  d2d::application* app() { return static_cast<d2d::application*>(application::instance()); }

  // A w x h bitmap cleared to the colour, drawn on by `draw`, its pixels written back.
  tool::handle<gool::bitmap> draw(int w, int h, gool::argb clear, const std::function<void(d2d::graphics&)>& paint) {
    tool::handle<gool::bitmap> b(new gool::bitmap({w, h}, true, true));
    draw_on(b.ptr(), clear, paint);
    return b;
  }
  void draw_on(gool::bitmap* b, gool::argb clear, const std::function<void(d2d::graphics&)>& paint) {
    tool::handle<gool::graphics> g = app()->create_bits_graphics(b, clear);
    ASSERT_TRUE(g);
    paint(static_cast<d2d::graphics&>(*g.ptr()));
  }
  static gool::argb at(gool::bitmap* b, int x, int y) { return b->pixels()[size_t(y) * size_t(b->width()) + size_t(x)]; }
  // Each channel within the tolerance.
  static bool near(gool::argb a, gool::argb b, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
  }
};

#define EXPECT_PIXEL(bitmap, x, y, expected)                                                        \
  EXPECT_TRUE(near(at(bitmap, x, y), expected)) << std::hex << "pixel (" << std::dec << (x) << ", " \
                                                << (y) << ") is 0x" << std::hex << at(bitmap, x, y)   \
                                                << ", expected 0x" << (expected)

}  // namespace mswin::testing
