// Swipes by injected drags on the manual clock: the announced direction and the press that
// announced it, the limits of time and axis, panning an element that scrolls and its coasting.
#include <gtest/gtest.h>

#include <vector>

#include "controls_page.h"
#include "html/behaviors/swipe_ctl.h"
#include "html/dom/element.h"
#include "sysinfoapi.h"

namespace {

using controls_test::controls_page;

// Logs the swipes reaching its element as their reasons.
class swipe_logger : public html::ctl {
public:
  swipe_logger(std::string& log, html::element*& source) : log(log), last_source(source) { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& ev) override {
    if (ev.is_sinking() || ev.get_type() != html::behavior::swipe_touch_ctl::swipe_event) return false;
    log += std::to_string(ev.get_reason());
    last_source = ev.get_source();
    return false;
  }
  std::string& log;
  html::element*& last_source;
};

struct swipe_page : controls_page {
  explicit swipe_page(const char* box_style)
      : controls_page(std::string("<div id=s style='behavior:swipe; width:200px; height:100px; ") + box_style +
                      "'><div style='width:1000px; height:20px'>wide</div></div>") {
    at(u"s")->attach_behavior(v(), new swipe_logger(swipes, last_source));
  }
  // A press at the box's middle, moves by the steps (dx, dy, milliseconds before), a release.
  void drag(const std::vector<std::array<int, 3>>& steps) {
    gool::point p = middle(u"s");
    down(p);
    for (const auto& [dx, dy, dt] : steps) {
      winapi_testing::advance_clock(DWORD(dt));
      p.x += dx;
      p.y += dy;
      move(p, 1);
    }
    up(p);
    settle();
  }
  std::string swipes;
  html::element* last_source = nullptr;
};

TEST(Swipe, DirectionsAndLimits) {
  struct swipe_case {
    const char* name;
    std::vector<std::array<int, 3>> steps;
    const char* reasons;
  } cases[] = {
      {"left", {{-20, 1, 30}, {-20, 0, 30}, {-20, -1, 30}, {-20, 0, 30}}, "4"},
      {"right", {{20, 0, 30}, {20, 0, 30}, {20, 0, 30}, {20, 0, 30}}, "6"},
      {"up", {{0, -10, 20}, {0, -10, 20}, {0, -10, 20}, {0, -10, 20}}, "8"},
      {"down", {{1, 10, 20}, {0, 10, 20}, {0, 10, 20}, {0, 10, 20}}, "2"},
      {"one press announces once", {{-20, 0, 30}, {-20, 0, 30}, {-20, 0, 30}, {-20, 0, 30}, {-20, 0, 30}, {-20, 0, 30}}, "4"},
      {"three samples", {{-20, 0, 30}, {-20, 0, 30}, {-20, 0, 30}}, ""},
      {"diagonal", {{-30, 10, 30}, {-30, 10, 30}, {-30, 10, 30}, {-30, 10, 30}}, ""},
      {"horizontal within 800 ms", {{-20, 0, 700}, {-20, 0, 700}, {-20, 0, 700}, {-20, 0, 700}}, "4"},
      {"horizontal too slow", {{-20, 0, 801}, {-20, 0, 30}, {-20, 0, 30}, {-20, 0, 30}}, ""},
      {"vertical too slow", {{0, 10, 201}, {0, 10, 20}, {0, 10, 20}, {0, 10, 20}}, ""},
  };
  for (const swipe_case& c : cases) {
    swipe_page p("overflow:hidden");
    p.drag(c.steps);
    EXPECT_EQ(p.swipes, c.reasons) << c.name;
  }
}

TEST(Swipe, ThePressTargetIsTheSourceAndANewPressSwipesAgain) {
  swipe_page p("overflow:hidden");
  for (int press = 0; press < 2; ++press) p.drag({{-20, 0, 30}, {-20, 0, 30}, {-20, 0, 30}, {-20, 0, 30}});
  EXPECT_EQ(p.swipes, "44");
  EXPECT_EQ(p.last_source, p.at(u"s"));
}

// The tick count wraps: a press just before the wrap and quick moves after it still swipe;
// a pause of more than 2^31 ms is a long one, not a negative one.
TEST(Swipe, TickDifferencesAcrossTheWrap) {
  struct wrap_case {
    DWORD before_press, pause;
    const char* reasons;
  } cases[] = {{0xFFFFFFF0u, 30, "4"}, {0, 0x90000000u, ""}};
  for (const wrap_case& c : cases) {
    swipe_page p("overflow:hidden");
    if (c.before_press) winapi_testing::advance_clock(c.before_press - GetTickCount());
    p.drag({{-20, 0, int(c.pause)}, {-20, 0, 30}, {-20, 0, 30}, {-20, 0, 30}});
    EXPECT_EQ(p.swipes, c.reasons) << c.pause;
  }
}

TEST(Swipe, PansAScrollingElementAndCoastsOnRelease) {
  swipe_page p("overflow-x:auto; overflow-y:hidden");
  html::element* s = p.at(u"s");
  ASSERT_TRUE(s->has_horizontal_scrollbar(p.v()));
  s->scroll_x_to(p.v(), 300, false);
  p.drag({{-20, 0, 10}, {-20, 0, 10}, {-20, 0, 10}, {-20, 0, 10}});
  EXPECT_EQ(p.swipes, "");
  int released = s->get_scroll_position(p.v()).x;
  EXPECT_EQ(released, 300 + 80);
  for (int frame = 0; frame < 10; ++frame) {
    winapi_testing::advance_clock(16);
    p.v()->step_animations(p.v()->get_tick_count());
  }
  EXPECT_GT(s->get_scroll_position(p.v()).x, released);
}

}  // namespace
