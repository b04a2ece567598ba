// Smooth and inertial scrolling stepped by the manual clock: a smooth move covers a third of
// the rest per frame and ends on the target; a fling decays, stays within the ends, and takes
// no step in an element without width; further flicks add to it; an axis that cannot scroll
// ignores its part.
#include "html/layout/scroll_animator.h"

#include <gtest/gtest.h>

#include <vector>

#include "html/dom/dom_fixture.h"
#include "html/dom/geometry_fixture.h"
#include "html/layout/layout_data.h"
#include "winapi_testing.h"

namespace {

using geometry_fixture::geo_element;
using html::scroll_animator;
using tool::handle;

struct scroll_scene {
  // A scroll container with a square viewport of that size over square content.
  scroll_scene(int viewport, int content, int32_t overflow_x = html::style::overflow_auto) {
    winapi_testing::use_manual_clock(true);
    handle<html::style> s = geometry_fixture::block_style();
    s->overflow_x = overflow_x;
    s->overflow_y = html::style::overflow_auto;
    html::layout_data& d = geometry_fixture::give_layout(e.ptr(), s, viewport, viewport);
    d.min_content_width = d.min_content_height = 0;
    d.extent_width = d.extent_height = content;
  }
  ~scroll_scene() { winapi_testing::use_manual_clock(false); }

  scroll_animator* animator() { return static_cast<scroll_animator*>(e->animations.ptr()); }
  // One frame later: the step's answer.
  uint32_t frame() {
    winapi_testing::advance_clock(16);
    return animator()->step(v.ptr(), e.ptr(), v->get_tick_count());
  }
  gool::point at() { return e->get_scroll_position(v.ptr()); }

  handle<dom_test::recording_view> v{new dom_test::recording_view()};
  handle<geo_element> e{new geo_element()};
};

TEST(ScrollAnimator, SmoothMoveCoversAThirdOfTheRestAndEndsOnTheTarget) {
  scroll_scene scene(400, 1000);
  scene.v->smooth_scroll_x_to(scene.e.ptr(), 300);
  ASSERT_TRUE(scene.animator());
  std::vector<int> moves;
  int last = 0, frames = 0;
  while (scene.frame() && frames++ < 100) {
    moves.push_back(scene.at().x - last);
    last = scene.at().x;
  }
  ASSERT_GE(moves.size(), 4u);
  EXPECT_EQ(std::vector<int>(moves.begin(), moves.begin() + 4), (std::vector<int>{100, 66, 44, 30}));
  EXPECT_EQ(moves.back(), 1);
  EXPECT_EQ(scene.at().x, 300);
  EXPECT_EQ(scene.at().y, 0);
  // A second request reuses the running animator.
  scene.v->smooth_scroll_y_to(scene.e.ptr(), 50);
  EXPECT_FALSE(scene.e->animations->next);
  EXPECT_EQ(scene.animator()->mode[1], scroll_animator::to_target);
}

TEST(ScrollAnimator, FlingDecaysAndStopsAtTheEnd) {
  scroll_scene scene(400, 1000);
  scene.e->scroll_y_to(scene.v.ptr(), 500, false);
  // A positive velocity scrolls backwards; a source other than 2, 3 and 5 is divided by 24.
  scene.v->start_inertial_scroll_y(scene.e.ptr(), 240, 1);
  scroll_animator* a = scene.animator();
  EXPECT_FLOAT_EQ(a->velocity[1], 10);
  EXPECT_FLOAT_EQ(a->decay, 0.86f);
  EXPECT_FALSE(a->elastic);
  EXPECT_EQ(scene.frame(), 16u);
  // -160 pixels bounded by the element's size: atan(-160 / 1600) / pi x 1600.
  EXPECT_EQ(scene.at().y, 500 - 50);
  EXPECT_FLOAT_EQ(a->velocity[1], 8.6f);
  // A further flick adds a twenty-fourth of its velocity.
  a->add_velocity(scene.v.ptr(), scene.e.ptr(), {0, 2400});
  EXPECT_FLOAT_EQ(a->velocity[1], 108.6f);
  int frames = 0;
  while (scene.frame() && frames++ < 200) EXPECT_GE(scene.at().y, 0);
  EXPECT_EQ(scene.at().y, 0);
  EXPECT_LT(frames, 200);

  // An elastic source keeps its velocity and decays slowly.
  scene.v->start_inertial_scroll_y(scene.e.ptr(), 240, 2);
  EXPECT_FLOAT_EQ(scene.animator()->velocity[1], 240);
  EXPECT_FLOAT_EQ(scene.animator()->decay, 0.97f);
}

TEST(ScrollAnimator, WithoutWidthAFlingTakesNoStep) {
  scroll_scene scene(0, 1000);
  scene.v->start_inertial_scroll_x(scene.e.ptr(), 240, 1);
  EXPECT_EQ(scene.frame(), 0u);
  EXPECT_EQ(scene.at().x, 0);
}

TEST(ScrollAnimator, AnAxisThatCannotScrollIgnoresItsPart) {
  scroll_scene scene(400, 1000, html::style::overflow_hidden);
  scene.e->scroll_y_to(scene.v.ptr(), 100, false);
  scroll_animator a;
  EXPECT_TRUE(a.scroll_by(scene.v.ptr(), scene.e.ptr(), {50, 50}));
  EXPECT_EQ(scene.at(), (gool::point{0, 150}));
  // Past the end the position is clamped to the last one.
  EXPECT_TRUE(a.scroll_by(scene.v.ptr(), scene.e.ptr(), {0, 5000}));
  EXPECT_EQ(scene.at().y, 601);
  EXPECT_FALSE(a.scroll_by(scene.v.ptr(), scene.e.ptr(), {0, 10}));
}

}  // namespace
