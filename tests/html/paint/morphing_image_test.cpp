// The cross-fade of two images in pixels: the old image's share falls and the new one's rises
// with the progress, both scaled by the opacity drawn with; a missing image leaves only the
// other's share.
#include "gool/morphing_image.h"

#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

class MorphingImage : public OnEachBackEnd<BitsSurfaceFixture> {
protected:
  static tool::handle<gool::image> solid(gool::argb color) {
    tool::handle<gool::bitmap> b(new gool::bitmap({8, 8}, true, true));
    b->fill(color);
    return tool::handle<gool::image>(b.ptr());
  }
  // The centre pixel of a white surface with the morph drawn over it.
  gool::argb drawn(gool::morphing_image& m, uint8_t opacity) {
    tool::handle<gool::bitmap> out = draw(8, 8, white, [&](gool::graphics& g) { m.draw(&g, {0, 0, 8, 8}, {0, 0, 8, 8}, opacity); });
    return at(out.ptr(), 4, 4);
  }
};

TEST_P(MorphingImage, SharesFollowTheProgress) {
  struct {
    const char* name;
    bool with_from, with_to;
    float progress;
    uint8_t opacity;
    gool::argb expected;
  } cases[] = {
      {"start shows only the old image", true, true, 0.0f, 255, red},
      {"end shows only the new image", true, true, 1.0f, 255, blue},
      {"beyond the end is clamped", true, true, 7.0f, 255, blue},
      {"before the start is clamped", true, true, -1.0f, 255, red},
      // Red at 128/255 over white, then blue at 127/255 over that.
      {"halfway", true, true, 0.5f, 255, 0xFF8040BF},
      // Opacity 128: red at 128 x 128 / 255 = 64, then blue at 127 x 128 / 255 = 63.
      {"halfway at half opacity", true, true, 0.5f, 128, 0xFFC090CF},
      {"no start image: only the new one's share", false, true, 0.5f, 255, 0xFF8080FF},
      {"no end image: only the old one's share", true, false, 0.5f, 255, 0xFFFF7F7F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gool::morphing_image m(c.with_from ? solid(red).ptr() : nullptr, c.with_to ? solid(blue).ptr() : nullptr, c.progress);
    gool::argb got = drawn(m, c.opacity);
    EXPECT_TRUE(near(got, c.expected, 3)) << std::hex << got << " expected " << c.expected;
  }
}

TEST_P(MorphingImage, SizeIsTheLargerOfBoth) {
  tool::handle<gool::bitmap> wide(new gool::bitmap({20, 4}, true, true));
  tool::handle<gool::bitmap> tall(new gool::bitmap({6, 30}, true, true));
  gool::morphing_image m(wide.ptr(), tall.ptr());
  EXPECT_EQ(m.get_size().width, 20);
  EXPECT_EQ(m.get_size().height, 30);
  gool::morphing_image lone(nullptr, tall.ptr());
  EXPECT_EQ(lone.get_size().width, 6);
  EXPECT_TRUE(m.is_type_named("gool.image"));
  EXPECT_TRUE(m.is_type_named("gool.morphing_image"));
}

INSTANTIATE_ON_EACH_BACK_END(MorphingImage);

}  // namespace
}  // namespace mswin::testing
