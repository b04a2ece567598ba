// Drawing through a device context: a memory DC over a DIB section receives the pixels.
#include "gool/dib32.h"
#include "platform/windows/d2d/dc_graphics.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

// Both tests bind a dc_graphics to a small DIB section's device context and bracket their fills
// with BeginDraw and EndDraw on the target it exposes. The first reads the section's bits only
// after EndDraw, because Direct2D may batch drawing until then. The second looks at EndDraw's
// result instead, and at a surface made from null arguments.
class Direct2DDeviceContext : public Direct2DSurfaceFixture {};

TEST_F(Direct2DDeviceContext, DrawsIntoTheBoundSection) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::dib32> dib(new gool::dib32(16, 8));
  ASSERT_NE(dib->dc(), nullptr);
  RECT area{0, 0, 16, 8};
  tool::handle<d2d::dc_graphics> g(new d2d::dc_graphics(app()->factory(), dib->dc(), area));
  ASSERT_NE(g->target(), nullptr);
  EXPECT_EQ(g->clip_box, (gool::rect{0, 0, 16, 8}));
  g->target()->BeginDraw();
  g->fill_rect_color({0, 0, 8, 8}, red);
  EXPECT_EQ(g->target()->EndDraw(), S_OK);
  auto* px = reinterpret_cast<const uint32_t*>(dib->bits());
  EXPECT_EQ(px[0], red);
  // Row 7 times 16 pixels plus column 7 is the last pixel of the 8 x 8 fill.
  EXPECT_EQ(px[7 * 16 + 7], red);
  EXPECT_EQ(px[15], 0u);
}

TEST_F(Direct2DDeviceContext, AFailedEndDrawIsReportedToTheCreator) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::dib32> dib(new gool::dib32(4, 4));
  RECT area{0, 0, 4, 4};
  tool::handle<d2d::dc_graphics> g(new d2d::dc_graphics(app()->factory(), dib->dc(), area));
  // Armed before drawing, so the EndDraw below is the one that takes the error.
  winapi_testing::fail_next_end_draw(D2DERR_RECREATE_TARGET);
  g->target()->BeginDraw();
  g->fill_rect_color({0, 0, 4, 4}, red);
  EXPECT_EQ(g->target()->EndDraw(), D2DERR_RECREATE_TARGET);
  // Without a device context nothing is bound and nothing is drawn.
  tool::handle<d2d::dc_graphics> unbound(new d2d::dc_graphics(nullptr, nullptr, area));
  EXPECT_EQ(unbound->target(), nullptr);
  unbound->fill_rect_color({0, 0, 4, 4}, red);
  unbound->push_clip_rect({0, 0, 2, 2});
  unbound->pop_clip();
}

}  // namespace
}  // namespace mswin::testing
