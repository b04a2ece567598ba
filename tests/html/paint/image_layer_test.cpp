// Image layers in pixels: offsets from either side and by percentage, cover, contain and
// explicit sizes, tiling on both or one axis, stretching with insets or kept ratio, fixed
// attachment, nine-part expansion, chosen frames, and the foreground image's recorded box.
#include "gool/animated_image.h"
#include "html/paint/box_paint_fixture.h"

namespace mswin::testing {
namespace {

constexpr int32_t image_no_repeat = 0, image_repeat = 1, image_repeat_x = 2, image_repeat_y = 3, image_stretch = 4,
                  image_expand = 5, image_keep_ratio = 0x8000;

class ImageLayers : public OnEachBackEnd<BoxPaintFixture> {
protected:
  // The layer drawn into the box (10, 10, 10 + w, 10 + h) of a surface 20 px larger.
  tool::handle<gool::bitmap> layer_in(int w, int h, bool foreground = false) {
    html::image_layer& layer = foreground ? style().foreground : style().background;
    return paint(w + 20, h + 20, [&](gool::graphics* g) {
      style().draw_image_layer(nullptr, g, layer, {10, 10, 10 + w, 10 + h}, foreground, element());
    });
  }
  html::image_layer& layer() { return style().background; }
};

TEST_P(ImageLayers, PositionsAndSizes) {
  ASSERT_NE(app(), nullptr);
  struct row {
    const char* what;
    gool::size box, image;
    html::length left, top, right, bottom, width, height;
    gool::rect expected;  // relative to the box
  } rows[] = {
      {"at the start", {200, 60}, {50, 40}, {}, {}, {}, {}, {}, {}, {0, 0, 50, 40}},
      {"right 10px", {200, 60}, {50, 40}, {}, {}, box_px(10), {}, {}, {}, {140, 0, 190, 40}},
      {"centred", {200, 60}, {50, 40}, box_percent(50), box_percent(50), {}, {}, {}, {}, {75, 10, 125, 50}},
      {"bottom 5px", {200, 60}, {50, 40}, box_px(3), {}, {}, box_px(5), {}, {}, {3, 15, 53, 55}},
      {"contain", {160, 40}, {40, 40}, {}, {}, {}, {}, html::length::make_keyword(html::length::kw_contain), {}, {0, 0, 40, 40}},
      {"200px auto", {220, 120}, {100, 50}, {}, {}, {}, {}, box_px(200), {}, {0, 0, 200, 100}},
      {"auto 20px", {220, 120}, {100, 50}, {}, {}, {}, {}, {}, box_px(20), {0, 0, 40, 20}},
      {"width 50%", {120, 120}, {100, 50}, {}, {}, {}, {}, box_percent(50), {}, {0, 0, 60, 30}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    make_box(r.box.width, r.box.height);
    box_set_image(layer(), box_picture(r.image.width, r.image.height, blue).ptr());
    layer().position[0] = r.left, layer().position[1] = r.top, layer().position[2] = r.right, layer().position[3] = r.bottom;
    layer().size[0] = r.width, layer().size[1] = r.height;
    gool::rect e = r.expected;
    e.offset(10, 10);
    EXPECT_TRUE(same_pixels(layer_in(r.box.width, r.box.height).ptr(),
                            reference(r.box.width + 20, r.box.height + 20, {{e, blue}}).ptr()));
  }
}

TEST_P(ImageLayers, CoverScalesToTheLongerSide) {
  ASSERT_NE(app(), nullptr);
  // 400 x 100 box, 100 x 100 image red on its top half: covered, it is 400 x 400 and only its
  // red top quarter shows in the box.
  make_box(400, 100);
  box_set_image(layer(), box_picture(100, 100, blue, red, {100, 50}).ptr());
  layer().size[0] = html::length::make_keyword(html::length::kw_cover);
  layer().repeat = image_no_repeat;
  EXPECT_TRUE(same_pixels(layer_in(400, 100).ptr(), reference(420, 120, {{{10, 10, 410, 110}, red}}).ptr()));
}

TEST_P(ImageLayers, RepeatModes) {
  ASSERT_NE(app(), nullptr);
  // A 10 x 10 tile, red in its top-left 5 x 5 quarter.
  struct row {
    const char* what;
    int32_t repeat;
    bool across, down;
  } rows[] = {{"repeat", image_repeat, true, true}, {"repeat-x", image_repeat_x, true, false}, {"repeat-y", image_repeat_y, false, true}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    make_box(40, 30);
    box_set_image(layer(), box_picture(10, 10, blue, red, {5, 5}).ptr());
    layer().repeat = r.repeat;
    layer().position[0] = box_px(2);
    layer().position[1] = box_px(3);
    auto b = layer_in(40, 30);
    // The tile at the offset, and its repeats along the axes that repeat.
    EXPECT_PIXEL(b.ptr(), 12, 13, red);
    EXPECT_PIXEL(b.ptr(), 18, 13, blue);
    EXPECT_PIXEL(b.ptr(), 22, 13, r.across ? red : white);
    EXPECT_PIXEL(b.ptr(), 12, 23, r.down ? red : white);
    EXPECT_PIXEL(b.ptr(), 11, 12, r.across && r.down ? blue : white);  // the tile before the offset
    EXPECT_PIXEL(b.ptr(), 5, 5, white);  // nothing outside the box
    EXPECT_PIXEL(b.ptr(), 52, 20, white);
  }
}

TEST_P(ImageLayers, StretchAndExpand) {
  ASSERT_NE(app(), nullptr);
  make_box(100, 40);
  box_set_image(layer(), box_picture(10, 10, blue).ptr());
  layer().repeat = image_stretch;
  layer().position[0] = box_px(10);
  layer().position[2] = box_px(10);
  EXPECT_TRUE(same_pixels(layer_in(100, 40).ptr(), reference(120, 60, {{{20, 10, 100, 50}, blue}}).ptr()));
  // Keep-ratio letterboxes the square image at the start of the box.
  layer().position[0] = layer().position[2] = {};
  layer().repeat = image_stretch | image_keep_ratio;
  EXPECT_TRUE(same_pixels(layer_in(100, 40).ptr(), reference(120, 60, {{{10, 10, 50, 50}, blue}}).ptr()));
  // Expand: a 30 x 30 picture with 10 px red corners (the rest blue) cut by 10 px insets.
  make_box(100, 60);
  tool::handle<gool::bitmap> framed = box_picture(30, 30, blue);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      if ((x < 10 || x >= 20) && (y < 10 || y >= 20)) framed->pixels_for_write()[size_t(y * 30 + x)] = red;
  box_set_image(layer(), framed.ptr());
  layer().repeat = image_expand | 0x1F0;  // every part stretches
  for (int i = 0; i < 4; ++i) layer().position[i] = box_px(10);
  EXPECT_TRUE(same_pixels(layer_in(100, 60).ptr(), reference(120, 80, {{{10, 10, 110, 70}, blue},
                                                                         {{10, 10, 20, 20}, red},
                                                                         {{100, 10, 110, 20}, red},
                                                                         {{10, 60, 20, 70}, red},
                                                                         {{100, 60, 110, 70}, red}}).ptr()));
}

TEST_P(ImageLayers, FixedAttachmentTilesFromTheViewOrigin) {
  ASSERT_NE(app(), nullptr);
  make_box(40, 30);
  box_set_image(layer(), box_picture(10, 10, blue, red, {5, 5}).ptr());
  layer().repeat = image_repeat;
  layer().attachment = 1;
  // The box starts at x = 10 and y = 10: tiles still fall on multiples of 10.
  auto b = layer_in(40, 30);
  EXPECT_PIXEL(b.ptr(), 10, 10, red);
  EXPECT_PIXEL(b.ptr(), 14, 14, red);
  EXPECT_PIXEL(b.ptr(), 15, 10, blue);
  EXPECT_PIXEL(b.ptr(), 20, 20, red);
  EXPECT_PIXEL(b.ptr(), 5, 5, white);
}

TEST_P(ImageLayers, ElementImagesAndChosenFrames) {
  ASSERT_NE(app(), nullptr);
  make_box(20, 20);
  // A two-frame animation: red, then blue; frame -1 is the last, 1 the first.
  tool::handle<gool::animated_image> anim(new gool::animated_image({20, 20}));
  anim->add_frame(box_picture(20, 20, red).ptr(), 100, 0, {0, 0}, 0);
  anim->add_frame(box_picture(20, 20, blue).ptr(), 100, 0, {0, 0}, 0);
  box_set_image(layer(), anim.ptr());
  layer().image_frame = -1;
  EXPECT_PIXEL(layer_in(20, 20).ptr(), 20, 20, blue);
  layer().image_frame = 1;
  EXPECT_PIXEL(layer_in(20, 20).ptr(), 20, 20, red);
  // A style mapped left-to-right mirrors the element's image.
  layer().image_frame = html::style::unset;
  box_set_image(layer(), box_picture(20, 20, blue, red, {5, 20}).ptr());
  style().mapping = 3u << 12;
  auto b = layer_in(20, 20);
  EXPECT_PIXEL(b.ptr(), 12, 20, blue);
  EXPECT_PIXEL(b.ptr(), 27, 20, red);
}

TEST_P(ImageLayers, ForegroundImageBoxIsRecorded) {
  ASSERT_NE(app(), nullptr);
  make_box(100, 50, {4, 4, 4, 4}, {2, 2, 2, 2});
  box_set_image(style().foreground, box_picture(20, 10, blue).ptr());
  style().foreground.position[2] = box_px(0);  // at the right edge
  style().foreground.clip = 0;
  paint(140, 100, [&](gool::graphics* g) { element()->draw_foreground(nullptr, g, {20, 20}); });
  const int16_t* r = element()->layout->foreground_box;
  // Border box from -6 to 106 across: the image's last 20 px, relative to the content origin.
  EXPECT_EQ((std::array<int16_t, 4>{r[0], r[1], r[2], r[3]}), (std::array<int16_t, 4>{86, -6, 106, 4}));
}

TEST_P(ImageLayers, SizesThatMeanNothing) {
  ASSERT_NE(app(), nullptr);
  make_box(50, 50);
  box_set_image(layer(), box_picture(10, 10, blue).ptr());
  for (float w : {0.0f, -5.0f, 1e9f}) {
    SCOPED_TRACE(w);
    layer().size[0] = box_px(w);
    layer().size[1] = box_px(w);
    layer().position[0] = box_px(-w);
    layer().repeat = image_no_repeat;
    layer_in(50, 50);
    layer().repeat = image_stretch | image_keep_ratio;
    layer_in(50, 50);
  }
}

INSTANTIATE_ON_EACH_BACK_END(ImageLayers);

}  // namespace
}  // namespace mswin::testing
