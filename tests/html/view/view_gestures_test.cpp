// Gestures in the view: a touch held still becomes a press, a move first cancels it; slow
// swipes raise nothing and a swipe in its start's millisecond is no division by zero; pans
// scroll the element that noted its axes at the start, swipes fling it, the end snaps it back;
// the records go to the fully capturing element and, during a fling, to the flinging element;
// a start that nobody accepts is reported as such.
#include <gtest/gtest.h>

#include <cmath>

#include "html/layout/scroll_animator.h"
#include "html/view/event_gesture.h"
#include "input_fixture.h"

namespace {

using html::event_gesture;

const char* const gesture_page =
    "<div id=list style=\"width:200px;height:100px;overflow:auto\">"
    "<div id=item style=\"height:400px\">item</div></div><div id=plain style=\"height:50px\">plain</div>";

html::gesture_step gesture(int code, float dx = 0, float dy = 0) {
  html::gesture_step s;
  s.code = code;
  s.movement = {dx, dy};
  return s;
}

struct gesture_page_fixture {
  gesture_page_fixture() : page(gesture_page) {
    page.log.groups = "g";
    page.v()->last_mouse_pos = point_in(u"item");
    page.v()->hover_element = page.at(u"item");
  }
  gool::point point_in(const char16_t* id) {
    gool::point at = page.at(id)->get_position_in_view(page.v());
    return {at.x + 5, at.y + 5};
  }
  bool step(int code, float dx = 0, float dy = 0) { return page.v()->on_gesture(gesture(code, dx, dy), 2); }
  void wait(uint32_t ms) {
    winapi_testing::advance_clock(ms);
    page.v()->fire_due_timers();
  }
  input_test::input_page page;
};

TEST(ViewGestures, ATouchHeldStillBecomesAPress) {
  struct press_case {
    const char* name;
    float moved;
    uint32_t held;
    bool pressed;
  } cases[] = {{"held 100 ms", 0, 100, true}, {"held 99 ms", 0, 99, false}, {"moved 10 pixels first", 10, 100, true},
               {"moved 11 pixels first", 11, 100, false}};
  for (const press_case& c : cases) {
    gesture_page_fixture f;
    f.page.log.codes = {event_gesture::gesture_press};
    f.step(event_gesture::gesture_start);
    if (c.moved) f.step(event_gesture::gesture_pan, c.moved, 0);
    f.wait(c.held);
    EXPECT_EQ(f.page.log.take().find("item:g2^") != std::string::npos, c.pressed) << c.name;
  }
}

TEST(ViewGestures, SlowSwipesRaiseNothingAndFastOnesFling) {
  gesture_page_fixture f;
  html::element* list = f.page.at(u"list");
  EXPECT_TRUE(f.step(event_gesture::gesture_start)) << "the list accepts vertical panning";
  f.step(event_gesture::gesture_pan, 0, -10);
  f.wait(1000);
  f.page.log.take();
  EXPECT_FALSE(f.step(event_gesture::gesture_swipe)) << "10 pixels a second";
  EXPECT_EQ(f.page.log.take(), "");
  f.step(event_gesture::gesture_start);
  f.step(event_gesture::gesture_pan, 0, -60);
  f.wait(20);
  f.page.log.take();
  EXPECT_TRUE(f.step(event_gesture::gesture_swipe)) << "3000 pixels a second";
  EXPECT_NE(list->find_scroll_animator(), nullptr) << "the list flings";
  // A swipe in the millisecond of its start: the time counts as 1 ms, the velocity is finite.
  f.step(event_gesture::gesture_start);
  f.step(event_gesture::gesture_pan, 0, -5);
  html::scroll_animator* fling = list->find_scroll_animator();
  EXPECT_EQ(fling, nullptr) << "a start stops the fling";
  EXPECT_TRUE(f.step(event_gesture::gesture_swipe));
  fling = list->find_scroll_animator();
  ASSERT_NE(fling, nullptr);
  EXPECT_TRUE(std::isfinite(fling->velocity[1]));
}

TEST(ViewGestures, PansScrollAndTheEndSnapsBack) {
  gesture_page_fixture f;
  html::element* list = f.page.at(u"list");
  f.step(event_gesture::gesture_start);
  f.step(event_gesture::gesture_pan, 0, -30);
  EXPECT_EQ(list->get_scroll_position(f.page.v()).y, 30) << "the content follows the finger";
  f.step(event_gesture::gesture_pan, -20, 0);
  EXPECT_EQ(list->get_scroll_position(f.page.v()).x, 0) << "the axis it cannot scroll stays";
  // Past the end, then the end of the gesture brings it back.
  list->scroll_y_to(f.page.v(), 1000, true);
  f.step(event_gesture::gesture_end);
  html::scroll_animator* back = list->find_scroll_animator();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->mode[1], html::scroll_animator::to_target);
  EXPECT_EQ(back->target[1], 400 - list->get_viewport_rect(f.page.v()).height() + 1);
}

TEST(ViewGestures, CaptureAndFlingsChooseTheTarget) {
  gesture_page_fixture f;
  f.page.log.codes = {event_gesture::gesture_start};
  f.page.v()->set_capture_flagged(f.page.at(u"plain"), true);
  f.step(event_gesture::gesture_start);
  EXPECT_EQ(f.page.log.take(), "plain:g0v plain:g0^") << "everything to the fully capturing element";
  f.page.v()->set_capture_flagged(f.page.at(u"list"), false);
  f.step(event_gesture::gesture_start);
  EXPECT_EQ(f.page.log.take(), "list:g0v item:g0v item:g0^ list:g0^") << "the element under the pointer inside it";
  f.page.v()->set_capture(nullptr);
  f.page.v()->start_inertial_scroll_y(f.page.at(u"list"), 5.0f, 2);
  f.step(event_gesture::gesture_start);
  EXPECT_EQ(f.page.log.take(), "list:g0v list:g0^") << "the flinging list, not its item";
  f.page.v()->last_mouse_pos = f.point_in(u"plain");
  f.page.v()->hover_element = f.page.at(u"plain");
  EXPECT_FALSE(f.step(event_gesture::gesture_start)) << "nothing there accepts the gesture";
}

}  // namespace
