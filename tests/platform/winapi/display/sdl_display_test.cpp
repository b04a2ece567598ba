// The sdl display with SDL's dummy video driver (no X server): a visible top-level window gets
// a native window from the display thread, which goes with the window; the native window's
// key, pointer and wheel events become the window's input messages, its focus the foreground
// unless the window refuses activation; a native window destroyed from outside takes its
// window with it.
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

// Pumps until a message with this number arrived (the display thread routes on its own time).
const recorded* arrived(HWND hwnd, UINT message) {
  for (int i = 0; i < 5000; ++i) {
    pump();
    if (const recorded* r = last_of(hwnd, message)) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return nullptr;
}

TEST(SdlDisplay, NativeEventsBecomeInputMessages) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  winapi_testing::reset_input();
  HWND hwnd = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
  ASSERT_TRUE(eventually(1));
  clear_log();
  bool routed = false;
  for (int i = 0; i < 5000 && !routed; ++i) {
    routed = winapi_testing::push_native_key(hwnd, 80 /* SDL_SCANCODE_LEFT */, true);
    if (!routed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(routed);
  const recorded* key = arrived(hwnd, WM_KEYDOWN);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->wparam, WPARAM(VK_LEFT));
  EXPECT_EQ(key->lparam, 0x014B0001) << "the extended scan code of the arrow";
  winapi_testing::push_native_key(hwnd, 80, false);
  EXPECT_NE(arrived(hwnd, WM_KEYUP), nullptr);
  clear_log();
  winapi_testing::push_native_pointer(hwnd, {30, 40});
  const recorded* move = arrived(hwnd, WM_MOUSEMOVE);
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->lparam, MAKELPARAM(30, 40));
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 130);
  EXPECT_EQ(cursor.y, 140);
  winapi_testing::push_native_pointer(hwnd, {30, 40}, 3 /* SDL_BUTTON_RIGHT */, true);
  const recorded* down = arrived(hwnd, WM_RBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->wparam, WPARAM(MK_RBUTTON));
  winapi_testing::push_native_pointer(hwnd, {30, 40}, 3, false);
  EXPECT_NE(arrived(hwnd, WM_RBUTTONUP), nullptr);
  winapi_testing::push_native_wheel(hwnd, 0, -2);
  const recorded* wheel = arrived(hwnd, WM_MOUSEWHEEL);
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->wparam), -2 * WHEEL_DELTA) << "towards the user";
  EXPECT_EQ(wheel->lparam, MAKELPARAM(130, 140)) << "screen coordinates";
  winapi_testing::push_native_wheel(hwnd, 1, 0);
  const recorded* across = arrived(hwnd, WM_MOUSEHWHEEL);
  ASSERT_NE(across, nullptr);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(across->wparam), WHEEL_DELTA) << "to the right";
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND)) << "handed to the display thread";
  DestroyWindow(hwnd);
  EXPECT_TRUE(eventually(0));
  EXPECT_FALSE(winapi_testing::push_native_key(hwnd, 80, true)) << "no native window any more";
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

// SDL focuses every window it shows when no window manager runs: a popup shown that way must
// not take the foreground from the window it belongs to.
TEST(SdlDisplay, TheNativeFocusMakesTheForegroundUnlessTheWindowRefusesActivation) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  HWND main = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
  HWND popup = make_window(WS_POPUP | WS_VISIBLE, {120, 120, 200, 200}, nullptr, WS_EX_NOACTIVATE);
  HWND other = make_window(WS_POPUP | WS_VISIBLE, {500, 100, 700, 300});
  ASSERT_TRUE(eventually(3));
  SetForegroundWindow(main);
  pump();
  bool pushed = false;
  for (int i = 0; i < 5000 && !pushed; ++i) {
    pushed = winapi_testing::push_native_focus(popup);
    if (!pushed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(pushed);
  // Events are routed in order: once the pointer's move arrived, the focus was handled.
  clear_log();
  winapi_testing::push_native_pointer(main, {5, 5});
  ASSERT_NE(arrived(main, WM_MOUSEMOVE), nullptr);
  pump();
  EXPECT_EQ(GetForegroundWindow(), main) << "the popup refuses activation";
  ASSERT_TRUE(winapi_testing::push_native_focus(other));
  for (int i = 0; i < 5000 && GetForegroundWindow() != other; ++i) {
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(GetForegroundWindow(), other);
  for (HWND h : {main, popup, other}) DestroyWindow(h);
  EXPECT_TRUE(eventually(0));
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

TEST(SdlDisplay, AWindowDestroyedFromOutsideIsDestroyedOnItsThread) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_TRUE(winapi_testing::select_display("sdl"));
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 20, 20}, hwnd);
  pump();
  ASSERT_TRUE(eventually(1));
  clear_log();
  winapi_testing::lose_native_window(hwnd);
  EXPECT_TRUE(eventually(0));
  EXPECT_NE(arrived(hwnd, WM_DESTROY), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_TRUE(winapi_testing::select_display("null"));
}

}  // namespace
