// What modal loops lean on in the window manager: a window's relatives (GetWindow), the
// thread's top-level windows (EnumThreadWindows), disabling that takes focus and capture, and
// the move loop of SC_MOVE on injected input.
#include <gtest/gtest.h>

#include "winapi/user/window_fixture.h"
#include "processthreadsapi.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Checks the window manager services that a modal dialog or a drag relies on, by calling them
// directly and reading the log. The first tests cover window relations, enumeration and disabling.
// The move loop tests queue everything the loop is to find before they send SC_MOVE, because that
// call returns only once the loop has ended. What is left afterwards, such as position, capture,
// bracketing messages or a waiting quit, shows how it ended.
class ModalServices : public WindowTest {};

// The LPARAM carries the address of the caller's vector, and returning TRUE keeps the enumeration
// going.
BOOL CALLBACK collect(HWND hwnd, LPARAM into) {
  reinterpret_cast<std::vector<HWND>*>(into)->push_back(hwnd);
  return TRUE;
}

// Returning FALSE ends the enumeration, and EnumThreadWindows then returns FALSE itself.
BOOL CALLBACK stop_at_first(HWND, LPARAM) { return FALSE; }

TEST_F(ModalServices, RelativesAndTheThreadsWindows) {
  HWND owner = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND owned = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, owner);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 20, 20}, owner);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetWindow(owner, GW_OWNER), nullptr);
  EXPECT_EQ(GetWindow(child, GW_OWNER), nullptr) << "a child window has a parent, no owner";
  EXPECT_EQ(GetWindow(owner, GW_CHILD), child);
  EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner) << "the owned window was made later, so it is above";
  EXPECT_EQ(GetWindow(owner, GW_HWNDPREV), owned);
  EXPECT_EQ(GetWindow(owned, GW_HWNDFIRST), owned);
  // 99 is no relation GetWindow knows and the next line uses a handle of no window. Both must give
  // null.
  EXPECT_EQ(GetWindow(owner, 99), nullptr);
  EXPECT_EQ(GetWindow(reinterpret_cast<HWND>(0x1234), GW_OWNER), nullptr);

  std::vector<HWND> found;
  EXPECT_TRUE(EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&found)));
  EXPECT_EQ(found, (std::vector<HWND>{owned, owner})) << "top-level windows only, topmost first";
  EXPECT_FALSE(EnumThreadWindows(GetCurrentThreadId(), stop_at_first, 0));
  EXPECT_FALSE(EnumThreadWindows(GetCurrentThreadId() + 1000, collect, reinterpret_cast<LPARAM>(&found)))
      << "a thread without windows";
  DestroyWindow(owner);
}

TEST_F(ModalServices, DisablingTakesFocusAndCapture) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetActiveWindow(hwnd);
  SetFocus(hwnd);
  SetCapture(hwnd);
  clear_log();
  EnableWindow(hwnd, FALSE);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  // The window is first told to give up its mode, then loses capture and focus, and hears of its
  // new state last, so a handler of WM_ENABLE finds both already gone.
  EXPECT_EQ(story({hwnd}), "A:CANCELMODE A:CAPTURECHANGED A:KILLFOCUS A:ENABLE");
  EnableWindow(hwnd, TRUE);
  DestroyWindow(hwnd);
}

TEST_F(ModalServices, MoveLoopFollowsThePointer) {
  struct {
    const char* name;
    UINT end_key;  // 0: the button goes up
    POINT end_at;  // the window's top-left corner afterwards
  } cases[] = {
      {"button up", 0, {130, 140}},
      {"enter", VK_RETURN, {130, 140}},
      {"escape puts it back", VK_ESCAPE, {100, 100}},
  };
  // The pointer goes from 200, 110 to 230, 150, a shift of 30, 40, which takes the corner from
  // 100, 100 to 130, 140. Escape must undo the whole shift. The size stays as it was in each case.
  for (auto& c : cases) {
    HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetActiveWindow(hwnd);
    winapi_testing::mouse_button(VK_LBUTTON, true, {200, 110});
    pump();
    winapi_testing::mouse_move({210, 130});
    winapi_testing::mouse_move({230, 150});
    if (c.end_key)
      winapi_testing::press_key(c.end_key);
    else
      winapi_testing::mouse_button(VK_LBUTTON, false, {230, 150});
    clear_log();
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(200, 110));
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, c.end_at.x) << c.name;
    EXPECT_EQ(r.top, c.end_at.y) << c.name;
    EXPECT_EQ(r.right - r.left, 400) << c.name;
    EXPECT_EQ(GetCapture(), nullptr) << c.name;
    std::vector<UINT> got = messages(hwnd);
    ASSERT_FALSE(got.empty()) << c.name;
    // The entry message comes second in the log and the exit message last, so the WM_MOVING
    // checked below falls inside the loop.
    EXPECT_EQ(names({got[1]}), "ENTERSIZEMOVE") << c.name;
    EXPECT_EQ(names({got.back()}), "EXITSIZEMOVE") << c.name;
    EXPECT_NE(last_of(hwnd, WM_MOVING), nullptr) << c.name;
    // The rows that end with a key do not release the left button, so it has to be cleared before
    // the next row presses it.
    winapi_testing::reset_input();
    pump();
    DestroyWindow(hwnd);
  }
}

TEST_F(ModalServices, MoveLoopEndsWithTheCaptureAndPassesTheQuitOn) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Disabled from inside the loop: the capture goes and the loop with it.
  PostMessageW(hwnd, WM_USER, 0, 0);
  set_answer([](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_USER) return std::nullopt;
    // Posted before the loop starts, this runs when the loop dispatches it. Disabling takes the
    // capture, and the loop must notice and return although no button or key ended it.
    EnableWindow(h, FALSE);
    return 0;
  });
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_NE(last_of(hwnd, WM_EXITSIZEMOVE), nullptr);
  set_answer(nullptr);
  EnableWindow(hwnd, TRUE);

  PostQuitMessage(7);
  // The quit is already waiting when the loop starts. The loop must end on it and leave it, exit
  // code included, for the message loop outside, where the next peek finds it.
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_QUIT));
  EXPECT_EQ(msg.wParam, WPARAM(7));
  DestroyWindow(hwnd);
}

}  // namespace
