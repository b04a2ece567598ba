// A page of the script view drawn onto an offscreen bitmap through the Direct2D layer, and the
// pixels that the drawing left there: what element painters and script layers are checked by.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gool/bitmap.h"
#include "platform/windows/application.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/values/graphics_object.h"

class PaintedPage : public testing::Test {
protected:
  static constexpr int side = 64;

  void TearDown() override { mswin::application::release_instance(); }

  // A white bitmap with a surface over it.
  tool::handle<gool::graphics> open_bitmap() {
    bitmap = new gool::bitmap({side, side}, true, true);
    bitmap->fill(0xFFFFFFFF);
    gool::application* app = mswin::application::instance();
    return app ? app->create_bits_graphics(bitmap.ptr(), gool::application::keep_bitmap_content) : nullptr;
  }
  // The document laid out at the bitmap's size and drawn on it, as the view's paint does.
  void draw_page(script_test::scripted_page& page) {
    page.doc->layout_as_root(page.view.ptr(), {side, side});
    tool::handle<gool::graphics> gx = open_bitmap();
    ASSERT_TRUE(gx);
    page.doc->draw(page.view.ptr(), gx.ptr(), {0, 0}, true);
  }
  uint32_t at(int x, int y) const { return bitmap->pixels()[size_t(y) * side + size_t(x)]; }
  // The box of the pixels of that colour (alpha ignored); empty when there are none.
  gool::rect box_of(uint32_t rgb) const {
    gool::rect box{side, side, 0, 0};
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        if ((at(x, y) & 0xFFFFFF) == rgb)
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    return box.left == side ? gool::rect() : box;
  }
  static std::string text_of(const gool::rect& r) {
    if (r.is_empty()) return "";
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }

  tool::handle<gool::bitmap> bitmap;
};
