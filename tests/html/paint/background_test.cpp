// Backgrounds and foregrounds of a box in pixels: the area each clip names, colours that paint
// nothing, rounded corners with and without an image, the gradient over the image, and the
// foreground layer over the content.
#include "gool/path.h"
#include "html/css/gradient.h"
#include "html/paint/box_paint_fixture.h"

namespace mswin::testing {
namespace {

// Paints the background or foreground layer of a styled box onto a white surface and checks the
// resulting pixels. A test first builds a box, which gives it a new element and style, then fills
// that style, and only then paints. Simple shapes are compared whole with a reference made of
// plain fills, so paint that spills outside the expected area fails too; rounded or blended
// results are probed at single pixels.
class Backgrounds : public OnEachBackEnd<BoxPaintFixture> {
protected:
  // Content 20 x 20 at (30, 30): padding to 20..60, border to 15..65, margin to 10..70.
  html::element* ringed_box() { return make_box(20, 20, {10, 10, 10, 10}, {5, 5, 5, 5}, {5, 5, 5, 5}); }
  // The point passed to the drawing call is the corner of the content box, not of the border box,
  // so padding, border and margin extend to the left of and above 30.
  tool::handle<gool::bitmap> background_at_30() {
    return paint(80, 80, [&](gool::graphics* g) { element()->draw_background(nullptr, g, {30, 30}); });
  }
};

TEST_P(Backgrounds, ClipBoxes) {
  ASSERT_NE(app(), nullptr);
  struct row {
    const char* what;
    int32_t clip;
    gool::rect painted;
  } rows[] = {
      {"not set: border box", html::style::unset, {15, 15, 65, 65}},
      {"border-box", 0, {15, 15, 65, 65}},
      {"padding-box", 1, {20, 20, 60, 60}},
      {"margin-box", 2, {10, 10, 70, 70}},
      {"content-box", 3, {30, 30, 50, 50}},
      {"hit-margin-box counts as the border box", 4, {15, 15, 65, 65}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Rebuilt for every row, so no clip or colour carries over from the row before.
    ringed_box();
    style().background_color = box_color("red");
    style().background.clip = r.clip;
    EXPECT_TRUE(same_pixels(background_at_30().ptr(), reference(80, 80, {{r.painted, red}}).ptr()));
  }
}

TEST_P(Backgrounds, NothingToPaint) {
  ASSERT_NE(app(), nullptr);
  ringed_box();
  style().background_color = box_color("rgba(255,0,0,0)");
  style().background_gradient = new html::linear_gradient();  // no stops
  EXPECT_TRUE(same_pixels(background_at_30().ptr(), reference(80, 80, {}).ptr()));
}

TEST_P(Backgrounds, RoundedCornersClipColourGradientAndImage) {
  ASSERT_NE(app(), nullptr);
  for (int with_image = 0; with_image < 2; ++with_image) {
    SCOPED_TRACE(with_image ? "image in a clip layer" : "colour filled as a path");
    make_box(60, 60);
    for (html::length& r : style().border_radius) r = box_px(20);
    style().background_color = box_color("red");
    // The opaque picture is as large as the box, so blue at a probe shows that the image hid the
    // red colour there.
    if (with_image) box_set_image(style().background, box_picture(60, 60, blue).ptr());
    auto b = paint(80, 80, [&](gool::graphics* g) { element()->draw_background(nullptr, g, {10, 10}); });
    gool::argb inside = with_image ? blue : red;
    EXPECT_PIXEL(b.ptr(), 40, 40, inside);
    EXPECT_PIXEL(b.ptr(), 11, 40, inside);  // straight edges stay square
    EXPECT_PIXEL(b.ptr(), 40, 68, inside);
    for (gool::point corner : {gool::point{11, 11}, {68, 11}, {68, 68}, {11, 68}}) EXPECT_PIXEL(b.ptr(), corner.x, corner.y, white);
    // The arc's centre is (30, 30) with radius 20. The middle of this pixel lies about 19.1 from
    // it, just inside, while that of (11, 11) lies about 26.2 away and stays white.
    EXPECT_PIXEL(b.ptr(), 16, 16, inside);  // inside the arc
  }
}

TEST_P(Backgrounds, GradientCoversTheImage) {
  ASSERT_NE(app(), nullptr);
  make_box(40, 40);
  box_set_image(style().background, box_picture(40, 40, blue).ptr());
  tool::handle<html::linear_gradient> g(new html::linear_gradient());
  g->angle = 0;
  // Equal stops make the gradient one flat colour, so a plain fill can serve as its reference.
  g->add_stop(0, box_color("rgba(0,255,0,1)"));
  g->add_stop(1, box_color("rgba(0,255,0,1)"));
  style().background_gradient = g.ptr();
  auto b = paint(60, 60, [&](gool::graphics* gx) { element()->draw_background(nullptr, gx, {10, 10}); });
  EXPECT_TRUE(same_pixels(b.ptr(), reference(60, 60, {{{10, 10, 50, 50}, green}}).ptr()));
  // A half-transparent gradient lets the image show through.
  g->stops.clear();
  // The style still refers to this gradient object, so the new stops take effect without assigning
  // it again.
  g->add_stop(0, box_color("rgba(0,255,0,0.5)"));
  g->add_stop(1, box_color("rgba(0,255,0,0.5)"));
  b = paint(60, 60, [&](gool::graphics* gx) { element()->draw_background(nullptr, gx, {10, 10}); });
  // Half of green over blue leaves about 127.5 in both channels, hence 80 and 7F; the tolerance
  // absorbs the rounding.
  EXPECT_TRUE(near(at(b.ptr(), 30, 30), 0xFF00807F, 3)) << std::hex << at(b.ptr(), 30, 30);
}

TEST_P(Backgrounds, ForegroundLayer) {
  ASSERT_NE(app(), nullptr);
  make_box(20, 20, {10, 10, 10, 10});
  style().foreground_color = box_color("rgba(0,0,255,1)");
  // Clip 3 is the content box, 20 to 40 here, so the padding around it must keep the red.
  style().foreground.clip = 3;
  auto b = paint(60, 60, [&](gool::graphics* g) {
    g->fill_rect_color({0, 0, 60, 60}, red);  // the content under it
    element()->draw_foreground(nullptr, g, {20, 20});
  });
  EXPECT_TRUE(same_pixels(b.ptr(), reference(60, 60, {{{0, 0, 60, 60}, red}, {{20, 20, 40, 40}, blue}}).ptr()));
  // Fully transparent: nothing; a rounded foreground clip cuts the corners.
  style().foreground_color = box_color("rgba(0,0,255,0)");
  // No red is filled this time, so an untouched surface is plain white.
  b = paint(60, 60, [&](gool::graphics* g) { element()->draw_foreground(nullptr, g, {20, 20}); });
  EXPECT_TRUE(same_pixels(b.ptr(), reference(60, 60, {}).ptr()));
  style().foreground_color = box_color("blue");
  // Clip 0 is the border box, 10 to 50 here because of the padding. Pixel (11, 11) is therefore
  // inside the square and turns white only through the rounding.
  style().foreground.clip = 0;
  for (html::length& r : style().border_radius) r = box_px(15);
  b = paint(60, 60, [&](gool::graphics* g) { element()->draw_foreground(nullptr, g, {20, 20}); });
  EXPECT_PIXEL(b.ptr(), 30, 30, blue);
  EXPECT_PIXEL(b.ptr(), 11, 11, white);
}

INSTANTIATE_ON_EACH_BACK_END(Backgrounds);

}  // namespace
}  // namespace mswin::testing
