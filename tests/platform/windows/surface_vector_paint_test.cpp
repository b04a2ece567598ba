// Vector images painted in the colours of the element's style, read back in pixels: stroke and
// fill colours, widths, dashes, opacity and a gradient fill.
#include "gool/brush.h"
#include "gool/path_image.h"
#include "gool/stock_image.h"
#include "html/css/gradient.h"
#include "html/style/style.h"
#include "platform/windows/bits_surface_fixture.h"

namespace mswin::testing {
namespace {

// Packed style colours hold red in the low byte.
constexpr gool::color_ref vector_paint_red = 0x0000FF;
constexpr gool::color_ref vector_paint_green = 0x00FF00;
constexpr gool::color_ref vector_paint_blue = 0xFF0000;
constexpr gool::color_ref vector_paint_transparent = 0xFF000000;

class SurfaceVectorPaint : public OnEachBackEnd<BitsSurfaceFixture> {
protected:
  void SetUp() override {
    OnEachBackEnd<BitsSurfaceFixture>::SetUp();
    ASSERT_NE(app(), nullptr);
    style_ = new html::style;
    style_->color = vector_paint_red;
  }
  // The image drawn into the destination on white with the test's style.
  tool::handle<gool::bitmap> drawn(gool::image* img, gool::rectf destination, uint8_t opacity = 255) {
    return draw(60, 60, white, [&](gool::graphics& g) {
      g.current_style = style_.ptr();
      img->draw(&g, destination, {}, opacity);
      g.current_style = nullptr;
    });
  }
  // A 40 x 40 square from (10, 10), its outline along the edges.
  tool::handle<gool::bitmap> drawn_square(uint8_t opacity = 255) {
    tool::handle<gool::path_image> square(new gool::path_image("M0 0 H40 V40 H0 Z"));
    return drawn(square.ptr(), {10, 10, 50, 50}, opacity);
  }
  // How many pixels of row y, from x0 to x1, are not white.
  static int inked_run(gool::bitmap* b, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
      if (!near(at(b, x, y), white, 40)) ++n;
    return n;
  }
  tool::handle<html::style> style_;
};

TEST_P(SurfaceVectorPaint, StrokeAndFillComeFromTheStyle) {
  struct paint_case {
    const char* name;
    gool::color_ref stroke, fill;
    gool::argb edge, inside;
  } cases[] = {
      {"text colour outlines, no fill", gool::color_unset, gool::color_unset, red, white},
      {"stroke over the text colour", vector_paint_blue, gool::color_unset, blue, white},
      {"fill set", gool::color_unset, vector_paint_green, red, green},
      {"transparent fill sets none", vector_paint_blue, vector_paint_transparent, blue, white},
  };
  for (const paint_case& c : cases) {
    SCOPED_TRACE(c.name);
    style_->stroke = c.stroke;
    style_->fill = c.fill;
    auto b = drawn_square();
    EXPECT_PIXEL(b.ptr(), 30, 30, c.inside);
    EXPECT_PIXEL(b.ptr(), 5, 30, white);
    // The 1 px outline straddles the scaled edge; some pixel of the left edge is near its colour.
    bool edge_found = false;
    for (int x = 8; x <= 12; ++x) edge_found = edge_found || near(at(b.ptr(), x, 30), c.edge, 70);
    EXPECT_TRUE(edge_found);
  }
}

TEST_P(SurfaceVectorPaint, StrokeWidthWidensTheOutline) {
  auto thin = drawn_square();
  style_->stroke_width = html::length::from_int(6, html::length::px);
  auto thick = drawn_square();
  int a = inked_run(thin.ptr(), 30, 0, 25), b = inked_run(thick.ptr(), 30, 0, 25);
  EXPECT_LE(a, 2);
  EXPECT_GE(b, 5);
  // A negative width draws no outline; a huge one leaves the path no room inside the box.
  style_->stroke_width = html::length::from_int(-6, html::length::px);
  EXPECT_EQ(inked_run(drawn_square().ptr(), 30, 0, 25), 0);
  style_->stroke_width = html::length::from_int(INT32_MAX / 1000, html::length::px);
  EXPECT_EQ(inked_run(drawn_square().ptr(), 30, 0, 60), 0);
}

TEST_P(SurfaceVectorPaint, OpacityScalesBothColours) {
  style_->fill = vector_paint_green;
  style_->stroke_width = html::length::from_int(6, html::length::px);
  auto b = drawn_square(128);
  // Half-transparent green and red over white.
  EXPECT_PIXEL(b.ptr(), 30, 30, 0xFF7FFF7F);
  bool faded_edge = false;
  for (int x = 8; x <= 12; ++x) faded_edge = faded_edge || near(at(b.ptr(), x, 30), 0xFFFF7F7F, 4);
  EXPECT_TRUE(faded_edge);
}

TEST_P(SurfaceVectorPaint, GradientPaintServerFillsWhenNoFillIsSet) {
  tool::handle<html::linear_gradient> g(new html::linear_gradient);
  g->angle = 0;  // left to right
  g->add_stop(0, vector_paint_blue);
  g->add_stop(1, vector_paint_green);
  style_->fill_paint = g;
  style_->stroke = vector_paint_transparent;
  auto b = drawn_square();
  gool::argb left = at(b.ptr(), 13, 30), right = at(b.ptr(), 47, 30);
  EXPECT_GT(left & 0xFF, 0xC0u) << std::hex << left;
  EXPECT_LT((left >> 8) & 0xFF, 0x40u) << std::hex << left;
  EXPECT_GT((right >> 8) & 0xFF, 0xC0u) << std::hex << right;
  EXPECT_LT(right & 0xFF, 0x40u) << std::hex << right;
  // A set fill wins over the paint server.
  style_->fill = vector_paint_red;
  EXPECT_PIXEL(drawn_square().ptr(), 30, 30, red);
}

TEST_P(SurfaceVectorPaint, DashArraysRepeatAnOddList) {
  // 5 3 2 reads as 5 3 2 2: along a horizontal line, runs of ink 5 and 2 with gaps 3 and 2.
  style_->stroke_width = html::length::from_int(2, html::length::px);
  tool::value lengths[] = {tool::value::make_int(5), tool::value::make_int(3), tool::value::make_int(2)};
  style_->stroke_dasharray = tool::value::make_array_of(tool::slice<tool::value>(lengths, 3));
  auto b = draw(60, 20, white, [&](gool::graphics& g) {
    g.current_style = style_.ptr();
    float width = g.set_paint_from_style({50, 0}, false, 255, 0.5f);
    EXPECT_EQ(width, 1.0f);  // 2 px at a scale of one half
    tool::handle<gool::path> line = g.create_path();
    line->move_to({0, 10});
    line->line_to({48, 10});
    g.draw_path(line.ptr(), false, true);
    g.current_style = nullptr;
  });
  std::string row;
  for (int x = 0; x < 24; ++x) row += near(at(b.ptr(), x, 10), white, 100) ? '.' : '#';
  EXPECT_EQ(row, "#####...##..#####...##..");
  // Lists with a negative, endless or no length leave the line solid.
  for (double bad : {-1.0, 1e39, 0.0}) {
    tool::value one[] = {tool::value::make_float(bad)};
    style_->stroke_dasharray = tool::value::make_array_of(tool::slice<tool::value>(one, 1));
    auto solid = draw(60, 20, white, [&](gool::graphics& g) {
      g.current_style = style_.ptr();
      g.set_paint_from_style({50, 0}, false, 255, 0.5f);
      tool::handle<gool::path> line = g.create_path();
      line->move_to({0, 10});
      line->line_to({48, 10});
      g.draw_path(line.ptr(), false, true);
      g.current_style = nullptr;
    });
    EXPECT_EQ(inked_run(solid.ptr(), 10, 0, 40), 40) << bad;
  }
}

TEST_P(SurfaceVectorPaint, StockGlyphsTakeTheFillAndStroke) {
  // The filled disk takes a set fill; the outlined circle takes the stroke.
  style_->fill = vector_paint_green;
  style_->stroke = vector_paint_blue;
  auto disk = drawn(gool::stock_image::by_name("disk").ptr(), {0, 0, 40, 40});
  EXPECT_PIXEL(disk.ptr(), 20, 20, green);
  auto circle = drawn(gool::stock_image::by_name("circle").ptr(), {0, 0, 40, 40});
  bool blue_ring = false;
  for (int y = 0; y < 4; ++y) blue_ring = blue_ring || near(at(circle.ptr(), 20, y), blue, 80);
  EXPECT_TRUE(blue_ring);
}

INSTANTIATE_ON_EACH_BACK_END(SurfaceVectorPaint);

}  // namespace
}  // namespace mswin::testing
