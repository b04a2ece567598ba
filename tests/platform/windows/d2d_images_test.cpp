// Device copies of bitmaps on the Direct2D surface: made once, and refilled after a pixel change.
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

class Direct2DImages : public Direct2DSurfaceFixture {};

TEST_F(Direct2DImages, UploadedOnceAndRefilledAfterAChange) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::bitmap> img(new gool::bitmap({2, 1}, true, true));
  img->pixels_for_write()[0] = red;
  img->pixels_for_write()[1] = green;
  tool::handle<gool::bitmap> b(new gool::bitmap({4, 4}, true, true));
  draw_on(b.ptr(), 0, [&](d2d::graphics& g) {
    ID2D1Bitmap* first = g.device_bitmap_of(img.ptr());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g.device_bitmap_of(img.ptr()), first);
    EXPECT_EQ(img->device_link_count, 1);
    img->pixels_for_write()[0] = blue;
    EXPECT_EQ(g.device_bitmap_of(img.ptr()), first);  // the same copy, refilled
    g.draw_image_at_int(img.ptr(), {0, 0});
  });
  EXPECT_PIXEL(b.ptr(), 0, 0, blue);
  EXPECT_PIXEL(b.ptr(), 1, 0, green);
  EXPECT_EQ(img->device_link_count, 1);
}

}  // namespace
}  // namespace mswin::testing
