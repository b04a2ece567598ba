// Outlines in pixels: bands outside the offset border box, dotted runs, overlapping corners of a
// translucent outline, opacity, rounded rings, the glow and the two tinted hatches.
#include "html/paint/box_paint_fixture.h"

namespace mswin::testing {
namespace {

constexpr int32_t outline_solid = 1, outline_dotted = 2, outline_glow = 9, outline_nwse = 10, outline_nesw = 11;

class Outlines : public OnEachBackEnd<BoxPaintFixture> {
protected:
  // A 100 x 50 border box at (20, 20) with the outline.
  void outlined(int32_t kind, float width, const char* color, float offset = 0) {
    make_box(100, 50);
    style().outline_style = kind;
    style().outline_width = box_px(width);
    style().outline_color = box_color(color);
    if (offset) style().outline_offset = box_px(offset);
  }
  tool::handle<gool::bitmap> outline_at_20() {
    return paint(140, 90, [&](gool::graphics* g) { element()->draw_own_outline(nullptr, g, {20, 20}); });
  }
};

TEST_P(Outlines, BandsOutsideTheOffsetBox) {
  ASSERT_NE(app(), nullptr);
  outlined(outline_solid, 2, "red", 3);
  // Outer edge (-5, -5) to (105, 55), inner (-3, -3) to (103, 53), around the box at 20.
  auto expected = reference(140, 90, {{{15, 15, 125, 75}, red}, {{17, 17, 123, 73}, white}});
  EXPECT_TRUE(same_pixels(outline_at_20().ptr(), expected.ptr()));
  // Nothing for a zero width, a transparent colour or no style.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    outlined(i == 2 ? html::style::unset : outline_solid, i == 0 ? 0.4f : 2, i == 1 ? "rgba(255,0,0,0)" : "red");
    EXPECT_TRUE(same_pixels(outline_at_20().ptr(), reference(140, 90, {}).ptr()));
  }
  // Without a colour the outline takes the text colour.
  outlined(outline_solid, 1, "red");
  style().outline_color = gool::color_unset;
  style().color = box_color("blue");
  EXPECT_PIXEL(outline_at_20().ptr(), 19, 40, blue);
}

TEST_P(Outlines, DotsTranslucencyAndOpacity) {
  ASSERT_NE(app(), nullptr);
  outlined(outline_dotted, 1, "red");
  auto dots = outline_at_20();
  int inked = 0;
  for (int x = 30; x < 50; ++x) inked += near(at(dots.ptr(), x, 19), red, 60) ? 1 : 0;
  EXPECT_EQ(inked, 10);
  // Half-transparent bands are laid once, at the corners too.
  outlined(outline_solid, 4, "rgba(0,0,0,0.5)");
  auto b = outline_at_20();
  EXPECT_PIXEL(b.ptr(), 17, 17, 0xFF808080);
  EXPECT_PIXEL(b.ptr(), 60, 17, 0xFF808080);
  EXPECT_PIXEL(b.ptr(), 17, 40, 0xFF808080);
  // Opacity 128 scales the colour's alpha to 127.
  outlined(outline_solid, 4, "red");
  style().opacity = 128;
  EXPECT_PIXEL(outline_at_20().ptr(), 60, 17, 0xFFFF8080);
}

TEST_P(Outlines, RoundedRing) {
  ASSERT_NE(app(), nullptr);
  outlined(outline_solid, 4, "red", 2);
  for (html::length& r : style().border_radius) r = box_px(10);
  // Outer radius 16 around (14, 14) to (126, 76).
  auto b = outline_at_20();
  EXPECT_PIXEL(b.ptr(), 15, 15, white);
  EXPECT_PIXEL(b.ptr(), 15, 45, red);
  EXPECT_PIXEL(b.ptr(), 70, 15, red);
  EXPECT_PIXEL(b.ptr(), 70, 45, white);
  EXPECT_PIXEL(b.ptr(), 19, 19, red);  // on the ring's arc
}

TEST_P(Outlines, GlowAndHatches) {
  ASSERT_NE(app(), nullptr);
  outlined(outline_glow, 6, "red");
  auto glow = outline_at_20();
  EXPECT_PIXEL(glow.ptr(), 60, 40, white);  // nothing over the box
  gool::argb halo = at(glow.ptr(), 60, 18);
  EXPECT_FALSE(near(halo, white, 20)) << std::hex << halo;
  EXPECT_GT((halo >> 16) & 0xFF, (halo >> 8) & 0xFF) << std::hex << halo;  // reddish
  EXPECT_PIXEL(glow.ptr(), 60, 3, white);  // the halo ends
  for (int32_t kind : {outline_nwse, outline_nesw}) {
    SCOPED_TRACE(kind);
    outlined(kind, 8, "blue");
    auto b = outline_at_20();
    int tinted = 0, clear = 0;
    for (int y = 12; y < 20; ++y)
      for (int x = 40; x < 48; ++x) near(at(b.ptr(), x, y), white, 8) ? ++clear : ++tinted;
    EXPECT_GT(tinted, 8);
    EXPECT_GT(clear, 8);
    EXPECT_PIXEL(b.ptr(), 60, 40, white);
    EXPECT_PIXEL(b.ptr(), 5, 5, white);
    gool::argb ink = 0;
    for (int x = 40; x < 48 && !ink; ++x)
      if (!near(at(b.ptr(), x, 14), white, 8)) ink = at(b.ptr(), x, 14);
    EXPECT_GT(ink & 0xFF, (ink >> 16) & 0xFF) << std::hex << ink;  // blue rather than red
  }
}

INSTANTIATE_ON_EACH_BACK_END(Outlines);

}  // namespace
}  // namespace mswin::testing
