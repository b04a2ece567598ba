// Images on each back end's surface in pixels: scaled and tiled bitmaps, parts at an opacity,
// mask layers, and bitmaps read back as image data.
#include "platform/windows/bits_surface_fixture.h"

namespace mswin::testing {
namespace {

// 2 x 2: red, green / blue, white.
tool::handle<gool::bitmap> checker() {
  tool::handle<gool::bitmap> b(new gool::bitmap({2, 2}, true, true));
  tool::tslice<gool::argb> px = b->pixels_for_write();
  px[0] = red;
  px[1] = green;
  px[2] = blue;
  px[3] = white;
  return b;
}

class SurfaceImages : public OnEachBackEnd<BitsSurfaceFixture> {};

TEST_P(SurfaceImages, ScaledWithNearestNeighbours) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::bitmap> img = checker();
  auto b = draw(20, 20, 0, [&](gool::graphics& g) {
    g.set_image_interpolation(1);
    EXPECT_EQ(g.get_image_interpolation(), on_gdiplus() ? 0 : 1);  // GDI+ keeps no mode
    g.draw_image_in_rect_int(img.ptr(), {0, 0, 20, 20});
  });
  EXPECT_PIXEL(b.ptr(), 2, 2, red);
  EXPECT_PIXEL(b.ptr(), 17, 2, green);
  EXPECT_PIXEL(b.ptr(), 2, 17, blue);
  EXPECT_PIXEL(b.ptr(), 17, 17, white);
}

TEST_P(SurfaceImages, TiledFromAnOffset) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::bitmap> img = checker();
  auto b = draw(8, 8, 0, [&](gool::graphics& g) { g.tile_image(img.ptr(), {0, 0, 8, 8}, {1, 0}); });
  // The tiling starts one pixel to the right: column 0 shows the tile's second column.
  EXPECT_PIXEL(b.ptr(), 0, 0, green);
  EXPECT_PIXEL(b.ptr(), 1, 0, red);
  EXPECT_PIXEL(b.ptr(), 5, 0, red);
  EXPECT_PIXEL(b.ptr(), 5, 1, blue);
  EXPECT_PIXEL(b.ptr(), 6, 3, white);
}

TEST_P(SurfaceImages, PartsAndOpacity) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::bitmap> img = checker();
  auto b = draw(10, 10, white, [&](gool::graphics& g) {
    g.set_image_interpolation(1);
    g.draw_image_part(img.ptr(), {0, 0, 10, 5}, {1, 1, 2, 2});  // the white-free part: white
    g.draw_image_part(img.ptr(), {0, 5, 10, 10}, {0, 1, 1, 2}, 128);
  });
  EXPECT_PIXEL(b.ptr(), 5, 2, white);
  EXPECT_PIXEL(b.ptr(), 5, 7, 0xFF7F7FFF);
}

// A mask of the area's size, as scripts push them: its left half keeps the content, its right
// half removes it, by the mask's alpha or by its luminance.
TEST_P(SurfaceImages, MaskLayersKeepWhatTheMaskKeeps) {
  ASSERT_NE(app(), nullptr);
  struct mask_case {
    const char* name;
    bool luminance;
    gool::argb keep, cut;
  } cases[] = {
      {"alpha", false, 0xFF000000, 0x00000000},
      {"luminance", true, white, black},
  };
  for (const mask_case& c : cases) {
    SCOPED_TRACE(c.name);
    tool::handle<gool::bitmap> mask(new gool::bitmap({10, 10}, true, true));
    tool::tslice<gool::argb> px = mask->pixels_for_write();
    for (size_t i = 0; i < px.length; ++i) px[i] = i % 10 < 5 ? c.keep : c.cut;
    auto b = draw(10, 10, white, [&](gool::graphics& g) {
      g.push_mask_layer(mask.ptr(), {0, 0, 10, 10}, c.luminance, 255);
      g.fill_rect_color({0, 0, 10, 10}, red);
      g.pop_layer();
    });
    EXPECT_PIXEL(b.ptr(), 2, 5, red);
    EXPECT_PIXEL(b.ptr(), 8, 5, white);
  }
}

TEST_P(SurfaceImages, MaskLayersStretchTheMaskOverTheArea) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ lays the mask one pixel per pixel from the area's corner";
  tool::handle<gool::bitmap> mask(new gool::bitmap({2, 1}, true, true));
  mask->pixels_for_write()[0] = 0xFF000000;
  mask->pixels_for_write()[1] = 0x00000000;
  auto b = draw(10, 10, white, [&](gool::graphics& g) {
    g.set_image_interpolation(1);
    g.push_mask_layer(mask.ptr(), {0, 0, 10, 10}, false, 255);
    g.fill_rect_color({0, 0, 10, 10}, red);
    g.pop_layer();
  });
  EXPECT_PIXEL(b.ptr(), 2, 5, red);
  EXPECT_PIXEL(b.ptr(), 8, 5, white);
}

TEST_P(SurfaceImages, ImageDataIsStraightBytesOfTheClippedArea) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::bitmap> img(new gool::bitmap({3, 2}, true, true));
  tool::tslice<gool::argb> px = img->pixels_for_write();
  for (gool::argb& p : px) p = 0x80400000;  // half-transparent red, premultiplied
  px[0] = blue;
  gool::image::image_data data = img->to_image_data({-1, -1, 2, 5});
  ASSERT_EQ(data.width, 2);
  ASSERT_EQ(data.height, 2);
  ASSERT_EQ(data.rgba.length(), 16u);
  EXPECT_EQ(data.rgba[0], 0);
  EXPECT_EQ(data.rgba[2], 255);
  EXPECT_EQ(data.rgba[3], 255);
  EXPECT_NEAR(data.rgba[4], 128, 2);  // straight red again
  EXPECT_EQ(data.rgba[7], 0x80);
  EXPECT_EQ(img->to_image_data({5, 5, 9, 9}).rgba.length(), 0u);
}

INSTANTIATE_ON_EACH_BACK_END(SurfaceImages);

}  // namespace
}  // namespace mswin::testing
