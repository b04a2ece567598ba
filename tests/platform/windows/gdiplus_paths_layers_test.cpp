// GDI+ paths and layers in pixels and answers: figures that a move starts, arcs within their
// box, fill rules, curves, and layers cut by a path or a mask and composited at their opacity.
#include "gool/bitmap.h"
#include "platform/windows/gdi/path.h"
#include "platform/windows/gdiplus_surface_fixture.h"

namespace mswin::testing {
namespace {

// Most tests here hand a lambda to draw_gdiplus, which makes a bitmap, clears it to the given
// colour and runs the lambda on a graphics over it. The pixels are read only after that call
// returns, when its handle to the graphics is gone. AnswersAndFillRules instead builds gdi::path
// objects directly and asks them for bounds and containment, with no surface. The two fixture
// classes add nothing to their base and just group the tests by name.
class GdiplusPaths : public GdiplusSurfaceFixture {};
class GdiplusLayers : public GdiplusSurfaceFixture {};

// The flags ask for stroke without fill, so the pixels show just the outline, one unit wide.
void stroke_black(gool::graphics& g, gool::path* p) {
  g.set_stroke_color(black);
  g.set_stroke_width(1);
  g.draw_path(p, false, true);
}

TEST_F(GdiplusPaths, AMoveStartsAFigureOfItsOwn) {
  auto b = draw_gdiplus(40, 40, white, [](gool::graphics& g) {
    tool::handle<gool::path> p = g.create_path();
    p->move_to({2, 2});
    p->line_to({12, 2});
    p->move_to({22, 22});
    p->line_to({32, 32});
    stroke_black(g, p.ptr());
  });
  EXPECT_PIXEL(b.ptr(), 7, 2, black);
  EXPECT_PIXEL(b.ptr(), 27, 27, black);
  // A joining line from (12, 2) to (22, 22) would pass (17, 12).
  EXPECT_PIXEL(b.ptr(), 17, 12, white);
}

TEST_F(GdiplusPaths, AnswersAndFillRules) {
  gdi::path empty;
  EXPECT_FALSE(empty.fill_contains({0, 0}));

  gdi::path arc;
  // The move lies at x = 60, outside the box expected below, so the bounds must not count it. A
  // full turn of radius 10 about (50, 50) would reach 60, but the box has to end by 59.
  arc.move_to({60, 50});
  arc.arc_segment({50, 50}, {10, 10}, 0, 6.2831853f);
  gool::rectf r = arc.get_bounds();
  EXPECT_GE(r.left, 40 - 0.01f);
  EXPECT_GE(r.top, 40 - 0.01f);
  EXPECT_LE(r.right, 59 + 0.01f);
  EXPECT_LE(r.bottom, 59 + 0.01f);

  // Joining every second tip makes the edges cross. The tip around (50, 10) is wound once and is
  // inside by both rules; the middle is wound twice, so non-zero fills it and even-odd leaves a
  // hole.
  const gool::pointf star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  for (bool even_odd : {false, true}) {
    SCOPED_TRACE(even_odd ? "even-odd" : "non-zero");
    gdi::path p;
    p.add_polygon({star, 5}, even_odd);
    EXPECT_TRUE(p.fill_contains({50, 10}));
    EXPECT_EQ(p.fill_contains({50, 50}), !even_odd);
  }
}

TEST_F(GdiplusPaths, AQuadraticCurveIsItsCubic) {
  auto curve = [](bool quadratic) {
    return [quadratic](gool::graphics& g) {
      tool::handle<gool::path> p = g.create_path();
      p->move_to({0, 0});
      // The end point comes first, then the controls. From (0, 0) to (30, 30) with control (30,
      // 0), the cubic controls lie two thirds of the way from each end to it: (20, 0) and (30,
      // 10).
      if (quadratic) p->quadratic_to({30, 30}, {30, 0});
      else p->cubic_to({30, 30}, {20, 0}, {30, 10});
      stroke_black(g, p.ptr());
    };
  };
  auto q = draw_gdiplus(32, 32, white, curve(true));
  auto c = draw_gdiplus(32, 32, white, curve(false));
  int drawn = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      ASSERT_TRUE(near(at(q.ptr(), x, y), at(c.ptr(), x, y), 4)) << x << ", " << y;
      drawn += at(q.ptr(), x, y) != white;
    }
  // Two blank bitmaps would also match, so the curve must have left a fair number of pixels.
  EXPECT_GT(drawn, 30);
}

TEST_F(GdiplusLayers, PathLayersCutOutsideTheirPathAndFade) {
  for (uint8_t opacity : {255, 128}) {
    SCOPED_TRACE(int(opacity));
    // Clearing to 0 lets the final alpha be read as the layer's coverage times its opacity.
    auto b = draw_gdiplus(40, 40, 0, [&](gool::graphics& g) {
      tool::handle<gool::path> circle = g.create_path();
      circle->add_arc({20, 20}, {15, 15}, 0, 6.2831853f);
      circle->close_figure();
      g.push_path_layer(circle.ptr(), opacity);
      EXPECT_EQ(g.layer_depth(), 1);
      g.fill_rect_color({0, 0, 40, 40}, red);
      g.pop_layer();
      EXPECT_EQ(g.layer_depth(), 0);
      g.pop_layer();  // none open: nothing
    });
    // The circle's top is at y = 5, so the edge pixel is partly covered and its alpha must fall
    // between 0 and the centre's.
    uint32_t centre = at(b.ptr(), 20, 20) >> 24, edge = at(b.ptr(), 20, 5) >> 24;
    EXPECT_NEAR(int(centre), int(opacity), 2);
    EXPECT_EQ(at(b.ptr(), 6, 6), 0u);  // a corner outside the circle
    EXPECT_EQ(at(b.ptr(), 39, 39), 0u);
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, centre);
  }
}

TEST_F(GdiplusLayers, MasksKeepWhatTheirAlphaCovers) {
  struct Case {
    const char* name;
    gool::argb mask;
    bool luminance;
    gool::argb expected;
  };
  const Case cases[] = {
      {"a transparent mask leaves nothing", 0, false, white},
      {"an opaque mask keeps all", black, false, red},
      {"a black mask by luminance leaves nothing", black, true, white},
      {"a half-transparent mask keeps half", 0x80000000, false, 0xFFFF8080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mask is uniform and as large as the layer, so one pixel in the middle speaks for the
    // whole result.
    tool::handle<gool::bitmap> mask(new gool::bitmap({10, 10}, true, true));
    mask->fill(c.mask);
    auto b = draw_gdiplus(10, 10, white, [&](gool::graphics& g) {
      g.push_mask_layer(mask.ptr(), {0, 0, 10, 10}, c.luminance, 255);
      g.fill_rect_color({0, 0, 10, 10}, red);
      g.pop_layer();
    });
    // For the half mask, red at 128/255 over white leaves green and blue near 127, within 3 of the
    // expected 0x80.
    EXPECT_TRUE(near(at(b.ptr(), 5, 5), c.expected, 3)) << std::hex << at(b.ptr(), 5, 5);
  }
}

TEST_F(GdiplusLayers, FilterLayersDrawTheirContentUnfiltered) {
  auto b = draw_gdiplus(10, 10, white, [](gool::graphics& g) {
    g.push_filter_layer({0, 0, 10, 10}, nullptr);
    EXPECT_EQ(g.layer_depth(), 1);
    g.translate({2, 0});
    g.fill_rect_color({0, 0, 4, 4}, red);
    g.pop_layer();
    // The container ends with the transform it began with.
    g.fill_rect_color({0, 6, 1, 7}, blue);
  });
  EXPECT_PIXEL(b.ptr(), 2, 2, red);
  EXPECT_PIXEL(b.ptr(), 0, 2, white);
  // Had the translation outlived the layer, the blue would start at x = 2 and this pixel would
  // stay white.
  EXPECT_PIXEL(b.ptr(), 0, 6, blue);
}

}  // namespace
}  // namespace mswin::testing
