// Gradient brushes for a box: where the line or the circle falls, mirrored backgrounds, stops
// as written, the null gradient, and gradients filled into a Direct2D surface read back in pixels.
#include "html/paint/gradient_brush.h"

#include <cmath>
#include <numbers>

#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

html::length gradient_px(float v) { return html::length::from_number(v, html::length::px); }
// Takes percent as written, not a fraction: 50 means half of the box.
html::length gradient_percent(float v) { return html::length::from_number(v, html::length::percent); }

// Appends to the gradient in place, one stop at each end, so call it once for each gradient.
void gradient_two_stops(html::gradient& g, const char* from, const char* to) {
  g.add_stop(0, gool::parse_color(tool::chars(from)));
  g.add_stop(1, gool::parse_color(tool::chars(to)));
}

// The box is given as left, top, right, bottom, and the four numbers are the expected start and
// end of the line. Which fields of the gradient a row sets decides how the line is found.
struct gradient_line_row {
  const char* what;
  html::linear_gradient g;
  gool::rectf box;
  float x1, y1, x2, y2;
};

TEST(GradientBrush, LinearLines) {
  gradient_line_row rows[4];
  rows[0] = {"angle 0 through the centre", {}, {0, 0, 100, 50}, 0, 25, 100, 25};
  rows[0].g.angle = 0;
  // With a start and no angle or extent, the end is the start mirrored through (50.5, 50.5): 2 *
  // 50.5 - 0 = 101 on each axis.
  rows[1] = {"start reflected through the centre", {}, {0, 0, 100, 100}, 0, 0, 101, 101};
  rows[1].g.start_x = gradient_px(0), rows[1].g.start_y = gradient_px(0);
  // Here the start is the middle of the line and the extent its full length: 20 pixels centred on
  // 50.5 run from 40.5 to 60.5. A zero extent in y keeps the line level.
  rows[2] = {"percentage start with extents", {}, {0, 0, 100, 100}, 40.5f, 0.5f, 60.5f, 0.5f};
  rows[2].g.start_x = gradient_percent(50), rows[2].g.start_y = gradient_percent(0);
  rows[2].g.end_x = gradient_px(20), rows[2].g.end_y = gradient_px(0);
  rows[3] = {"angle from a start to the corner's projection", {}, {0, 0, 100, 100}, 0, 0, 100, 100};
  rows[3].g.start_x = gradient_px(0), rows[3].g.start_y = gradient_px(0);
  // At 45 degrees from the top left, the line passes through the corner (100, 100), so the
  // corner's projection onto it is the corner itself.
  rows[3].g.angle = std::numbers::pi_v<float> / 4;
  for (gradient_line_row& r : rows) {
    SCOPED_TRACE(r.what);
    tool::handle<gool::linear_brush> b = html::make_linear_brush(nullptr, r.box, nullptr, r.g);
    EXPECT_NEAR(b->start().x, r.x1, 0.01);
    EXPECT_NEAR(b->start().y, r.y1, 0.01);
    EXPECT_NEAR(b->end().x, r.x2, 0.01);
    EXPECT_NEAR(b->end().y, r.y2, 0.01);
  }
}

TEST(GradientBrush, RadialCentresAndRadii) {
  // The centre falls at 49.5, so the nearest sides are 49.5 away and the farthest corner is 50.5
  // away on each axis, or 50.5 * sqrt(2) = 71.42. An unknown size keyword gives radius 0 and still
  // returns a brush.
  struct row {
    int32_t shape, extent;
    float r;
  } rows[] = {
      {html::radial_gradient::shape_circle, html::radial_gradient::farthest_corner, 71.42f},
      {html::radial_gradient::shape_ellipse, html::radial_gradient::farthest_corner, 71.42f},
      {html::radial_gradient::shape_circle, html::radial_gradient::closest_side, 49.5f},
      {html::radial_gradient::shape_ellipse, 9, 0},  // an unknown size keyword
  };
  for (const row& r : rows) {
    // Folds both keywords into one number, shape in the tens and extent in the units, to tell the
    // rows apart in a failure message.
    SCOPED_TRACE(r.shape * 10 + r.extent);
    html::radial_gradient g;
    g.shape = r.shape, g.extent = r.extent;
    g.center_x = gradient_percent(50), g.center_y = gradient_percent(50);
    tool::handle<gool::radial_brush> b = html::make_radial_brush(nullptr, {0, 0, 100, 100}, nullptr, g);
    // Entries 0 and 1 of the brush's numbers are the centre, 4 and 5 the two radii.
    EXPECT_NEAR(b->numbers()[0], 49.5, 0.01);
    EXPECT_NEAR(b->numbers()[1], 49.5, 0.01);
    EXPECT_NEAR(b->numbers()[4], r.r, 0.01);
    EXPECT_NEAR(b->numbers()[5], r.r, 0.01);
  }
}

TEST(GradientBrush, MirroredBackgroundsFlipHorizontally) {
  html::element_handle e(new html::element(html::tag::id_div));
  // Mirroring is read from the element's used style, so the style must exist before its mapping is
  // set and before a brush is made.
  e->used_style = new html::style();
  e->used_style->mapping = 3u << 12;  // background-image: left-to-right
  html::linear_gradient across;
  across.angle = 0;
  tool::handle<gool::linear_brush> l = html::make_linear_brush(nullptr, {0, 0, 100, 50}, e.ptr(), across);
  EXPECT_NEAR(l->start().x, 100, 0.01);
  EXPECT_NEAR(l->end().x, 0, 0.01);
  EXPECT_NEAR(l->start().y, 25, 0.01);
  html::radial_gradient circle;
  circle.shape = html::radial_gradient::shape_circle;
  circle.center_x = gradient_px(20), circle.center_y = gradient_px(30);
  // The box starts at x = 10, so the unmirrored centre is 10 + 20 - 0.5 = 29.5. Reflecting it
  // about the box's middle, 60, gives 120 - 29.5 = 90.5; y is unchanged.
  tool::handle<gool::radial_brush> r = html::make_radial_brush(nullptr, {10, 0, 110, 100}, e.ptr(), circle);
  EXPECT_NEAR(r->numbers()[0], 90.5, 0.01);  // 29.5 from the left edge becomes 29.5 from the right
  EXPECT_NEAR(r->numbers()[1], 29.5, 0.01);
}

TEST(GradientBrush, StopsAsWrittenAndTheNullGradient) {
  html::linear_gradient g;
  g.angle = 0;
  // The stops are given in falling order on purpose of the check below: they must come back
  // unsorted, with no stops added at 0 or 1.
  g.add_stop(0.8f, gool::parse_color(tool::chars("red")));
  g.add_stop(0.2f, gool::parse_color(tool::chars("blue")));
  tool::handle<gool::brush> b = html::make_gradient_brush(nullptr, {0, 0, 10, 10}, nullptr, g);
  ASSERT_TRUE(b);
  // The cast relies on a linear gradient producing a gradient brush, and on the null check before
  // it.
  const auto& stops = static_cast<gool::gradient_brush*>(b.ptr())->stops();
  ASSERT_EQ(stops.length(), 2u);
  EXPECT_EQ(stops[0].color, red);
  EXPECT_EQ(stops[0].position, 0.8f);
  EXPECT_EQ(stops[1].color, blue);
  EXPECT_FALSE(html::make_gradient_brush(nullptr, {0, 0, 10, 10}, nullptr, *html::null_gradient::instance()));
}

TEST(GradientBrush, HugeAndNegativeBoxesGiveFiniteLines) {
  html::linear_gradient g;
  // The angle is in radians, negative and more than a full turn. The boxes are one near the
  // largest float, where sums can overflow to infinity and then cancel to NaN, one with its edges
  // reversed, and one of zero size.
  g.angle = -7.5f;
  for (gool::rectf box : {gool::rectf{0, 0, 3e38f, 3e38f}, gool::rectf{50, 50, -50, -50}, gool::rectf{0, 0, 0, 0}}) {
    tool::handle<gool::linear_brush> b = html::make_linear_brush(nullptr, box, nullptr, g);
    EXPECT_FALSE(std::isnan(b->start().x) || std::isnan(b->end().y));
  }
}

class GradientBrushPixels : public OnEachBackEnd<BitsSurfaceFixture> {};

TEST_P(GradientBrushPixels, LinearAndRadialFills) {
  ASSERT_NE(app(), nullptr);
  html::linear_gradient across;
  across.angle = 0;
  gradient_two_stops(across, "red", "blue");
  html::radial_gradient circle;
  circle.shape = html::radial_gradient::shape_circle;
  circle.extent = html::radial_gradient::closest_side;
  circle.center_x = gradient_percent(50), circle.center_y = gradient_percent(50);
  gradient_two_stops(circle, "red", "blue");
  auto b = draw(220, 100, white, [&](gool::graphics& g) {
    // Brush and fill use the same box, because the gradient is placed in surface coordinates, not
    // relative to the filled rectangle. The temporary handle lives until the fill call has ended.
    g.fill_rect_brush({0, 0, 100, 50}, html::make_gradient_brush(nullptr, {0, 0, 100, 50}, nullptr, across).ptr());
    g.fill_rect_brush({120, 0, 220, 100}, html::make_gradient_brush(nullptr, {120, 0, 220, 100}, nullptr, circle).ptr());
  });
  EXPECT_TRUE(near(at(b.ptr(), 1, 25), red, 8)) << std::hex << at(b.ptr(), 1, 25);
  EXPECT_TRUE(near(at(b.ptr(), 98, 25), blue, 8)) << std::hex << at(b.ptr(), 98, 25);
  // The middle of the line is half red and half blue, 0x80 in each. The tolerance of 8 also covers
  // the points near the ends: x = 1 is about 1.5% along, roughly 4 levels from pure red.
  EXPECT_TRUE(near(at(b.ptr(), 50, 10), 0xFF800080, 8)) << std::hex << at(b.ptr(), 50, 10);
  EXPECT_PIXEL(b.ptr(), 50, 75, white);  // outside the box
  // The circle's centre is (169.5, 49.5), the middle of this pixel. Its radius is 49.5, while the
  // corner sampled next is about 70 away, where the last stop's colour continues.
  EXPECT_TRUE(near(at(b.ptr(), 169, 49), red, 8)) << std::hex << at(b.ptr(), 169, 49);
  EXPECT_TRUE(near(at(b.ptr(), 219, 99), blue, 8)) << std::hex << at(b.ptr(), 219, 99);  // past the radius
}

// A TEST_P body is just a pattern; without this line it would not run on any back end.
INSTANTIATE_ON_EACH_BACK_END(GradientBrushPixels);

}  // namespace
}  // namespace mswin::testing
