// The view as its documents' resolution provider: the screen's resolution until one is set,
// markers in a set pair reading as 0, a reset, and a resolution change storing what it gives.
#include <gtest/gtest.h>

#include "gool/resolution_provider.h"
#include "html/view/view.h"

namespace {

TEST(ViewResolution, OverridesMarkersResetAndChanges) {
  tool::handle<html::view> v(new html::view());
  gool::point screen = gool::default_resolution_provider().get_resolution();
  EXPECT_EQ(&v->get_resolution_provider(), static_cast<gool::resolution_provider*>(v.ptr()));
  EXPECT_EQ(v->get_resolution().x, screen.x);

  struct resolution_case {
    int32_t x, y;
    int expected_x, expected_y;
  };
  const resolution_case cases[] = {
      {144, 120, 144, 120},
      {INT32_MIN + 1, 96, 0, 96},
      {72, INT32_MIN, 72, 0},
      {72, INT32_MIN + 1, 72, 0},
  };
  for (const resolution_case& c : cases) {
    v->set_resolution(c.x, c.y);
    EXPECT_EQ(v->get_resolution().x, c.expected_x) << c.x;
    EXPECT_EQ(v->get_resolution().y, c.expected_y) << c.y;
  }
  v->reset_resolution();
  EXPECT_EQ(v->get_resolution().x, screen.x);
  EXPECT_EQ(v->get_resolution().y, screen.y);

  v->on_resolution_change(192, 192);
  EXPECT_EQ(v->get_resolution().x, 192);
  EXPECT_EQ(v->get_resolution().y, 192);
  // The media update it posted holds the view until it runs.
  v->do_idle();
}

}  // namespace
