// Test support for the graphics table: images made through it, painted through image_paint
// with a C++ painter, and read back pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "api/handle_registry.h"
#include "api_fixture.h"
#include "gool/bitmap.h"

namespace api_test {

class GraphicsTableFixture : public ApiFixture {
protected:
  void TearDown() override {
    for (trovex_handle h : made) g->image_release(h);
    ApiFixture::TearDown();
  }
  // A new image of the size, released when the test ends; 0 when none was made.
  trovex_handle image(uint32_t width, uint32_t height, bool alpha = true) {
    trovex_handle h = 0;
    if (g->image_create(&h, width, height, alpha) != 0) return 0;
    keep(h);
    return h;
  }
  // The handle is released when the test ends.
  trovex_handle keep(trovex_handle h) {
    made.push_back(h);
    return h;
  }
  // Paints on the image: work gets the surface's handle. The answer of image_paint.
  int32_t paint(trovex_handle img, const std::function<void(trovex_handle)>& work) {
    struct thunk {
      static void call(void* tag, trovex_handle gx, uint32_t, uint32_t) {
        (*static_cast<const std::function<void(trovex_handle)>*>(tag))(gx);
      }
    };
    return g->image_paint(img, thunk::call, const_cast<std::function<void(trovex_handle)>*>(&work));
  }
  // A new opaque white image of the size painted by work, with a zero line width and the
  // fill colour set first.
  trovex_handle painted(uint32_t width, uint32_t height, uint32_t fill, const std::function<void(trovex_handle)>& work) {
    trovex_handle img = image(width, height, false);
    g->image_clear(img, 0xFFFFFFFF);
    paint(img, [&](trovex_handle gx) {
      g->set_line_width(gx, 0);
      g->set_fill_color(gx, fill);
      work(gx);
    });
    return img;
  }
  // The pixel as the engine keeps it: premultiplied 0xAARRGGBB.
  static uint32_t pixel(trovex_handle img, int x, int y) {
    auto* b = dynamic_cast<gool::bitmap*>(trovex::handle_registry::instance().lookup(img));
    if (!b || x < 0 || y < 0 || x >= b->width() || y >= b->height()) return 0xDEADBEEF;
    tool::slice<gool::argb> px = b->pixels();
    return px.length ? px[size_t(y) * size_t(b->width()) + size_t(x)] : 0xDEADBEEF;
  }

  struct expected_pixel {
    int x, y;
    uint32_t color;
  };
  static void expect_pixels(trovex_handle img, std::initializer_list<expected_pixel> expected) {
    for (const expected_pixel& e : expected) EXPECT_EQ(pixel(img, e.x, e.y), e.color) << "at " << e.x << ", " << e.y;
  }
  // A colour drawn at half opacity over white: the channel at `full` stays 255, the one at
  // `half` comes near 128.
  static void expect_half_over_white(trovex_handle img, int x, int y, int full, int half) {
    uint32_t p = pixel(img, x, y);
    EXPECT_EQ(p >> full & 0xFF, 255u) << "at " << x << ", " << y;
    EXPECT_NEAR(int(p >> half & 0xFF), 128, 4) << "at " << x << ", " << y;
  }

  const trovex_graphics_api* g = api->graphics_function_table();
  std::vector<trovex_handle> made;
};

// Colours of the table (0xAABBGGRR) and as the pixels read back (0xAARRGGBB).
constexpr uint32_t table_red = 0xFF0000FF, table_blue = 0xFFFF0000, table_green = 0xFF00FF00;
constexpr uint32_t red = 0xFFFF0000, blue = 0xFF0000FF, green = 0xFF00FF00, white = 0xFFFFFFFF;

}  // namespace api_test
