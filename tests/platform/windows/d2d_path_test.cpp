// The Direct2D path's own question beyond the interface: whether it is one rectangle, which lets
// a clip by it be an axis-aligned one.
#include "platform/windows/d2d/path.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

class Direct2DPath : public Direct2DSurfaceFixture {};

TEST_F(Direct2DPath, OneRectangleUntilAnotherFigureJoins) {
  ASSERT_NE(app(), nullptr);
  tool::handle<d2d::path> a(new d2d::path);
  a->add_rect({0, 0, 10, 10});
  gool::rectf single;
  EXPECT_TRUE(a->is_single_rect(single));
  EXPECT_EQ(single.right, 10);
  EXPECT_EQ(single.bottom, 10);
  a->begin_figure({30, 30}, true);
  a->line_to({40, 30});
  a->line_to({40, 40});
  a->close_figure();
  EXPECT_FALSE(a->is_single_rect(single));
}

}  // namespace
}  // namespace mswin::testing
