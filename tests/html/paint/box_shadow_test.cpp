// Box shadows in pixels: outer and inset shadow bitmaps drawn around a box on a white surface,
// stretchable keys shared by large boxes, the view cache's bound, and sizes no bitmap can hold.
#include "html/paint/box_shadow.h"

#include "platform/windows/d2d_surface_fixture.h"
#include "support/thread_cpu_time.h"

namespace mswin::testing {
namespace {

class BoxShadows : public OnEachBackEnd<BitsSurfaceFixture> {
protected:
  // The shadow of the box (10, 10, 30, 30) drawn on a 60 x 60 white surface.
  tool::handle<gool::bitmap> shadowed(const html::box_shadow_request& r) {
    html::box_shadow_cache cache;
    bool stretchable = false;
    tool::handle<gool::shadow_bitmap> s = cache.get(app(), r, stretchable);
    EXPECT_TRUE(s);
    return draw(60, 60, white, [&](gool::graphics& g) { html::draw_shadow_bitmap(&g, {10, 10, 30, 30}, s.ptr(), stretchable); });
  }
  static html::box_shadow_request request(int dx, int dy, int blur, int spread, bool inset = false) {
    html::box_shadow_request r;
    r.inset = inset;
    r.offset_x = dx;
    r.offset_y = dy;
    r.blur = blur;
    r.spread = spread;
    r.color = red;
    r.box = {20, 20};
    return r;
  }
};

TEST_P(BoxShadows, HardOuterShadowLiesBesideTheBoxOnly) {
  ASSERT_NE(app(), nullptr);
  auto b = shadowed(request(5, 5, 0, 0));
  EXPECT_PIXEL(b.ptr(), 20, 20, white);  // under the box: knocked out
  EXPECT_PIXEL(b.ptr(), 32, 32, red);
  EXPECT_PIXEL(b.ptr(), 32, 12, white);
  EXPECT_PIXEL(b.ptr(), 36, 36, white);
  EXPECT_PIXEL(b.ptr(), 16, 33, red);
}

TEST_P(BoxShadows, BlurSoftensAndSpreadGrows) {
  ASSERT_NE(app(), nullptr);
  auto blurred = shadowed(request(0, 0, 4, 0));
  gool::argb edge = at(blurred.ptr(), 31, 20);
  EXPECT_NE(edge, white);
  EXPECT_NE(edge, red);
  EXPECT_PIXEL(blurred.ptr(), 20, 20, white);
  auto spread = shadowed(request(0, 0, 0, 3));
  EXPECT_PIXEL(spread.ptr(), 31, 20, red);
  EXPECT_FALSE(near(at(spread.ptr(), 32, 20), white, 60));  // saturated but for the last pixel
  EXPECT_PIXEL(spread.ptr(), 35, 20, white);
  EXPECT_PIXEL(spread.ptr(), 20, 20, white);
}

TEST_P(BoxShadows, InsetShadowFallsInsideTheBox) {
  ASSERT_NE(app(), nullptr);
  auto b = shadowed(request(4, 4, 0, 0, true));
  EXPECT_PIXEL(b.ptr(), 11, 20, red);  // the offset uncovers the top and left inner edges
  EXPECT_PIXEL(b.ptr(), 20, 11, red);
  EXPECT_PIXEL(b.ptr(), 20, 20, white);
  EXPECT_PIXEL(b.ptr(), 28, 28, white);
  EXPECT_PIXEL(b.ptr(), 5, 5, white);  // nothing outside the box
}

TEST_P(BoxShadows, LargeBoxesShareOneStretchableBitmap) {
  ASSERT_NE(app(), nullptr);
  html::box_shadow_cache cache;
  html::box_shadow_request r = request(2, 2, 3, 0);
  bool stretchable = false;
  r.box = {8, 8};
  tool::handle<gool::shadow_bitmap> small = cache.get(app(), r, stretchable);
  EXPECT_FALSE(stretchable);
  r.box = {200, 100};
  tool::handle<gool::shadow_bitmap> wide = cache.get(app(), r, stretchable);
  EXPECT_TRUE(stretchable);
  r.box = {300, 150};
  EXPECT_EQ(cache.get(app(), r, stretchable), wide);
  EXPECT_EQ(cache.size(), 2u);
  // Stretched around the large box, the shadow still lies beside it along the whole edge.
  auto b = draw(320, 170, white, [&](gool::graphics& g) { html::draw_shadow_bitmap(&g, {10, 10, 310, 160}, wide.ptr(), true); });
  EXPECT_PIXEL(b.ptr(), 160, 85, white);
  EXPECT_FALSE(near(at(b.ptr(), 160, 161), white, 20));
  EXPECT_FALSE(near(at(b.ptr(), 311, 85), white, 20));
  // A 33rd distinct shadow empties the cache first.
  for (int i = 0; i < 40; ++i) {
    r.color = 0xFF000000u | uint32_t(i);
    cache.get(app(), r, stretchable);
    EXPECT_LE(cache.size(), html::box_shadow_cache::capacity);
  }
  EXPECT_EQ(cache.size(), 10u);  // 2 + 40 shadows: emptied at the 33rd, then 9 more
}

TEST_P(BoxShadows, SizesNoBitmapHoldsAreRefusedOrClamped) {
  ASSERT_NE(app(), nullptr);
  EXPECT_FALSE(app()->create_bitmap({16385, 1}));
  EXPECT_FALSE(app()->create_bitmap({0, 10}));
  EXPECT_TRUE(app()->create_bitmap({16384, 1}));
  bool stretchable = false;
  html::box_shadow_request r = request(0, 0, 100000, -100000);
  html::box_shadow_params key = html::box_shadow_key(r, stretchable);
  EXPECT_EQ(key.blur, 256);
  EXPECT_EQ(key.spread, -256);
  // A box too large for an exact-size bitmap, not stretchable for its huge offset, paints nothing.
  html::box_shadow_cache cache;
  r = request(16000, 0, 0, 0);
  r.box = {20000, 20};
  EXPECT_FALSE(cache.get(app(), r, stretchable));
  EXPECT_EQ(cache.size(), 0u);
  // A very wide ordinary shadow still paints, through the small stretchable bitmap.
  r = request(2, 2, 4, 0);
  r.box = {30000, 30000};
  tool::handle<gool::shadow_bitmap> wide = cache.get(app(), r, stretchable);
  ASSERT_TRUE(wide);
  EXPECT_TRUE(stretchable);
  EXPECT_LT(wide->width(), 100);
}

TEST_P(BoxShadows, HugeBlurAndSpreadStayBoundedAndPaint) {
  ASSERT_NE(app(), nullptr);
  // Blur plus spread is the bitmap's blur radius: together they stay within one bound, so the
  // shadow of a small box is made in a fraction of a second.
  html::box_shadow_request r = request(0, 0, 100000, 100000);
  bool stretchable = false;
  html::box_shadow_params key = html::box_shadow_key(r, stretchable);
  EXPECT_EQ(key.blur, 256);
  EXPECT_EQ(key.spread, 0);
  EXPECT_EQ(html::box_shadow_key(request(0, 0, 100, 100000), stretchable).spread, 156);
  double started = test_support::thread_cpu_seconds();
  auto b = shadowed(r);
  EXPECT_LT(test_support::thread_cpu_seconds() - started, 2.0);
  EXPECT_PIXEL(b.ptr(), 20, 20, white);
}

INSTANTIATE_ON_EACH_BACK_END(BoxShadows);

}  // namespace
}  // namespace mswin::testing
