// A host's own render target as a surface: transparent when the target keeps alpha, sized and
// clipped to the target's pixels, and harmless without a target.
#include "gool/dib32.h"
#include "platform/windows/d2d/ext_graphics.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

// Wraps a DC render target that the test makes itself, as a host would, in ext_graphics, once for
// each of two alpha modes. The wrapper takes its transparency, pixel size and clip box from that
// target, and the test, not the wrapper, calls BeginDraw and EndDraw around the fill. A last
// wrapper over null reports an empty size.
class Direct2DHostTarget : public Direct2DSurfaceFixture {};

TEST_F(Direct2DHostTarget, FollowsTheTargetsAlphaAndPixels) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::dib32> dib(new gool::dib32(12, 6));
  RECT area{0, 0, 12, 6};
  struct alpha_case {
    D2D1_ALPHA_MODE mode;
    bool transparent;
  };
  for (alpha_case c : {alpha_case{D2D1_ALPHA_MODE_PREMULTIPLIED, true}, alpha_case{D2D1_ALPHA_MODE_IGNORE, false}}) {
    D2D1_RENDER_TARGET_PROPERTIES p{D2D1_RENDER_TARGET_TYPE_SOFTWARE, {DXGI_FORMAT_B8G8R8A8_UNORM, c.mode}, 96, 96,
                                    D2D1_RENDER_TARGET_USAGE_NONE, D2D1_FEATURE_LEVEL_DEFAULT};
    com::asset<ID2D1DCRenderTarget> target;
    ASSERT_EQ(app()->factory()->CreateDCRenderTarget(&p, target.target()), S_OK);
    // A DC render target gets its size from the rectangle bound to it, so binding has to come
    // before the wrapper reads the size.
    ASSERT_EQ(target->BindDC(dib->dc(), &area), S_OK);
    tool::handle<d2d::ext_graphics> g(new d2d::ext_graphics(target.ptr()));
    EXPECT_EQ(g->is_transparent_target(), c.transparent) << c.mode;
    EXPECT_EQ(g->get_pixel_size(), (gool::size{12, 6}));
    EXPECT_EQ(g->clip_box, (gool::rect{0, 0, 12, 6}));
    target->BeginDraw();
    g->fill_rect_color({0, 0, 4, 4}, red);
    EXPECT_EQ(target->EndDraw(), S_OK);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(dib->bits())[0], red);
  }
  tool::handle<d2d::ext_graphics> none(new d2d::ext_graphics(nullptr));
  EXPECT_EQ(none->get_pixel_size(), (gool::size{0, 0}));
  EXPECT_FALSE(none->is_transparent_target());
  none->fill_rect_color({0, 0, 4, 4}, red);
}

}  // namespace
}  // namespace mswin::testing
