// Style changes animate in a frame window at times the manual clock sets: a hover transition
// shows the colours in between on the window's pixels and turns back from the colour reached;
// keyframe animations run their iterations in their directions after their delay (again when
// played again) and long or endless runs keep going, their colours reaching the children that
// inherit them; a snapshot effect blends, plays back when the hover leaves early, and draws
// nothing when the element is too large for a bitmap.
#include <cmath>

#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/paint/effect_animator.h"
#include "html/style/style.h"
#include "html/style/style_property.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

class WindowTransitions : public WindowFixture {
protected:
  void open(const char* markup) {
    winapi_testing::reset_input();
    w = make_frame(100, 60);
    hwnd = w->get_hwnd();
    ASSERT_TRUE(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(w->load_url(markup));
    pump();
  }
  void TearDown() override {
    if (w) w->unload_document(true);
    w.reset();
    winapi_testing::reset_input();
    WindowFixture::TearDown();
  }
  void move_to(int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    winapi_testing::mouse_move(p);
    pump();
  }
  // The pixel after the window painted what is due now.
  uint32_t pixel_at(int x, int y) {
    pump();
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    return winapi_testing::backing_image(hwnd).at(x, y);
  }
  html::element* at(const char16_t* id) { return w->current_document->find_by_id(tool::wchars(id)); }
  // The pointer off the window: the 40 ms pointer poll takes the hover away.
  void leave() {
    winapi_testing::mouse_move(POINT{1000, 900});
    pump();
    advance(40);
    advance(10);
  }
  // The clock moved on frame by frame, as the window's 10 ms frame timer sees it.
  static void run(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) advance(10);
  }
  // The element's used width in CSS pixels.
  int used_width(const char16_t* id) {
    html::length l;
    l.from_value(html::get_style_property_by_name(*at(id)->used_style, "width"), html::length::mode_pixels);
    return int(std::lround(l.stored() / 1000.0));
  }
  tool::handle<d2d::frame_window> w;
  HWND hwnd = nullptr;
};

const char* hover_transition_page =
    "data:text/html,<html style='margin:0;padding:0;background:white'><head><style>"
    "body { margin:0; padding:0 } #b { width:50px; height:40px; background-color:black; "
    "transition: background-color 400ms linear } #b:hover { background-color:blue }"
    "</style></head><body><div id=b></div></body></html>";

bool transition_near(uint32_t got, uint32_t want) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 8) return false;
  return true;
}

TEST_F(WindowTransitions, HoverColourPassesThroughIntermediateColoursAndTurnsBack) {
  open(hover_transition_page);
  EXPECT_EQ(pixel_at(20, 20), 0xFF000000u);
  move_to(20, 20);
  advance(100);
  uint32_t quarter = pixel_at(20, 20);
  EXPECT_TRUE(transition_near(quarter, 0xFF000040u)) << std::hex << quarter;
  advance(100);
  uint32_t half = pixel_at(20, 20);
  EXPECT_TRUE(transition_near(half, 0xFF000080u)) << std::hex << half;
  // Leaving on the way: back from the colour reached, not from the end colour.
  leave();
  uint32_t turned = pixel_at(20, 20) & 0xFF;
  EXPECT_GT(turned, 0x70u);
  EXPECT_LT(turned, 0xB0u);
  advance(200);
  uint32_t back = pixel_at(20, 20) & 0xFF;
  EXPECT_LT(back, turned);
  EXPECT_GT(back, 0u);
  advance(400);
  EXPECT_EQ(pixel_at(20, 20), 0xFF000000u);
  EXPECT_FALSE(w->has_animations());
  EXPECT_EQ(pixel_at(70, 20), 0xFFFFFFFFu);
}

const char* keyframes_page =
    "data:text/html,<html><head><style>"
    "@keyframes grow { from { width: 10px } to { width: 110px } }"
    "div { height: 5px; width: 10px }"
    "#alternate { animation: grow 100ms linear 2 alternate }"
    "#reverse { animation: grow 100ms linear reverse }"
    "#delayed { animation: grow 100ms 50ms linear }"
    "#unknown { animation: shrink 100ms linear }"
    "</style></head><body><div id=alternate></div><div id=reverse></div><div id=delayed></div>"
    "<div id=unknown></div></body></html>";

TEST_F(WindowTransitions, KeyframeIterationsDirectionsAndDelays) {
  open(keyframes_page);
  struct {
    uint32_t run;
    int alternate, reverse, delayed;
  } checks[] = {
      {30, 40, 80, 10},   // the delayed one waits
      {50, 90, 30, 40},
      {50, 80, 10, 90},   // the second iteration runs backward; the reversed one has ended
      {100, 10, 10, 10},  // all done: the computed width again
  };
  uint32_t t = 0;
  for (const auto& c : checks) {
    run(c.run);
    t += c.run;
    SCOPED_TRACE(t);
    EXPECT_EQ(used_width(u"alternate"), c.alternate);
    EXPECT_EQ(used_width(u"reverse"), c.reverse);
    EXPECT_EQ(used_width(u"delayed"), c.delayed);
    EXPECT_EQ(used_width(u"unknown"), 10);
  }
  EXPECT_FALSE(w->has_animations());
}

const char* keyframes_long_run_page =
    "data:text/html,<html><head><style>"
    "@keyframes grow { from { width: 10px } to { width: 110px } }"
    "@keyframes walk { 0% { width: 10px } 30% { width: 40px } 60% { width: 70px } 100% { width: 110px } }"
    "div { height: 5px; width: 10px }"
    "#delayed { animation: grow 100ms 50ms linear }"
    // 3 segments x 1431655765 iterations + 1 is 2^32: the count must not wrap to nothing.
    "#many { animation: walk 100ms linear 1431655765 }"
    "#endless { animation: grow 100ms linear infinite }"
    "</style></head><body><div id=delayed></div><div id=many></div><div id=endless></div></body></html>";

TEST_F(WindowTransitions, KeyframeReplayWaitsForItsDelayAndLongRunsKeepGoing) {
  open(keyframes_long_run_page);
  html::element* delayed = at(u"delayed");
  tool::handle<html::animation> first_run = delayed->animations;
  ASSERT_TRUE(first_run);
  run(50);
  EXPECT_EQ(used_width(u"many"), 60);
  run(150);
  EXPECT_FALSE(delayed->animations);
  // Played again, it waits for its delay once more, and only once.
  w->start_element_animation(delayed, first_run.ptr());
  run(30);
  EXPECT_EQ(used_width(u"delayed"), 10);
  run(50);
  EXPECT_EQ(used_width(u"delayed"), 40);
  // Well into later iterations both long runs still animate.
  run(1000 - 280 + 30);
  EXPECT_EQ(used_width(u"many"), 40);
  EXPECT_EQ(used_width(u"endless"), 40);
  EXPECT_TRUE(at(u"many")->animations);
  EXPECT_TRUE(at(u"endless")->animations);
}

TEST_F(WindowTransitions, AnimatedColourReachesTheChildrenThatInheritIt) {
  open("data:text/html,<html><head><style>"
       "@keyframes tint { from { color: black } to { color: blue } }"
       "#parent { animation: tint 100ms linear }"
       "</style></head><body><div id=parent><p id=child>x</p><p id=own style='color: red'>y</p></div></body></html>");
  run(50);
  uint32_t child = gool::resolve_color(at(u"child")->used_style->color);
  EXPECT_TRUE(transition_near(child, 0xFF000080u)) << std::hex << child;
  EXPECT_EQ(gool::resolve_color(at(u"own")->used_style->color), 0xFFFF0000u);
  run(60);
  EXPECT_FALSE(at(u"parent")->animations);
  EXPECT_EQ(at(u"child")->used_style->color, at(u"parent")->used_style->color) << "back to the computed colour";
}

const char* effect_page =
    "data:text/html,<html style='margin:0;padding:0;background:white'><head><style>"
    "body { margin:0; padding:0 } div { width:40px; height:40px; background-color:red; "
    "transition: blend 400ms linear } div:hover { background-color:blue }"
    "</style></head><body><div id=e></div></body></html>";

TEST_F(WindowTransitions, SnapshotEffectBlendsAndPlaysBack) {
  open(effect_page);
  EXPECT_EQ(pixel_at(20, 20), 0xFFFF0000u);
  move_to(20, 20);
  advance(200);
  uint32_t mid = pixel_at(20, 20);
  EXPECT_GT(mid & 0xFF, 0x30u) << std::hex << mid;
  EXPECT_GT((mid >> 16) & 0xFF, 0x30u) << std::hex << mid;
  // Leaving on the way plays the effect back from where it was.
  leave();
  advance(100);
  uint32_t back = pixel_at(20, 20);
  EXPECT_GT((back >> 16) & 0xFF, (mid >> 16) & 0xFF) << std::hex << back;
  EXPECT_LT(back & 0xFF, mid & 0xFF) << std::hex << back;
  advance(400);
  EXPECT_EQ(pixel_at(20, 20), 0xFFFF0000u);
  EXPECT_FALSE(w->has_animations());
}

TEST_F(WindowTransitions, EffectOnAnElementTooLargeForABitmapDrawsNothing) {
  open("data:text/html,<html style='margin:0;padding:0'><head><style>"
       "body { margin:0; padding:0 } div { width:20000px; height:40px; background-color:red; "
       "transition: blend 400ms linear } div:hover { background-color:blue }"
       "</style></head><body><div></div></body></html>");
  move_to(20, 20);
  EXPECT_EQ(pixel_at(20, 20), 0xFF0000FFu);
  EXPECT_FALSE(w->has_animations());
}

// A DOM change applied "animated" with an explicit effect: the change takes place at once and
// the old picture of the content slides out of the way over the effect's duration.
TEST_F(WindowTransitions, ChangeAppliedAnimatedPlaysItsEffect) {
  open("data:text/html,<html style='margin:0;padding:0;background:white'><head><style>"
       "body { margin:0; padding:0 } div { width:40px; height:40px } p { display:block; margin:0; height:40px; "
       "background-color:red } .on p { background-color:blue }</style></head><body><div id=e><p></p></div></body></html>");
  html::transition_item timing;
  timing.forward_duration = 100;
  html::animated_effect effect(timing, html::transition_effect_code("remove-left"));
  html::element* e = at(u"e");
  auto worker = html::update_element_animated(
      w.ptr(), e,
      [](html::view* v, html::element* el) { return el->set_attribute(html::attribute::id_class, u"on", v); },
      html::animated_effect_pool::get(effect).ptr(), html::effect_animator::forward);
  ASSERT_TRUE(worker);
  advance(50);
  // Half-way: the old red picture has moved 20 pixels to the left over the new blue one.
  EXPECT_EQ(pixel_at(10, 20), 0xFFFF0000u);
  EXPECT_EQ(pixel_at(30, 20), 0xFF0000FFu);
  advance(60);
  EXPECT_EQ(pixel_at(10, 20), 0xFF0000FFu);
  EXPECT_FALSE(w->has_animations());
}

}  // namespace
}  // namespace mswin::testing
