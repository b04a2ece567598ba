// The figures and image compositions the graphics interface builds from the back end's
// primitives, checked in pixels on each back end's surface: nine-part images, part tiling with
// its origin and its single-colour fill, lines with arrow and circle caps, arcs, stars and
// rounded rectangles whose radii are scaled to fit.
#include "gool/image.h"
#include "platform/windows/bits_surface_fixture.h"

namespace mswin::testing {
namespace {

class SurfaceFigures : public OnEachBackEnd<BitsSurfaceFixture> {};

// A 6 x 6 image: 2-pixel margins, red corners, green edges, blue centre.
tool::handle<gool::bitmap> framed() {
  tool::handle<gool::bitmap> b(new gool::bitmap({6, 6}, true, true));
  tool::tslice<gool::argb> px = b->pixels_for_write();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      bool edge_x = x < 2 || x >= 4, edge_y = y < 2 || y >= 4;
      px[size_t(y * 6 + x)] = edge_x && edge_y ? red : edge_x || edge_y ? green : blue;
    }
  return b;
}

TEST_P(SurfaceFigures, NinePartKeepsCornersAndStretchesTheMiddle) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::bitmap> img = framed();
  gool::nine_part parts{2, 2, 2, 2, gool::nine_part::stretch, gool::nine_part::stretch, gool::nine_part::stretch};
  auto b = draw(20, 12, white, [&](gool::graphics& g) {
    g.set_image_interpolation(1);
    g.draw_image_nine_part(img.ptr(), {0, 0, 20, 12}, parts, {});
  });
  EXPECT_PIXEL(b.ptr(), 0, 0, red);
  EXPECT_PIXEL(b.ptr(), 19, 11, red);
  EXPECT_PIXEL(b.ptr(), 10, 0, green);
  EXPECT_PIXEL(b.ptr(), 0, 6, green);
  EXPECT_PIXEL(b.ptr(), 10, 6, blue);
  EXPECT_PIXEL(b.ptr(), 2, 2, blue);
}

TEST_P(SurfaceFigures, PartTilingFromItsOriginAndUniformFill) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::bitmap> img = framed();
  auto b = draw(12, 12, white, [&](gool::graphics& g) {
    g.set_image_interpolation(1);
    // The image's top band: red, red, green, green.
    g.tile_image_part(img.ptr(), {0, 0, 12, 6}, {0, 0, 4, 2}, {1, 0}, {4, 2});
    // A single-colour part with small tiles becomes one fill of its colour.
    g.tile_image_part(img.ptr(), {0, 6, 12, 12}, {2, 2, 4, 4}, {0, 0}, {2, 2});
  });
  // The first tile starts one pixel left of the destination (offset 1 -> 1 - 4 = -3).
  EXPECT_PIXEL(b.ptr(), 0, 0, green);  // tile column 3
  EXPECT_PIXEL(b.ptr(), 1, 0, red);    // the next tile's column 0
  EXPECT_PIXEL(b.ptr(), 3, 0, green);  // column 2
  EXPECT_PIXEL(b.ptr(), 6, 6, blue);
  EXPECT_PIXEL(b.ptr(), 11, 11, blue);
}

TEST_P(SurfaceFigures, LinesWithArrowAndCircleCaps) {
  ASSERT_NE(app(), nullptr);
  auto b = draw(60, 20, white, [](gool::graphics& g) {
    g.set_fill_color(red);
    g.set_stroke_color(red);
    g.set_stroke_width(2);
    g.draw_line_with_caps({5, 10}, {55, 10}, {gool::line_end_cap::circle, 4, 4}, {gool::line_end_cap::arrow, 6, 10});
  });
  EXPECT_PIXEL(b.ptr(), 30, 10, red);  // the line
  EXPECT_PIXEL(b.ptr(), 30, 14, white);
  EXPECT_PIXEL(b.ptr(), 4, 12, red);   // inside the circle, off the line
  EXPECT_PIXEL(b.ptr(), 47, 12, red);  // the arrow's wide base
  EXPECT_PIXEL(b.ptr(), 54, 14, white);
}

TEST_P(SurfaceFigures, ArcsStarsAndFittedRoundedRectangles) {
  ASSERT_NE(app(), nullptr);
  auto b = draw(100, 40, white, [](gool::graphics& g) {
    g.set_fill_color(blue);
    // A half disc below the centre line (angles grow clockwise on screen).
    g.arc({20, 20}, {15, 15}, 0, 3.1415927f, false, true);
    g.star({60, 20}, {5, 5}, {18, 18}, -3.1415927f / 2, 5, true, false);
    // Radii of 30 on a 20 x 20 square shrink to 10: a disc.
    const gool::sizef radii[4] = {{30, 30}, {30, 30}, {30, 30}, {30, 30}};
    g.rounded_rectangle({78, 10}, {20, 20}, radii, true, false);
  });
  EXPECT_PIXEL(b.ptr(), 20, 30, blue);
  EXPECT_PIXEL(b.ptr(), 20, 10, white);
  EXPECT_PIXEL(b.ptr(), 60, 20, blue);  // the star's centre
  EXPECT_PIXEL(b.ptr(), 60, 8, blue);   // its upper ray
  EXPECT_PIXEL(b.ptr(), 45, 4, white);  // between rays
  EXPECT_PIXEL(b.ptr(), 88, 20, blue);
  EXPECT_PIXEL(b.ptr(), 79, 11, white);  // the fitted corner is round
}

INSTANTIATE_ON_EACH_BACK_END(SurfaceFigures);

}  // namespace
}  // namespace mswin::testing
