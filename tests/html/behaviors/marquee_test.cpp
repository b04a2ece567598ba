// Marquees on the manual clock: step rates by speed, the three styles' turns, play counts from
// settings good and bad, and the pointer's steering by eighths.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls_page.h"
#include "html/behaviors/marquee_ctl.h"
#include "html/dom/element.h"
#include "html/view/event_mouse.h"

namespace {

using controls_test::controls_page;
using html::behavior::marquee_ctl;

// A 200 x 40 marquee over content 600 pixels wide.
struct marquee_page : controls_page {
  explicit marquee_page(const std::string& settings, const char* size = "width:200px; height:40px")
      : controls_page("<div id=m style='behavior:marquee; " + std::string(size) + "' " + settings +
                      "><div style='width:600px; height:10px'></div></div>") {}
  html::element* m() { return at(u"m"); }
  marquee_ctl* ctl() { return static_cast<marquee_ctl*>(m()->find_behavior(tool::chars("marquee"))); }
  // What the paint pass asks of the control, then the posted start.
  void draw() {
    ctl()->draw_content(v(), nullptr, m(), {});
    settle();
  }
  // The view's animation timer for that long, in 8 ms quanta.
  void run(int ms) {
    for (int t = 0; t < ms; t += 8) {
      winapi_testing::advance_clock(8);
      v()->step_animations(v()->get_tick_count());
    }
  }
  int position() { return m()->get_scroll_position(v()).x; }
};

TEST(Marquee, SpeedsStepEvery16_32Or48Ms) {
  struct speed_case {
    const char* setting;
    uint32_t delay;
  } cases[] = {{"marquee-speed=fast", 16}, {"", 32}, {"marquee-speed=normal", 32}, {"marquee-speed=slow", 48}, {"marquee-speed=NaN", 32}};
  for (const speed_case& c : cases) {
    marquee_page p(c.setting);
    p.draw();
    ASSERT_TRUE(p.ctl()->is_running()) << c.setting;
    html::animation* a = p.ctl()->animation_.ptr();
    EXPECT_EQ(a->next_step_time - a->start_time, 16u) << c.setting;
    winapi_testing::advance_clock(16);
    p.v()->step_animations(p.v()->get_tick_count());
    EXPECT_EQ(p.position(), 1) << c.setting;
    EXPECT_EQ(p.ctl()->step(p.v(), p.m()), c.delay) << c.setting;
    EXPECT_EQ(p.position(), 2) << c.setting;
  }
}

TEST(Marquee, StylesTurnAtTheirEnds) {
  struct style_case {
    const char* settings;
    int low, high;  // the positions reached over 1500 steps
    int passes;
  } cases[] = {
      {"", -200, 600, 2},  // scroll: the content leaves completely before it re-enters
      {"marquee-style=scroll", -200, 600, 2},
      {"marquee-style=slide", -200, 400, 2},
      // alternate turns a pixel past each end
      {"marquee-style=alternate", -1, 401, 3},
      {"marquee-style=scroll marquee-direction=reverse", -200, 600, 2},
      {"marquee-style=slide marquee-direction=reverse", 0, 600, 3},
      {"marquee-style=alternate marquee-direction=reverse", -1, 401, 4},
  };
  for (const style_case& c : cases) {
    marquee_page p(c.settings);
    int low = p.position(), high = low;
    for (int i = 0; i < 1500; ++i) {
      ASSERT_NE(p.ctl()->step(p.v(), p.m()), 0u) << c.settings;
      low = std::min(low, p.position());
      high = std::max(high, p.position());
    }
    EXPECT_EQ(low, c.low) << c.settings;
    EXPECT_EQ(high, c.high) << c.settings;
    EXPECT_EQ(p.ctl()->passes, c.passes) << c.settings;
  }
}

TEST(Marquee, PlayCounts) {
  struct count_case {
    const char* settings;
    int32_t count;
    bool starts;
  } cases[] = {
      {"", marquee_ctl::not_set, true},
      {"marquee-play-count=infinite", marquee_ctl::not_set, true},
      {"marquee-play-count=0", 0, false},
      {"marquee-play-count=2", 2, true},
      {"marquee-play-count=NaN", marquee_ctl::not_set, true},
      {"marquee-play-count=1e308", 1, true},
      {"marquee-play-count=99999999999999999999", INT32_MAX, true},
      {"marquee-play-count=-99999999999999999999", -INT32_MAX, false},
  };
  for (const count_case& c : cases) {
    marquee_page p(c.settings);
    EXPECT_EQ(p.ctl()->play_count, c.count) << c.settings;
    p.draw();
    EXPECT_EQ(p.ctl()->is_running(), c.starts) << c.settings;
  }
}

TEST(Marquee, FinishesAfterItsPassesUnlessSteered) {
  struct finish_case {
    const char* settings;
    int steps;  // the step that finishes, counted from 1
  } cases[] = {{"marquee-style=alternate marquee-play-count=2", 803}, {"marquee-style=alternate", 40199}};
  for (const finish_case& c : cases) {
    marquee_page p(c.settings);
    int finished_at = 0;
    for (int i = 1; i <= 50000 && !finished_at; ++i)
      if (p.ctl()->step(p.v(), p.m()) == 0) finished_at = i;
    EXPECT_EQ(finished_at, c.steps) << c.settings;
  }
  // The pointer over it keeps it going past its count.
  marquee_page p("marquee-style=alternate marquee-play-count=1");
  p.move({p.middle(u"m").x + 90, p.middle(u"m").y});
  for (int i = 0; i < 1000; ++i) ASSERT_NE(p.ctl()->step(p.v(), p.m()), 0u);
  EXPECT_GE(p.ctl()->passes, 2);
}

TEST(Marquee, PointerZones) {
  marquee_page p("");
  gool::rect box = p.m()->padding_box(p.v(), 4);
  struct zone_case {
    int eighth;
    int32_t speed, direction;
  } cases[] = {{0, 3, 0}, {1, 2, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}, {5, 1, 1}, {6, 2, 1}, {7, 3, 1}};
  for (const zone_case& c : cases) {
    p.move({box.left + c.eighth * 25 + 12, box.top + 20});
    EXPECT_EQ(p.ctl()->speed_override, c.speed) << c.eighth;
    EXPECT_EQ(p.ctl()->direction_override, c.direction) << c.eighth;
  }
  // Paused in the middle: the step waits 48 ms and nothing moves.
  p.move({box.left + 100, box.top + 20});
  int before = p.position();
  EXPECT_EQ(p.ctl()->step(p.v(), p.m()), 48u);
  EXPECT_EQ(p.position(), before);
  // The far right eighth runs forward fast.
  p.move({box.left + 195, box.top + 20});
  EXPECT_EQ(p.ctl()->step(p.v(), p.m()), 16u);
  EXPECT_EQ(p.position(), before + 1);
  p.move({box.right + 50, box.top + 20});
  EXPECT_EQ(p.ctl()->speed_override, marquee_ctl::not_set);
  EXPECT_EQ(p.ctl()->direction_override, marquee_ctl::not_steering);
}

// A marquee of no width: the pointer does not steer, and stepping neither divides by zero nor
// runs away.
TEST(Marquee, ZeroSizeDoesNotSteer) {
  marquee_page p("", "width:0; height:0");
  html::behavior::marquee_ctl* m = p.ctl();
  tool::handle<html::event_mouse> move(new html::event_mouse(p.m(), html::event_mouse::mouse_move));
  m->on_mouse(p.v(), p.m(), *move);
  EXPECT_EQ(m->direction_override, marquee_ctl::not_steering);
  EXPECT_EQ(m->speed_override, marquee_ctl::not_set);
  for (int i = 0; i < 2000; ++i) m->step(p.v(), p.m());
}

TEST(Marquee, StickyScrollAttachesNothingAndDetachRewinds) {
  controls_page p("<div id=s style='behavior:sticky-scroll'>text</div>");
  // Only the test's logger.
  ASSERT_TRUE(p.at(u"s")->behaviors);
  EXPECT_FALSE(p.at(u"s")->behaviors->next);
  marquee_page q("");
  q.draw();
  q.run(200);
  EXPECT_GT(q.position(), 0);
  tool::handle<marquee_ctl> m(q.ctl());
  q.m()->detach_behavior(q.v(), m.ptr());
  EXPECT_EQ(q.position(), 0);
  EXPECT_FALSE(m->is_running());
}

}  // namespace
