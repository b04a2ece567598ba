// Drawing on bitmaps through the Direct2D application's bits surfaces, as its own graphics.
#pragma once

#include "platform/windows/bits_surface_fixture.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/graphics.h"

namespace mswin::testing {

class Direct2DSurfaceFixture : public BitsSurfaceFixture {
protected:
  d2d::application* app() { return static_cast<d2d::application*>(application::instance()); }

  // A w x h bitmap cleared to the colour, drawn on by `paint` as Direct2D graphics.
  static tool::handle<gool::bitmap> draw(int w, int h, gool::argb clear,
                                         const std::function<void(d2d::graphics&)>& paint) {
    return BitsSurfaceFixture::draw(w, h, clear, [&](gool::graphics& g) { paint(static_cast<d2d::graphics&>(g)); });
  }
  static void draw_on(gool::bitmap* b, gool::argb clear, const std::function<void(d2d::graphics&)>& paint) {
    BitsSurfaceFixture::draw_on(b, clear, [&](gool::graphics& g) { paint(static_cast<d2d::graphics&>(g)); });
  }
};

}  // namespace mswin::testing
