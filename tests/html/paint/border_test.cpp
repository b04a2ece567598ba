// Borders in pixels: straight sides with the corners on the top and bottom sides, dotted and
// dashed runs, the text colour as the default, zero widths, rounded rings in one colour or four,
// the shape path of rounded backgrounds, and box shadows painted with the border.
#include <utility>
#include <vector>

#include "gool/path.h"
#include "html/css/shadow_def.h"
#include "html/paint/box_paint_fixture.h"

namespace mswin::testing {
namespace {

constexpr int32_t border_solid = 1, border_dotted = 2, border_dashed = 3;

class Borders : public OnEachBackEnd<BoxPaintFixture> {
protected:
  // Content 40 x 20 at (20, 20) inside borders of these widths.
  void bordered(sides widths, int32_t kind = border_solid) {
    make_box(40, 20, {}, widths);
    for (int i = 0; i < 4; ++i) {
      style().border_style[i] = kind;
      style().border_width[i] = box_px(float(widths[i]));
    }
  }
  tool::handle<gool::bitmap> border_at_20() {
    return paint(80, 60, [&](gool::graphics* g) { element()->draw_border(nullptr, g, {20, 20}); });
  }
};

TEST_P(Borders, StraightSidesInFourColours) {
  ASSERT_NE(app(), nullptr);
  bordered({2, 10, 4, 6});
  const char* colors[4] = {"red", "lime", "blue", "black"};
  for (int i = 0; i < 4; ++i) style().border_color[i] = box_color(colors[i]);
  // Border box (18, 10) to (64, 46): top and bottom span it, left and right run between them.
  auto expected = reference(80, 60, {{{18, 20, 20, 40}, red},
                                     {{60, 20, 64, 40}, blue},
                                     {{18, 10, 64, 20}, green},
                                     {{18, 40, 64, 46}, 0xFF000000}});
  EXPECT_TRUE(same_pixels(border_at_20().ptr(), expected.ptr()));
  // No top style: the left side runs up to the top of the box.
  style().border_style[1] = html::style::unset;
  auto b = border_at_20();
  EXPECT_PIXEL(b.ptr(), 19, 12, red);
  EXPECT_PIXEL(b.ptr(), 40, 12, white);
}

TEST_P(Borders, DefaultsAndZeroWidths) {
  ASSERT_NE(app(), nullptr);
  bordered({3, 3, 3, 3});
  style().color = box_color("blue");  // no border colour: the text colour
  auto expected = reference(80, 60, {{{17, 17, 63, 43}, blue}, {{20, 20, 60, 40}, white}});
  EXPECT_TRUE(same_pixels(border_at_20().ptr(), expected.ptr()));
  // Styles that draw as solid.
  for (int32_t kind : {4, 5, 6, 7, 8, 9, 10, 11}) {
    SCOPED_TRACE(kind);
    for (int32_t& s : style().border_style) s = kind;
    EXPECT_TRUE(same_pixels(border_at_20().ptr(), expected.ptr()));
  }
  // An explicit zero width draws no border, but the shadow is still painted.
  for (html::length& w : style().border_width) w = box_px(0);
  tool::handle<html::shadow_def> shadow(new html::shadow_def());
  shadow->offset_x = box_px(4);
  shadow->offset_y = box_px(4);
  shadow->color = box_color("red");
  style().box_shadow = shadow;
  auto b = border_at_20();
  EXPECT_PIXEL(b.ptr(), 18, 18, white);
  EXPECT_PIXEL(b.ptr(), 65, 45, red);
  EXPECT_PIXEL(b.ptr(), 40, 30, white);  // knocked out under the box
}

TEST_P(Borders, DottedAndDashedRuns) {
  ASSERT_NE(app(), nullptr);
  // Along the 2 px top side from x = 18: dots of 2 every 4; dashes of 6 every 10.
  struct row {
    int32_t kind;
    int dash, period;
  } rows[] = {{border_dotted, 2, 4}, {border_dashed, 6, 10}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.kind);
    bordered({2, 2, 2, 2}, r.kind);
    style().border_color[1] = box_color("red");
    auto b = border_at_20();
    if (on_gdiplus()) {
      // GDI+ spreads the dashes along the side (x 18 to 62) so that both of its ends are covered.
      std::vector<std::pair<int, int>> runs;  // start, length
      for (int x = 18; x < 62; ++x)
        if (near(at(b.ptr(), x, 18), red, 60)) {
          if (runs.empty() || runs.back().first + runs.back().second < x) runs.push_back({x, 0});
          ++runs.back().second;
        }
      ASSERT_GE(runs.size(), 3u);
      EXPECT_EQ(runs.front().first, 18);
      EXPECT_EQ(runs.back().first + runs.back().second, 62);
      for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].second, r.dash) << "dash " << i;
        if (i) EXPECT_GE(runs[i].first - runs[i - 1].first, r.period) << "dash " << i;
      }
      continue;
    }
    int inked = 0;
    for (int x = 18; x < 18 + 4 * r.period; ++x) inked += near(at(b.ptr(), x, 18), red, 60) ? 1 : 0;
    EXPECT_EQ(inked, 4 * r.dash);
    EXPECT_PIXEL(b.ptr(), 18 + r.dash / 2, 18, red);
    EXPECT_PIXEL(b.ptr(), 18 + (r.dash + r.period) / 2, 18, white);
  }
}

TEST_P(Borders, RoundedRings) {
  ASSERT_NE(app(), nullptr);
  make_box(60, 60, {}, {5, 5, 5, 5});
  for (int i = 0; i < 4; ++i) {
    style().border_style[i] = border_dotted;  // rounded rings are solid
    style().border_width[i] = box_px(5);
    style().border_color[i] = box_color("red");
  }
  for (html::length& r : style().border_radius) r = box_px(20);
  auto paint_ring = [&] { return paint(90, 90, [&](gool::graphics* g) { element()->draw_border(nullptr, g, {15, 15}); }); };
  // Border box (10, 10) to (80, 80).
  auto b = paint_ring();
  for (gool::point p : {gool::point{12, 45}, {45, 12}, {77, 45}, {45, 77}}) EXPECT_PIXEL(b.ptr(), p.x, p.y, red);
  EXPECT_PIXEL(b.ptr(), 45, 45, white);
  EXPECT_PIXEL(b.ptr(), 11, 11, white);  // cut corner
  EXPECT_PIXEL(b.ptr(), 18, 18, red);    // on the arc
  EXPECT_PIXEL(b.ptr(), 23, 23, white);  // inside the inner arc
  // Four colours: each side's colour on its part of the ring.
  const char* colors[4] = {"red", "lime", "blue", "black"};
  for (int i = 0; i < 4; ++i) style().border_color[i] = box_color(colors[i]);
  b = paint_ring();
  EXPECT_PIXEL(b.ptr(), 12, 45, red);
  EXPECT_PIXEL(b.ptr(), 45, 12, green);
  EXPECT_PIXEL(b.ptr(), 77, 45, blue);
  EXPECT_PIXEL(b.ptr(), 45, 77, 0xFF000000);
  EXPECT_PIXEL(b.ptr(), 45, 45, white);
  // A transparent side leaves its part of the ring empty.
  style().border_color[2] = box_color("rgba(0,0,255,0)");
  EXPECT_PIXEL(paint_ring().ptr(), 77, 45, white);
}

TEST_P(Borders, RoundedBoxPath) {
  ASSERT_NE(app(), nullptr);
  make_box(10, 10);
  gool::rect out;
  auto b = paint(10, 10, [&](gool::graphics* g) {
    // Square corners: no path, the box itself.
    EXPECT_FALSE(style().rounded_box_path(nullptr, g, {1, 2, 9, 8}, out, element()));
    EXPECT_EQ(out, (gool::rect{1, 2, 9, 8}));
    // A corner rounded on one axis only stays square.
    style().border_radius[0] = box_px(4);
    EXPECT_FALSE(style().rounded_box_path(nullptr, g, {1, 2, 9, 8}, out, element()));
    style().border_radius[1] = box_px(4);
    tool::handle<gool::path> p = style().rounded_box_path(nullptr, g, {1, 2, 9, 8}, out, element());
    ASSERT_TRUE(p);
    gool::rectf bounds = p->get_bounds();
    EXPECT_NEAR(bounds.left, 1, 0.01);
    EXPECT_NEAR(bounds.bottom, 8, 0.01);
  });
}

TEST_P(Borders, WidthsAndRadiiOfAnySize) {
  ASSERT_NE(app(), nullptr);
  for (float w : {-50.0f, 1e9f, 3e38f}) {
    SCOPED_TRACE(w);
    bordered({0, 0, 0, 0});
    element()->layout->borders[0] = 30000;
    element()->layout->inner_borders[0] = 30000;
    for (html::length& r : style().border_radius) r = box_px(w);
    for (html::length& x : style().border_width) x = box_px(w);
    border_at_20();
  }
}

INSTANTIATE_ON_EACH_BACK_END(Borders);

}  // namespace
}  // namespace mswin::testing
