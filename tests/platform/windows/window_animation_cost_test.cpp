// What running animations cost a frame window: 200 elements, each with a keyframe animation
// of its colours, stepped and painted for 100 frames, in thread CPU time. Each frame writes the
// animated values into the used styles; a cascade or a whole-style copy per element and frame
// would show here.
#include <cstdio>
#include <string>

#include "html/dom/document.h"
#include "html/style/style.h"
#include "support/thread_cpu_time.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

class WindowAnimationCost : public WindowFixture {
protected:
  void TearDown() override {
    if (w) w->unload_document(true);
    w.reset();
    WindowFixture::TearDown();
  }
  tool::handle<d2d::frame_window> w;
};

std::string cost_page(int elements) {
  std::string page =
      "data:text/html,<html><head><style>"
      "@keyframes pulse { from { background-color: red; opacity: 1 } to { background-color: blue; opacity: 0.5 } }"
      "div { width: 8px; height: 2px; animation: pulse 1600ms linear infinite }"
      "</style></head><body>";
  for (int i = 0; i < elements; ++i) page += "<div><span>x</span></div>";
  return page + "</body></html>";
}

TEST_F(WindowAnimationCost, TwoHundredAnimatedElementsForAHundredFrames) {
  w = make_frame(200, 400);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  ASSERT_TRUE(w->load_url(cost_page(200).c_str()));
  pump();
  html::element* body = w->current_document->get_body();
  ASSERT_TRUE(body);
  html::element* first = body->get_first_element_child();
  ASSERT_TRUE(first && first->animations);
  double start = test_support::thread_cpu_seconds();
  for (int frame = 0; frame < 100; ++frame) advance(10);
  double seconds = test_support::thread_cpu_seconds() - start;
  std::printf("200 animated elements, 100 frames: %.3f s thread CPU\n", seconds);
  EXPECT_TRUE(first->animations);
  EXPECT_NE(gool::resolve_color(first->used_style->background_color), 0xFFFF0000u) << "the colours moved on";
  // Measured at 4.5 s here; with a cascade and a whole-style copy per element and frame, 15 s.
  EXPECT_LT(seconds, 10.0);
}

}  // namespace
}  // namespace mswin::testing
