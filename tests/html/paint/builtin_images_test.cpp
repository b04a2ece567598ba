// The engine's own pictures read back from the built-in archive: their sizes, black ink that
// colorize tints, hatches that tile along their diagonal, and waves unbroken across the width.
#include "gool/image.h"
#include "gool/image_filters.h"
#include "gool/premultiply.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

class BuiltinImages : public OnEachBackEnd<BitsSurfaceFixture> {
protected:
  // The result is null when the bytes do not decode or the decoded image is not a bitmap. The
  // static_cast relies on the is_bitmap() check before it, so every test asserts the handle before
  // reading pixels.
  tool::handle<gool::bitmap> picture(const char16_t* name) {
    tool::bytes data = app()->get_builtin_resource(name);
    EXPECT_FALSE(data.empty());
    tool::handle<gool::image> img = gool::image::create_from_bytes(data, tool::chars("builtin.png"), nullptr);
    if (!img || !img->is_bitmap()) return nullptr;
    return static_cast<gool::bitmap*>(img.ptr());
  }
};

TEST_P(BuiltinImages, SizesAndInk) {
  ASSERT_NE(app(), nullptr);
  struct row {
    const char16_t* name;
    int width, height;
    bool black_ink;
  } rows[] = {
      {u"red-wave.png", 6, 3, true},      {u"red-wave-2x.png", 12, 6, true}, {u"highlight.png", 8, 8, false},
      {u"nwse-hatch.png", 8, 8, true},    {u"nesw-hatch.png", 8, 8, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(r.name)));
    tool::handle<gool::bitmap> b = picture(r.name);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width(), r.width);
    EXPECT_EQ(b->height(), r.height);
    bool clear = false, inked = false;
    for (gool::argb p : b->pixels()) {
      // Alpha sits in the top byte. A picture with black ink must hold at least one fully
      // transparent and one fully opaque pixel, and the highlight must not hold both.
      clear |= (p >> 24) == 0;
      inked |= (p >> 24) == 0xFF;
      if (r.black_ink) { EXPECT_EQ(p & 0xFFFFFF, 0u) << std::hex << p; }
    }
    EXPECT_EQ(clear && inked, r.black_ink);
    // The expected colour is premultiplied because the stored pixels are: alpha 0x60 is 96, so
    // green 235 becomes 235 * 96 / 255, about 88. The tolerance of 1 absorbs rounding.
    if (!r.black_ink) { EXPECT_TRUE(near(b->pixels()[0], gool::premultiply(0x60FFEB3B), 1)) << std::hex << b->pixels()[0]; }
  }
}

TEST_P(BuiltinImages, HatchesTileAlongTheirDiagonal) {
  ASSERT_NE(app(), nullptr);
  for (int rising = 0; rising < 2; ++rising) {
    tool::handle<gool::bitmap> b = picture(rising ? u"nesw-hatch.png" : u"nwse-hatch.png");
    ASSERT_TRUE(b);
    // Adding 7 modulo 8 steps one row up without going negative: on the rising hatch (7, 0) must
    // equal (0, 7), on the falling one (7, 7) must equal (0, 0).
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(at(b.ptr(), x, y), at(b.ptr(), (x + 1) % 8, rising ? (y + 7) % 8 : (y + 1) % 8)) << x << "," << y;
  }
}

TEST_P(BuiltinImages, WavesAreUnbrokenAndTintable) {
  ASSERT_NE(app(), nullptr);
  for (const char16_t* name : {u"red-wave.png", u"red-wave-2x.png"}) {
    tool::handle<gool::bitmap> b = picture(name);
    ASSERT_TRUE(b);
    for (int x = 0; x < b->width(); ++x) {
      // Every column needs one pixel more than half opaque, otherwise the wave would show a gap
      // there.
      int most = 0;
      for (int y = 0; y < b->height(); ++y) most = std::max(most, int(at(b.ptr(), x, y) >> 24));
      EXPECT_GT(most, 0x80) << "column " << x;
    }
    // The filter changes the bitmap in place. Only opaque pixels are compared, since partly
    // transparent ones hold colour scaled by their alpha; red comes out as 0xFE, not 0xFF.
    gool::image_filter_colorize(red).apply(*b);
    for (gool::argb p : b->pixels())
      if ((p >> 24) == 0xFF) { EXPECT_EQ(p, 0xFFFE0000u); }
  }
}

INSTANTIATE_ON_EACH_BACK_END(BuiltinImages);

}  // namespace
}  // namespace mswin::testing
