// Window state, frame and appearance: the state table (full screen and back), frame kinds,
// blur-behind words, icon, caption and flags against the window's styles, attention against
// the recorded flashes and the tray icon against the recorded icons, a click on it reaching
// the document.
#include <winapi_testing.h>

#include "xdomjs/modules/window_script_fixture.h"

namespace {

// Sets properties of Window.this from script and checks each twice: as script reads it back, and
// as the native window or the testing API's records show it. Every test opens its own page with
// open() and then works on that one window, so a step starts from what the steps before it left
// behind. The native side is asked through style() and ex_style(), the recorded flashes and the
// recorded tray icons. Rows of a table can therefore not be reordered freely: some expect the
// value that an earlier row set.
class WindowAppearance : public WindowScriptFixture {
protected:
  // The page declares "log" as a global because the tray test's handler pushes its line there from
  // script.
  void open() { open_page("<html><body><script>var log = [];</script></body></html>", 300, 200); }
  // Read from the window at each call, since a change of state or flag rewrites the style words; a
  // value kept from earlier would be stale.
  LONG style() { return GetWindowLongW(w->get_hwnd(), GWL_STYLE); }
  LONG ex_style() { return GetWindowLongW(w->get_hwnd(), GWL_EXSTYLE); }
};

// Walks one window through the states. The table ends in full screen on purpose: the checks right
// after it need that state, and the way back to state 1 starts from it.
TEST_F(WindowAppearance, StatesFullScreenAndBack) {
  open();
  EXPECT_EQ(eval("Window.this.state"), "1");
  // Taken before any state is set, as the reference for the frame that must return after full
  // screen.
  LONG framed = style();
  struct state_case {
    int set;
    const char* read;
  };
  // Each pair is the number written and the text read back. Writing 0, shown without activation,
  // reads as "1", because the window is then simply shown; it follows 4 so that there is a hidden
  // window to show. The other rows read back what was written.
  const state_case cases[] = {{3, "3"}, {1, "1"}, {2, "2"}, {1, "1"}, {4, "4"}, {0, "1"}, {5, "5"}};
  for (const state_case& c : cases) {
    eval(("Window.this.state = " + std::to_string(c.set)).c_str());
    pump();
    EXPECT_EQ(eval("Window.this.state"), c.read) << "set " << c.set;
  }
  EXPECT_TRUE(ex_style() & WS_EX_TOPMOST) << "full screen is topmost";
  EXPECT_TRUE(style() & WS_POPUP);
  // The window is still full screen here, so an unchanged "5" shows that the unknown number was
  // not stored.
  eval("Window.this.state = 9");
  EXPECT_EQ(eval("Window.this.state"), "5") << "a state outside the table only notifies";
  eval("Window.this.state = Window.WINDOW_SHOWN");
  pump();
  EXPECT_EQ(eval("Window.this.state"), "1");
  EXPECT_FALSE(ex_style() & WS_EX_TOPMOST);
  // Both words are masked with WS_OVERLAPPEDWINDOW, so only the caption, system menu, sizing
  // border and the two boxes are compared, not bits such as visibility.
  EXPECT_EQ(style() & WS_OVERLAPPEDWINDOW, framed & WS_OVERLAPPEDWINDOW) << "the frame comes back";
  // The 1 thrown by valueOf does not reach the caller; the failed conversion is reported as a
  // TypeError instead.
  EXPECT_EQ(eval("Window.this.state = {valueOf() { throw 1 }}"), "TypeError: int expected");
  eval("Window.this.state = 4");
  EXPECT_EQ(eval("Window.this.state"), "4") << "hidden whatever the show state";
}

TEST_F(WindowAppearance, FrameBlurIconCaptionAndFlags) {
  open();
  // Rows build on each other. 'glassy' is unknown and leaves 'solid-with-shadow' from the row
  // before. In the blur words 'none' wins over 'dark', an unknown word beside a known one is
  // dropped, and a text with no known word, the empty one included, throws and leaves the earlier
  // "dark" in place.
  expect_cases({
      {"Window.this.frameType", "standard"},
      {"Window.this.frameType = 'solid-with-shadow'; Window.this.frameType", "solid-with-shadow"},
      {"Window.this.frameType = 'glassy'; Window.this.frameType", "solid-with-shadow"},
      {"Window.this.frameType = 'standard'; Window.this.frameType", "standard"},
      {"Window.this.blurBehind", "none"},
      {"Window.this.blurBehind = 'dark light'; Window.this.blurBehind", "dark light"},
      {"Window.this.blurBehind = 'light ultra source-desktop'; Window.this.blurBehind", "light ultra source-desktop"},
      {"Window.this.blurBehind = 'dark none'; Window.this.blurBehind", "none"},
      {"Window.this.blurBehind = 'dark bogus'; Window.this.blurBehind", "dark"},
      {"Window.this.blurBehind = 'bogus'", "TypeError: invalid blurbehind value"},
      {"Window.this.blurBehind = ''", "TypeError: invalid blurbehind value"},
      {"Window.this.blurBehind", "dark"},
      {"Window.this.blurBehind = 'inherit'; Window.this.blurBehind", "inherit"},
      {"String(Window.this.icon)", "null"},
      {"Window.this.icon = new Graphics.Image(16, 16, 'red', () => {}); Window.this.icon instanceof Graphics.Image", "true"},
      {"Window.this.icon.width", "16"},
      {"Window.this.icon = 'none'; String(Window.this.icon)", "null"},
      {"Window.this.caption = 42; Window.this.caption", "42"},
      {"Window.this.isActive", "true"},
      {"typeof Window.this.isOnActiveSpace", "boolean"},
      {"Window.this.activate(true)", "true"},
      {"Window.this.animationsEnabled", "true"},
      {"Window.this.animationsEnabled = false; Window.this.animationsEnabled", "false"},
      {"Window.this.update()", "true"},
      {"typeof Window.this.graphicsBackend", "string"},
      {"Window.this.supportsWebGL", "false"},
  });
  EXPECT_EQ(SendMessageW(w->get_hwnd(), WM_GETICON, ICON_BIG, 0), 0) << "a string takes the icon away";
  struct flag_case {
    const char* name;
    // The bit to look for, in the extended style word when "extended" is true, otherwise in the
    // plain one.
    LONG bit;
    bool extended;
  };
  const flag_case flags[] = {{"isResizable", WS_THICKFRAME, false},
                             {"isMaximizable", WS_MAXIMIZEBOX, false},
                             {"isMinimizable", WS_MINIMIZEBOX, false},
                             {"isTopmost", WS_EX_TOPMOST, true},
                             {"isEnabled", WS_DISABLED, false}};
  for (const flag_case& f : flags) {
    std::string name = std::string("Window.this.") + f.name;
    // Off before on, so that each flag is seen to change both ways and the window ends up enabled
    // again.
    for (const char* on : {"0", "1"}) {
      EXPECT_EQ(eval((name + " = " + on + "; " + name).c_str()), on[0] == '1' ? "true" : "false") << f.name;
      bool bit = ((f.extended ? ex_style() : style()) & f.bit) != 0;
      // WS_DISABLED means the opposite of its property, so the expectation is inverted for it:
      // isEnabled = 1 gives true != true, so the bit must be clear, while isResizable = 1 gives
      // true != false, so the bit must be set.
      EXPECT_EQ(bit, (on[0] == '1') != (f.bit == WS_DISABLED)) << f.name << " = " << on;
    }
  }
}

TEST_F(WindowAppearance, AttentionAndTheTrayIcon) {
  open();
  winapi_testing::clear_flash_requests();
  struct flash_case {
    const char* argument;
    DWORD flags;
  };
  // The word is matched whole: 'alerts' is not taken for 'alert' and stops the flashing, as does a
  // call without an argument.
  const flash_case flashes[] = {{"'info'", FLASHW_TRAY | FLASHW_TIMER},
                                {"'information'", FLASHW_TRAY | FLASHW_TIMER},
                                {"'alert'", FLASHW_ALL | FLASHW_TIMER},
                                {"'alerts'", FLASHW_STOP},
                                {"", FLASHW_STOP}};
  for (const flash_case& f : flashes) {
    // Emptied for each row, so that the single request expected below can only come from this
    // row's call.
    winapi_testing::clear_flash_requests();
    EXPECT_EQ(eval((std::string("Window.this.requestAttention(") + f.argument + ")").c_str()), "true") << f.argument;
    std::vector<FLASHWINFO> seen = winapi_testing::flash_requests();
    ASSERT_EQ(seen.size(), 1u) << f.argument;
    EXPECT_EQ(seen[0].dwFlags, f.flags) << f.argument;
    EXPECT_EQ(seen[0].hwnd, w->get_hwnd());
  }

  // Asked before there is an icon, so 'place' has nothing to report.
  expect_cases({
      {"String(Window.this.trayIcon('place'))", "null"},
      {"String(Window.this.trayIcon({}))", "null"},
      {"String(Window.this.trayIcon(7))", "null"},
  });
  EXPECT_TRUE(winapi_testing::tray_icons().empty()) << "an empty object changes nothing";
  EXPECT_EQ(eval("Window.this.trayIcon({image: new Graphics.Image(16, 16, 'blue', () => {})})"), "true");
  std::vector<winapi_testing::tray_icon> icons = winapi_testing::tray_icons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_TRUE(icons[0].icon);
  EXPECT_EQ(icons[0].tip, u"");
  EXPECT_EQ(eval("Window.this.trayIcon({text: 'Working'})"), "true");
  // Still one icon: a call with text alone changes the existing icon's tip and does not add a
  // second.
  ASSERT_EQ(winapi_testing::tray_icons().size(), 1u);
  EXPECT_EQ(winapi_testing::tray_icons()[0].tip, u"Working");
  // Both answers pass, null or four values, so the test does not depend on the icon's place being
  // known.
  EXPECT_EQ(eval("var p = Window.this.trayIcon('place'); p === null || p.length === 4"), "true");

  eval("document.onGlobalEvent('trayiconclick', e => log.push('click ' + e.data.buttons))");
  // The id comes from the list copied before the text was changed, so this also shows that the
  // icon kept its id through the update.
  ASSERT_TRUE(winapi_testing::click_tray_icon(w->get_hwnd(), icons[0].id, WM_LBUTTONUP));
  settle();
  EXPECT_EQ(take_log(), "click 1");

  EXPECT_EQ(eval("Window.this.trayIcon('remove')"), "true");
  EXPECT_TRUE(winapi_testing::tray_icons().empty());
}

}  // namespace
