// Corner preferences and the blur-behind accent of windows through the desktop window manager;
// corners on Windows 10, Windows 11 build 22000 (left to the system) and build 22621.
#include "platform/windows/popup.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Sets window attributes and reads them back twice: through the engine's own getters and from the
// state the simulated window manager recorded. The corner test changes the reported system version
// per row, and teardown restores it for later tests.
class WindowDwm : public WindowFixture {
protected:
  void TearDown() override {
    winapi_testing::reset_version();
    WindowFixture::TearDown();
  }
};

TEST_F(WindowDwm, ByBuild) {
  auto w = make_frame();
  HWND hwnd = w->get_hwnd();
  ASSERT_TRUE(hwnd);
  // The getter's answer when no corner preference is in force, and also for a null window.
  constexpr int32_t unset = INT32_MIN;
  struct {
    const char* name;
    DWORD build;
    int code, value;
    bool set;
    int32_t read;
    DWORD system;  // the attribute the system keeps
  } cases[] = {
      {"Windows 10", 19045, 0x152, 3, false, 1, 0},
      {"build 22000", 22000, 0x153, 3, false, 1, 0},
      {"22621 square", 22621, 0x154, 1, true, 1, 1},
      {"22621 small rounding", 22621, 0x154, 2, true, 2, 3},
      {"22621 rounding", 22621, 0x154, 3, true, 3, 2},
      {"22621 the system's", 22621, 0x154, 0, true, unset, 0},
      {"22621 unknown value", 22621, 0x154, 77, true, unset, 0},
  };
  for (const auto& c : cases) {
    winapi_testing::set_version(10, 0, c.build);
    EXPECT_EQ(set_window_corners(hwnd, c.value, c.code), c.set) << c.name;
    EXPECT_EQ(get_window_corners(hwnd, c.code), c.read) << c.name;
    EXPECT_EQ(winapi_testing::dwm_window_state(hwnd).corners, c.system) << c.name;
  }
  EXPECT_FALSE(set_window_corners(nullptr, 1, 0x154));
  EXPECT_EQ(get_window_corners(nullptr, 0x154), unset);
}

}  // namespace
}  // namespace mswin::testing

namespace mswin::testing {
namespace {

TEST_F(WindowDwm, BlurBehindAsksForTheAccentOnlyWhenItChanges) {
  auto w = make_frame();
  HWND hwnd = w->get_hwnd();
  ASSERT_TRUE(hwnd);
  struct {
    int value;
    DWORD accent;
    int calls;
  } steps[] = {{0x01, 3, 1}, {0x01, 3, 1}, {0x102, 3, 1}, {0, 0, 2}, {0, 0, 2}, {0x12, 3, 3}};
  for (const auto& s : steps) {
    w->set_blur_behind(s.value);
    auto state = winapi_testing::dwm_window_state(hwnd);
    EXPECT_EQ(state.accent, s.accent) << s.value;
    EXPECT_EQ(state.accent_calls, s.calls) << s.value;
    EXPECT_EQ(w->get_blur_behind(), s.value);
  }
}

}  // namespace
}  // namespace mswin::testing
