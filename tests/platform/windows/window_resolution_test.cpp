// A window's resolution follows its monitor: the 96 DPI primary and a 2560 x 1440 monitor at
// 144 DPI at negative coordinates. Moving across tells the document ("resolutionchange") and
// restyles the system lengths; monitors reporting absurd resolutions are survived.
#include "html/dom/document.h"
#include "html/view/event_behavior.h"
#include "platform/windows/screens.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Notes the names (once, while bubbling) of the behavior events its element receives.
class event_name_recorder : public html::ctl {
public:
  event_name_recorder() { subscriptions = 0x100; }
  // An event can pass an element twice, sinking and then bubbling; skipping the sinking pass makes
  // one event count once. Returning false leaves the event unhandled, so recording does not stop
  // it.
  bool on_event(html::view*, html::element*, html::event& e) override {
    if (!e.is_sinking()) names.push_back(e.get_event_name());
    return false;
  }
  // Compares whole names and returns 0 when nothing matched. Repeats are kept in the list, which
  // is how a second resolution change shows as 2.
  int count(const char16_t* name) const {
    return int(std::count(names.begin(), names.end(), tool::ustring(name)));
  }
  std::vector<tool::ustring> names;
};

class WindowResolution : public DenseMonitorFixture {
protected:
  // A frame on the primary monitor whose box "m" measures two system lengths.
  tool::handle<d2d::frame_window> measuring_frame(const char* width, const char* height) {
    // Both arguments go into the style attribute as they are, so they must be CSS lengths without
    // quotes.
    auto w = make_frame(300, 200);
    std::string url = std::string("data:text/html,<html><body><div id=m style='width: ") + width +
                      "; height: " + height + "'></div></body></html>";
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method has
    // to return the frame.
    EXPECT_TRUE(w->load_url(url.c_str()));
    advance(50);
    return w;
  }
  // Looks the element up anew on each call. The result is used without a null check, so the page
  // must have finished loading.
  static html::element* box(d2d::frame_window* w) { return w->get_document()->find_by_id(tool::wchars(u"m")); }
  // Moves without resizing, so a change of the window's size afterwards comes from the change of
  // resolution and not from this call.
  static void move_to(HWND hwnd, int x, int y) {
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

};

TEST_F(WindowResolution, MovingOntoTheDenseMonitorRescalesTheDocument) {
  auto w = measuring_frame("system-scrollbar-width", "window-caption-height");
  HWND hwnd = w->get_hwnd();
  ASSERT_TRUE(hwnd);
  auto* recorder = new event_name_recorder();
  // The recorder is read through the raw pointer to the end of the test, so the document it is
  // attached to must stay loaded until then.
  w->get_document()->attach_behavior(w.ptr(), recorder);
  EXPECT_EQ(w->get_resolution(), (gool::point{96, 96}));
  EXPECT_EQ(box(w.ptr())->get_size(), (gool::size{17, 31}));
  EXPECT_EQ(get_window_monitor(hwnd), 0);
  RECT before{};
  GetWindowRect(hwnd, &before);

  move_to(hwnd, -1500, -1000);
  advance(50);
  EXPECT_EQ(get_window_monitor(hwnd), 1);
  EXPECT_EQ(w->get_resolution(), (gool::point{144, 144}));
  // At 144 the lengths grow by 1.5 and round: 17 becomes 25.5 and then 26. The caption's parts
  // round one by one, 3 + 3 + 6 + 35, which makes 47.
  EXPECT_EQ(box(w.ptr())->get_size(), (gool::size{26, 47})) << "scroll bar 17 and caption 2 x 2 + 4 + 23 at 144";
  RECT after{};
  GetWindowRect(hwnd, &after);
  EXPECT_EQ(after.left, -1500);
  EXPECT_EQ(after.right - after.left, (before.right - before.left) * 3 / 2) << "the suggested rectangle was taken";
  EXPECT_EQ(recorder->count(u"resolutionchange"), 1);

  move_to(hwnd, 100, 100);
  advance(50);
  EXPECT_EQ(w->get_resolution(), (gool::point{96, 96}));
  // Back at 96 the sizes are exactly the first ones, so they are computed from the system's
  // lengths again and not scaled down from the rounded 26 and 47.
  EXPECT_EQ(box(w.ptr())->get_size(), (gool::size{17, 31}));
  EXPECT_EQ(recorder->count(u"resolutionchange"), 2);
}

TEST_F(WindowResolution, SystemLengthsFollowTheStateAndTheSystem) {
  struct {
    const char *width, *height;
    // The same two lengths are measured in states 1, 3 and 5: the frame is 2 wide in state 1 and 8
    // in the others, and the caption drops from 31 to 23. Not every length rounds up at 144:
    // system-border-width stays 1.
    int state;
    gool::size at_96, at_144;
  } cases[] = {
      {"system-small-icon-width", "system-small-icon-height", 1, {20, 20}, {30, 30}},
      {"system-border-width", "system-3d-border-width", 1, {1, 2}, {1, 3}},
      {"window-button-width", "window-button-height", 1, {44, 30}, {66, 45}},
      {"window-frame-width", "window-caption-height", 1, {2, 31}, {3, 47}},
      {"window-frame-width", "window-caption-height", 3, {8, 23}, {12, 35}},
      {"window-frame-width", "window-caption-height", 5, {8, 23}, {12, 35}},
  };
  for (const auto& c : cases) {
    auto w = measuring_frame(c.width, c.height);
    HWND hwnd = w->get_hwnd();
    ASSERT_TRUE(hwnd);
    w->set_window_state(c.state);
    // The handler is called directly, so both densities are measured while the window stays where
    // it is and in the state just set.
    w->on_resolution_change(96, 96);
    advance(50);
    EXPECT_EQ(box(w.ptr())->get_size(), c.at_96) << c.width << " " << c.height << " state " << c.state;
    w->on_resolution_change(144, 144);
    advance(50);
    EXPECT_EQ(box(w.ptr())->get_size(), c.at_144) << c.width << " " << c.height << " state " << c.state;
    w->set_window_state(1);
  }
}

TEST_F(WindowResolution, AbsurdMonitorResolutions) {
  // The fixture already has monitors 0 and 1, so these two become 2 and 3; index 2 is the one
  // queried below.
  winapi_testing::add_monitor({1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 0);
  winapi_testing::add_monitor({3840, 0, 5760, 1080}, {3840, 0, 5760, 1040}, 10000);
  auto w = measuring_frame("window-caption-height", "10px");
  HWND hwnd = w->get_hwnd();
  ASSERT_TRUE(hwnd);
  move_to(hwnd, 2000, 100);
  advance(50);
  // The expected fallback is asked from the default provider, so the check holds whatever the
  // screen's resolution is.
  gool::point screen = gool::default_resolution_provider().get_resolution();
  EXPECT_EQ(w->get_resolution(), screen) << "a monitor reporting 0 reports nothing";
  html::screen_info info;
  ASSERT_TRUE(get_screen_info(2, info));
  EXPECT_EQ(info.dpi_x, 96) << "left as it was";

  move_to(hwnd, 3900, 100);
  advance(50);
  EXPECT_EQ(w->get_resolution(), (gool::point{10000, 10000}));
  // Each part of the caption is scaled by 10000 / 96 and rounded: 2 gives 208, 4 gives 417 and 23
  // gives 2396. The sum is 3229.
  EXPECT_EQ(box(w.ptr())->get_size().width, 2 * 208 + 417 + 2396);
  w->on_resolution_change(0, 0);
  EXPECT_EQ(w->get_resolution(), (gool::point{10000, 10000})) << "0 from the message is unknown: the monitor's again";
}

}  // namespace
}  // namespace mswin::testing
