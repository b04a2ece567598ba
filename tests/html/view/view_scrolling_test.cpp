// Scrolling of elements: rectangles brought into view (the cases of one scroller, and a nested
// target through two scrollers), deferred requests run by the flush, the wheel (a notch is 18%
// of the viewport, Shift sideways, Ctrl left alone, the inner scroller first), animated wheel
// steps on the manual clock, and the scroll keys on the focused scroller.
#include <string>
#include <vector>

#include "html/dom/element.h"
#include "html/view/event_scroll.h"
#include "input_fixture.h"

namespace {

using input_test::input_page;

// Counts the "scroll" notices that reach an element.
class scroll_notice_counter : public html::ctl {
public:
  explicit scroll_notice_counter(int& count) : count(count) { subscriptions = 0x8; }
  bool on_scroll(html::view*, html::element*, html::event& e) override {
    // Other event types can arrive through the same method, so just this one is counted.
    if (e.get_type() == 13) ++count;
    return false;
  }
  int& count;
};

// Scrollers with animation turned off reach their final position within the call, which lets the
// tests check it directly. The smooth one leaves the setting out and is used for the animated
// wheel. The box has a tabindex so that it can take the focus for the key test.
const char* scroll_markup =
    "<html><head><style>body { margin: 0 } div { display: block }"
    "#box { width: 200px; height: 100px; overflow: auto; scroll-manner-x: scroll-manner(animation: false);"
    " scroll-manner-y: scroll-manner(animation: false) }"
    "#big { width: 1000px; height: 1000px }"
    "#outer { height: 200px; overflow-y: auto; scroll-manner-y: scroll-manner(animation: false) }"
    "#inner { height: 100px; overflow-y: auto; scroll-manner-y: scroll-manner(animation: false) }"
    "#side { width: 100px; height: 50px; overflow-x: auto; overflow-y: hidden;"
    " scroll-manner-x: scroll-manner(animation: false) }"
    "#smooth { height: 100px; overflow-y: auto }"
    "</style></head><body>"
    "<div id=box tabindex=0><div id=big></div></div>"
    "<div id=outer><div style='height:300px'></div>"
    "<div id=inner><div style='height:400px'></div><div id=mid style='height:20px'></div>"
    "<div style='height:600px'></div><div id=deep style='height:20px'></div></div>"
    "<div style='height:500px'></div></div>"
    "<div id=side><div style='width:1000px; height:10px'></div></div>"
    "<div id=smooth><div style='height:3000px'></div></div>"
    "</body></html>";

gool::point at(input_page& p, const char16_t* id) { return p.at(id)->get_scroll_position(p.v()); }

// Puts a scroller at a known position without animation, as a starting point or as the step under
// test.
void scroll_instantly(input_page& p, const char16_t* id, gool::point to) {
  p.v()->on_scroll(to, p.at(id), html::view::scroll_instant, false, false);
}

TEST(ViewScrolling, RectanglesComeIntoViewOfOneScroller) {
  input_page p(scroll_markup, 400, 2000);
  html::element* box = p.at(u"box");
  gool::rect vr = box->get_viewport_rect(p.v());
  gool::point origin = box->get_position_in_view(p.v());
  // Moves the viewport rectangle from the element's own coordinates into the view's, which is what
  // the scrolling call is given.
  vr.offset(origin.x, origin.y);
  const int w = vr.width(), h = vr.height();
  ASSERT_GT(w, 50);
  ASSERT_GT(h, 50);
  // Every case starts from 300, 300, and the content is large enough that no result is clamped. An
  // area ending at h + 30 lies 30 below the viewport and gives 330; one starting at -50 gives 250.
  // Oversized areas differ by axis: one too tall and wholly below aligns its top, giving 300 + h +
  // 10, while one too wide and wholly to the right aligns its right edge, giving 300 + 3w - w.
  struct scroll_case {
    const char* name;
    gool::rect area;  // relative to the viewport's top left
    bool align;
    gool::point expected;
  } cases[] = {
      {"visible stays", {10, 10, 20, 20}, false, {300, 300}},
      {"visible aligned to the top", {10, 10, 20, 20}, true, {300, 310}},
      {"above comes down", {10, -50, 20, -40}, false, {300, 250}},
      {"below comes up to the bottom", {10, h + 10, 20, h + 30}, false, {300, 330}},
      {"taller and overlapping stays", {10, -50, 20, h + 50}, false, {300, 300}},
      {"taller and below starts at its top", {10, h + 10, 20, h * 3}, false, {300, 300 + h + 10}},
      {"wider and overlapping stays", {-50, 10, w + 50, 20}, false, {300, 300}},
      {"wholly left aligns its left", {-100, 10, -80, 20}, false, {200, 300}},
      {"wholly right aligns its right", {w + 10, 10, w + 30, 20}, false, {330, 300}},
      {"wider and wholly right aligns its right", {w + 10, 10, w * 3, 20}, false, {300 + 2 * w, 300}},
  };
  for (const scroll_case& c : cases) {
    // Resets the position, since each case would otherwise start where the previous one ended.
    scroll_instantly(p, u"box", {300, 300});
    gool::rect r = c.area;
    r.offset(vr.left, vr.top);
    p.v()->scroll_to_view(box, r, c.align, html::view::scroll_instant, true);
    EXPECT_EQ(at(p, u"box"), c.expected) << c.name;
  }
}

TEST(ViewScrolling, ScrollingToTheCurrentPositionSendsNothing) {
  input_page p(scroll_markup, 400, 2000);
  int notices = 0;
  p.at(u"box")->attach_behavior(p.v(), new scroll_notice_counter(notices));
  // Moves from 0, 0 along one axis, hence one notice.
  scroll_instantly(p, u"box", {0, 40});
  EXPECT_EQ(notices, 1);
  scroll_instantly(p, u"box", {0, 40});
  EXPECT_EQ(notices, 1);
  // Both axes change, and each sends its own notice, taking the count from 1 to 3.
  scroll_instantly(p, u"box", {30, 50});
  EXPECT_EQ(notices, 3);
}

TEST(ViewScrolling, NestedTargetScrollsTheInnerScrollerThenTheOuter) {
  // The inner scroller starts 300 pixels down the outer one, and mid lies at 400 to 420 inside it.
  // Unaligned, its bottom meets the inner bottom at 420 - 100 = 320; it then sits at 380 to 400 in
  // the outer content, which scrolls to 400 - 200 = 200. Aligned, the inner one scrolls to 400,
  // the target sits at 300 to 320, and the outer one needs only 320 - 200 = 120.
  struct request_case {
    const char16_t* target;
    bool align;
    int inner, outer;
  } cases[] = {
      // Inner content 1040 high in a 100-pixel viewport: 940 at most.
      {u"deep", false, 940, 200},
      {u"mid", false, 320, 200},
      // Only the scroller itself aligns the target with its top; the outer one shows it at its bottom.
      {u"mid", true, 400, 120},
  };
  for (const request_case& c : cases) {
    // A new page for each case, so both scrollers start at zero.
    input_page p(scroll_markup, 400, 2000);
    p.v()->request_scroll_into_view(p.at(c.target), c.align, html::view::scroll_instant);
    // The request is only recorded at this point; the idle pass below carries it out and empties
    // the list.
    EXPECT_EQ(p.v()->updates.scroll_requests.length(), 1u);
    p.v()->on_idle();
    EXPECT_TRUE(p.v()->updates.scroll_requests.is_empty());
    EXPECT_EQ(at(p, u"inner").y, c.inner) << c.align;
    EXPECT_EQ(at(p, u"outer").y, c.outer) << c.align;

  }
}

TEST(ViewScrolling, RepeatedRequestKeepsOneEntryWithTheLastArguments) {
  input_page p(scroll_markup, 400, 2000);
  p.v()->request_scroll_into_view(p.at(u"mid"), true, html::view::scroll_animated);
  p.v()->request_scroll_into_view(p.at(u"mid"), false, html::view::scroll_instant);
  ASSERT_EQ(p.v()->updates.scroll_requests.length(), 1u);
  EXPECT_EQ(p.v()->updates.scroll_requests[0].kind, 0);
  // The entry carries the arguments of the second call, not those of the first.
  EXPECT_EQ(p.v()->updates.scroll_requests[0].value, html::view::scroll_instant);
  p.v()->on_idle();
  // 320 shows the target at the bottom of the scroller; the aligned first request would have given
  // 400.
  EXPECT_EQ(at(p, u"inner").y, 320);
}

TEST(ViewScrolling, FocusingAnElementBelowTheFoldScrollsItIntoView) {
  input_page p(
      "<html><head><style>body { margin: 0 } div { display: block } #list { height: 100px; overflow-y: auto;"
      " scroll-manner-y: scroll-manner(animation: false) } #far { height: 20px }</style></head>"
      "<body><div id=list><div style='height:500px'></div><div id=far tabindex=0></div></div></body></html>");
  // The target lies at 500 to 520 in a 100-pixel viewport, so bringing its bottom into view takes
  // 520 - 100 = 420. The position is read after the idle pass, which runs deferred scroll
  // requests.
  p.v()->set_focus(p.at(u"far"), 2, false);
  p.v()->on_idle();
  EXPECT_EQ(at(p, u"list").y, 420);
}

// Wheel records: movement packed as the window layer packs it (y low, x high; 120 a notch).
bool wheel(input_page& p, int x, int y, int dx, int dy, uint32_t keys = 0) {
  // Each movement is narrowed to 16 bits before it is widened again. Otherwise the sign bits of a
  // negative vertical value would spill into the horizontal half: -120 has to become 0xFF88 and
  // nothing more.
  uint32_t packed = uint32_t(uint16_t(int16_t(dy))) | uint32_t(uint16_t(int16_t(dx))) << 16;
  return p.v()->on_mouse(6, packed, keys, {x, y}, 4);
}

TEST(ViewScrolling, WheelNotchesScrollByTheirStep) {
  // An expected value of -1 stands for one notch along that axis and is worked out from the
  // measured viewport, because the box loses some room to its scroll bars. The sideways scroller
  // has no vertical bar, so its 100 pixels give a fixed 18.
  struct wheel_case {
    const char* name;
    int dx, dy;
    uint32_t keys;
    const char16_t* scroller;
    bool handled;
    gool::point expected;
  } cases[] = {
      // The box's viewport is 100 high less its horizontal bar, and 200 wide less its vertical one.
      {"one notch down", 0, -120, 0, u"box", true, {0, -1}},
      {"Shift turns it sideways", 0, -120, 0x2, u"box", true, {-1, 0}},
      {"Ctrl is left alone", 0, -120, 0x1, u"box", false, {0, 0}},
      {"sideways-only scroller takes a vertical wheel sideways", 0, -120, 0, u"side", true, {18, 0}},
  };
  for (const wheel_case& c : cases) {
    input_page p(scroll_markup, 400, 2000);
    html::element* e = p.at(c.scroller);
    gool::point origin = e->get_position_in_view(p.v());
    gool::point over{origin.x + 20, origin.y + 10};
    // The pointer is placed over the scroller first, so that the wheel record arrives at the
    // element already under it.
    p.move(over.x, over.y);
    EXPECT_EQ(wheel(p, over.x, over.y, c.dx, c.dy, c.keys), c.handled) << c.name;
    gool::rect vr = e->get_viewport_rect(p.v());
    gool::point expected = c.expected;
    // Adding a half before the cut rounds to the nearest pixel: a viewport of 85 gives 15.3 and so
    // 15.
    if (expected.y == -1) expected.y = int(vr.height() * 0.18f + 0.5f);
    if (expected.x == -1) expected.x = int(vr.width() * 0.18f + 0.5f);
    EXPECT_EQ(at(p, c.scroller), expected) << c.name;

  }
}

TEST(ViewScrolling, WheelOverANestedScrollerScrollsTheInnerOneUntilItsEnd) {
  input_page p(scroll_markup, 400, 2000);
  // Brings the inner scroller to the top of the outer viewport, so the pointer can be placed over
  // it. It also leaves the outer one room to move both ways, so an unwanted scroll would show.
  scroll_instantly(p, u"outer", {0, 300});
  html::element* inner = p.at(u"inner");
  gool::point o = inner->get_position_in_view(p.v());
  p.move(o.x + 20, o.y + 50);
  // Far more notches than needed: at 18 pixels each the inner end at 940 is reached with the 53rd.
  // The rest are still reported as handled, but the outer scroller stays where it is.
  for (int i = 0; i < 80; ++i) EXPECT_TRUE(wheel(p, o.x + 20, o.y + 50, 0, -120));
  EXPECT_EQ(at(p, u"inner").y, 940);
  EXPECT_EQ(at(p, u"outer").y, 300);
}

TEST(ViewScrolling, AnimatedWheelCoversAThirdOfTheRestPerFrame) {
  input_page p(scroll_markup, 400, 2000);
  html::element* smooth = p.at(u"smooth");
  gool::point o = smooth->get_position_in_view(p.v());
  p.move(o.x + 20, o.y + 50);
  // 100 pixels a viewport: a notch is 18; 300 pixels take 16.67 notches (2000 units).
  ASSERT_TRUE(wheel(p, o.x + 20, o.y + 50, 0, -2000));
  std::vector<int> moves;
  int last = 0;
  // Runs until the animator is gone. The limit of 100 frames keeps an animation that never ends
  // from hanging the test.
  for (int frame = 0; frame < 100 && smooth->find_scroll_animator(); ++frame) {
    winapi_testing::advance_clock(16);
    p.v()->step_animations(p.v()->get_time());
    int y = at(p, u"smooth").y;
    moves.push_back(y - last);
    last = y;
  }
  // The check below copies the first three moves, so fewer than three must stop the test here.
  ASSERT_GE(moves.size(), 3u);
  // Each frame covers a third of what is left, cut to whole pixels: 300 gives 100, the remaining
  // 200 gives 66, and the remaining 134 gives 44.
  EXPECT_EQ(std::vector<int>(moves.begin(), moves.begin() + 3), (std::vector<int>{100, 66, 44}));
  // The animation has to end exactly on the target, although repeated thirds alone would always
  // fall a little short of it.
  EXPECT_EQ(last, 300);
}

bool key(input_page& p, uint32_t code) { return p.v()->on_key(0, code, 0, -1); }

TEST(ViewScrolling, KeysScrollTheFocusedScroller) {
  input_page p(scroll_markup, 400, 2000);
  html::element* box = p.at(u"box");
  // The keys carry no target of their own, so the box needs the focus before any are sent.
  p.v()->set_focus(box, 1, false);
  html::scroll_info info;
  // The sizes are taken from the scroller itself because its bars reduce the viewport by an amount
  // the test does not fix.
  box->get_scroll_info(p.v(), info);
  const int vh = info.viewport.height, vw = info.viewport.width;
  const int last_y = info.content.bottom - vh;
  // The cases run in sequence on one page, each starting where the previous one ended, so their
  // order matters. With a viewport 85 high, ArrowDown would reach 8 and PageDown then 93. Home
  // resets just the vertical position and keeps the step made by ArrowRight.
  struct key_case {
    uint32_t key;
    bool handled;
    gool::point expected;
  } cases[] = {
      {265, false, {0, 0}},            // ArrowUp at the top
      {264, true, {0, vh / 10}},       // ArrowDown: a tenth of the viewport
      {267, true, {0, vh / 10 + vh}},  // PageDown: a whole viewport
      {269, true, {0, last_y}},        // End
      {267, false, {0, last_y}},       // PageDown at the end
      {262, true, {vw / 10, last_y}},  // ArrowRight
      {268, true, {vw / 10, 0}},       // Home
  };
  for (const key_case& c : cases) {
    // A key that cannot move the scroller any further is reported as not handled, as with ArrowUp
    // at the top and PageDown at the end.
    EXPECT_EQ(key(p, c.key), c.handled) << c.key;
    EXPECT_EQ(at(p, u"box"), c.expected) << c.key;
  }
}

}  // namespace
