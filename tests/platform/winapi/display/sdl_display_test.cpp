// The sdl display with SDL's dummy video driver (no X server): a visible top-level window gets
// a native window from the display thread, which goes with the window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// The display thread works on its own time: wait for it, within bounds.
bool eventually(int expected_windows) {
  for (int i = 0; i < 5000; ++i) {
    if (winapi_testing::native_window_count() == expected_windows) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(SdlDisplay, ShowsTopLevelWindowsOnItsThread) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  EXPECT_STREQ(winapi_testing::display_name(), "sdl");
  HWND hidden = make_window(WS_OVERLAPPEDWINDOW);
  HWND shown = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 20, 20}, shown);
  pump();
  EXPECT_TRUE(eventually(1)) << "only the visible top-level window";
  SetWindowTextW(shown, u"caption");
  ShowWindow(hidden, SW_SHOW);
  EXPECT_TRUE(eventually(2));
  DestroyWindow(shown);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_TRUE(eventually(1));
  DestroyWindow(hidden);
  EXPECT_TRUE(eventually(0));
  EXPECT_TRUE(winapi_testing::select_display("null"));
  EXPECT_FALSE(winapi_testing::select_display("nonsense"));
}

}  // namespace
