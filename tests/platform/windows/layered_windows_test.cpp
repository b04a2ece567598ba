// Layered Direct2D windows and popups on the null display: the picture reaches the screen
// through UpdateLayeredWindow, the first frame is read back and a blank one steps the render
// mode down, a paint that cannot finish asks again later, and rounded or shadowed popups blend
// with what is below them.
#include "html/dom/document.h"
#include "html/view/view_callback.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// A host that counts the paints the window could not make.
class counting_host : public html::view_callback {
public:
  // The table below expects one call when a blank picture has used up the render modes. Three lost
  // targets in a row also make the paint fail, but expect no call.
  void paint_failed(html::view*) override { ++failures; }
  int failures = 0;
};

// A frame that counts its layered paints.
class counting_frame : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  // Counts every entry, whether a test calls it or the window does so itself from a paint message
  // or a retry. The count rises before the base call, so failed paints are included.
  bool render_layered() override {
    ++layered_paints;
    return d2d::frame_window::render_layered();
  }
  int layered_paints = 0;
};

// The point (0, 0) belongs to the primary monitor by definition. The layered windows at (200, 100)
// are looked for in its image.
HMONITOR primary() { return MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY); }

class LayeredWindows : public WindowFixture {
protected:
  // The blank read-back and the failing draws are set for the testing API as a whole, not for one
  // window, so a test that stops early would hand them to the next.
  void TearDown() override {
    winapi_testing::blank_gdi_readback(false);
    winapi_testing::fail_end_draws(S_OK, 0);
    WindowFixture::TearDown();
  }
  // A frameless layered window at (200, 100) of 60 x 40 with a red document, shown.
  tool::handle<counting_frame> layered_window() {
    html::window_params p = frame_window_params({200, 100, 260, 140}, true);
    p.style = WS_POPUP;
    tool::handle<counting_frame> w(new counting_frame(p));
    w->create_window();
    EXPECT_TRUE(w->get_hwnd());
    // A function that returns a value can't use ASSERT_TRUE, so a failed creation is passed on as
    // a handle without a window. Callers that go on to use the window should check it.
    if (!w->get_hwnd()) return w;
    windows.push_back(w->get_hwnd());
    w->set_window_rect({200, 100, 260, 140}, true);
    w->set_layered_style(true);
    w->set_window_delegate(host.ptr());
    EXPECT_TRUE(w->load_url("data:text/html,<html style='margin:0;background:rgb(255,0,0)'></html>"));
    ShowWindow(w->get_hwnd(), SW_SHOWNOACTIVATE);
    return w;
  }
  // One host serves all windows of a test, which is why the table test sets its count back to 0
  // for each case.
  tool::handle<counting_host> host{new counting_host()};
};

// Renders by direct call with one fault injected at a time. A blank picture or E_FAIL lowers the
// mode by one, so a hardware window failing once goes from 3 to 2. A lost target keeps the mode
// and is tried again, until the third loss makes the call fail with the mode still 2.
TEST_F(LayeredWindows, TheFirstFrameStepsDownUntilItReadsBack) {
  struct {
    const char* name;
    bool hardware, blank;
    HRESULT failure;
    unsigned failures;
    bool result;
    int mode, host_notes;
  } cases[] = {
      {"drawn on hardware", true, false, S_OK, 0, true, 3, 0},
      {"drawn in software", false, false, S_OK, 0, true, 2, 0},
      {"blank on hardware: 3, 2, 1, then 0 stops", true, true, S_OK, 0, false, 0, 1},
      {"blank in software: 2, 1, then 0 stops", false, true, S_OK, 0, false, 0, 1},
      {"lost target once", false, false, D2DERR_RECREATE_TARGET, 1, true, 2, 0},
      {"hardware failure once", true, false, E_FAIL, 1, true, 2, 0},
      {"lost target three times", false, false, D2DERR_RECREATE_TARGET, 3, false, 2, 0},
  };
  for (const auto& c : cases) {
    // Reported before the window is made, so that its first surface already sees the wanted kind
    // of hardware.
    winapi_testing::report_hardware_direct2d(c.hardware);
    auto w = layered_window();
    ASSERT_TRUE(w->get_hwnd()) << c.name;
    // Rendered from here on only by the calls below.
    w->reset_graphics();
    // Any value but 1 would do for the check further down: it proves that the call itself set
    // first_frame, in failing cases too.
    w->first_frame = 255;
    w->render_mode = c.hardware ? 3 : 2;
    host->failures = 0;
    // Faults are injected after the window was shown and its graphics dropped, so that they meet
    // the call under test instead of being used up by an earlier paint.
    winapi_testing::blank_gdi_readback(c.blank);
    winapi_testing::fail_end_draws(c.failure, c.failures);
    EXPECT_EQ(w->render_layered(), c.result) << c.name;
    EXPECT_EQ(w->render_mode, c.mode) << c.name;
    EXPECT_EQ(w->first_frame, 1) << c.name;
    EXPECT_EQ(host->failures, c.host_notes) << c.name;
    // The point (230, 120) is the middle of the 60 x 40 window at (200, 100). It is compared only
    // for successful paints; a failed one promises nothing about the screen.
    uint32_t shown = winapi_testing::screen_image(primary()).at(230, 120);
    if (c.result) {
      EXPECT_EQ(shown, 0xFFFF0000u) << c.name;
    }
    winapi_testing::blank_gdi_readback(false);
    winapi_testing::fail_end_draws(S_OK, 0);
    // Every case puts its window at the same place, so a red window left over would make the next
    // case's sample pass.
    DestroyWindow(w->get_hwnd());
    pump();
  }
}

TEST_F(LayeredWindows, AFailedLayeredPaintAsksAgainFromTheNextIdlePass) {
  auto w = layered_window();
  pump();
  ASSERT_EQ(winapi_testing::screen_image(primary()).at(230, 120), 0xFFFF0000u) << "painted by WM_PAINT";
  w->reset_graphics();
  // Software: the mode steps 2, 1, 0 and stops after two attempts.
  winapi_testing::fail_end_draws(E_FAIL, 2);
  // The direct call below adds one to this count, so more than paints + 1 means that the window
  // painted again by itself.
  int paints = w->layered_paints;
  EXPECT_FALSE(w->render_layered()) << "a paint that could not finish is a failure";
  advance(window::wakeup_delay_ms);
  int after = w->layered_paints;
  EXPECT_GT(after, paints + 1) << "painted again";
  // A second full delay with the count unchanged shows that the success ended the retries.
  advance(window::wakeup_delay_ms);
  EXPECT_EQ(w->layered_paints, after) << "no spin once painted";
  EXPECT_EQ(winapi_testing::screen_image(primary()).at(230, 120), 0xFFFF0000u);
}

TEST_F(LayeredWindows, AHiddenWindowDoesNotRenderAndDropsItsSurface) {
  auto w = layered_window();
  pump();
  // One failure is left waiting as a probe. If the hidden window drew anything, it would use the
  // failure up, and the later mode check would not find a step down.
  winapi_testing::fail_end_draws(E_FAIL, 1);
  ShowWindow(w->get_hwnd(), SW_HIDE);
  EXPECT_FALSE(w->render_layered());
  ShowWindow(w->get_hwnd(), SW_SHOWNOACTIVATE);
  EXPECT_TRUE(w->render_frame(w->get_document(), true)) << "the injected failure was not used up";
  EXPECT_EQ(w->render_mode, 1) << "a fresh surface, stepped down once";
}

// Covers windows that are not layered. They also give up after three failures, but end at mode 1,
// where the layered path runs down to 0.
TEST_F(LayeredWindows, FrameRenderStepsDownAndAnswersFalseAfterThreeFailures) {
  struct {
    const char* name;
    bool hardware;
    HRESULT failure;
    unsigned failures;
    bool result;
    int mode;
  } cases[] = {
      {"drawn", false, S_OK, 0, true, 2},
      {"lost target once", false, D2DERR_RECREATE_TARGET, 1, true, 2},
      {"hardware failure once", true, E_FAIL, 1, true, 2},
      // A new HWND surface sets the mode to its own kind again: no further step-down.
      {"software failures three times", false, E_FAIL, 3, false, 1},
  };
  for (const auto& c : cases) {
    winapi_testing::report_hardware_direct2d(c.hardware);
    auto w = make_frame(80, 50);
    ShowWindow(w->get_hwnd(), SW_SHOWNOACTIVATE);
    ASSERT_TRUE(w->load_url("data:text/html,<html style='background:rgb(0,0,255)'></html>")) << c.name;
    pump();
    w->reset_graphics();
    w->render_mode = c.hardware ? 3 : 2;
    winapi_testing::fail_end_draws(c.failure, c.failures);
    EXPECT_EQ(w->render_frame(w->get_document(), false), c.result) << c.name;
    EXPECT_EQ(w->render_mode, c.mode) << c.name;
    EXPECT_EQ(w->first_frame, 1) << c.name;
    // Takes away failures not used up, which would otherwise hit the window that the next case
    // makes and loads.
    winapi_testing::fail_end_draws(S_OK, 0);
  }
}

TEST_F(LayeredWindows, RoundedAndShadowedPopupsBlendOnTheScreen) {
  auto w = make_frame(300, 200);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  ASSERT_TRUE(w->load_url(
      "data:text/html,<html style='margin:0;background:white'><body style='margin:0'>"
      "<div id=r style='position:popup;width:80px;height:30px;background:rgb(255,0,0);border-radius:10px'></div>"
      "<div id=s style='position:popup;width:80px;height:30px;background:rgb(255,0,0);"
      "box-shadow:0 0 0 6px rgba(0,0,0,0.5)'></div>"
      "<div style='height:100px'></div><div id=a style='width:50px;height:20px'></div></body></html>"));
  pump();
  struct {
    const char16_t* id;
    const char* name;
  } cases[] = {{u"r", "rounded"}, {u"s", "shadowed"}};
  for (const auto& c : cases) {
    html::element* p = w->get_document()->find_by_id(tool::wchars(c.id, 1));
    html::element* a = w->get_document()->find_by_id(tool::wchars(u"a", 1));
    // The screen is read before the popup opens, since afterwards the pixels below it can't be
    // seen. These are the values the blend is computed from.
    auto before = winapi_testing::screen_image(primary());
    html::popup_placement r;
    r.code = 2;
    ASSERT_TRUE(w->show_popup(p, a, r)) << c.name;
    pump();
    HWND hwnd = w->find_popup(p)->get_hwnd();
    ASSERT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) << c.name;
    // The test does not assume where the popup lands; the sample points come from its actual
    // rectangle.
    RECT box{};
    GetWindowRect(hwnd, &box);
    auto screen = winapi_testing::screen_image(primary());
    int middle = (box.top + box.bottom) / 2;
    EXPECT_EQ(screen.at((box.left + box.right) / 2, middle), 0xFFFF0000u) << c.name;
    // A rounded box leaves its outermost corner to what is below; the shadow's spread darkens
    // what is below by half.
    int x = c.id[0] == u'r' ? box.left : box.left + 1, y = c.id[0] == u'r' ? box.top : middle;
    // The rounded popup is read at its very corner, the shadowed one a pixel inside its left edge
    // at mid height, within the 6 pixel spread.
    uint32_t below = before.at(x, y), shown = screen.at(x, y);
    if (c.id[0] == u'r') {
      ASSERT_EQ(below, 0xFFFFFFFFu) << "the frame's white is below the corner";
    }
    // Compares blue, green and red at shifts 0, 8 and 16 and leaves out the top byte. White below
    // a half black shadow is 255 / 2 = 127, while the rounded corner must keep 255. The tolerance
    // of 2 allows for rounding in the blend.
    for (int shift = 0; shift < 24; shift += 8) {
      int expected = int(below >> shift & 0xFF) / (c.id[0] == u'r' ? 1 : 2);
      EXPECT_NEAR(int(shown >> shift & 0xFF), expected, 2) << c.name << " at " << x << "," << y;
    }
    EXPECT_TRUE(w->close_popup(p, false)) << c.name;
  }
}

}  // namespace
}  // namespace mswin::testing
