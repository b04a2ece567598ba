// DestroyWindow: the order over owned and child windows, and what goes with the window.
#include <gtest/gtest.h>

#include <thread>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Destroys windows and small window trees, then compares the messages they logged, or what the
// window functions still say of them, with fixed expectations. The fixture makes the windows and
// keeps the log. Tests that compare messages empty the log after their set-up, so that creation
// messages do not count. The other tests look at what must vanish with a window: its timers, its
// posted messages and its handle.
class Destruction : public WindowTest {};

TEST_F(Destruction, OwnedFirstThenDestroyDownAndNcDestroyUp) {
  HWND parent = make_window(WS_OVERLAPPEDWINDOW);
  HWND owned = make_window(WS_POPUP, {0, 0, 50, 50}, parent);
  // Without WS_EX_NOPARENTNOTIFY the end of a child would send WM_PARENTNOTIFY to its parent and
  // break the exact sequence compared below.
  HWND child = make_window(WS_CHILD, {0, 0, 50, 50}, parent, WS_EX_NOPARENTNOTIFY);
  HWND grandchild = make_window(WS_CHILD, {0, 0, 20, 20}, child, WS_EX_NOPARENTNOTIFY);
  HWND second = make_window(WS_CHILD, {60, 0, 90, 20}, parent, WS_EX_NOPARENTNOTIFY);
  ASSERT_EQ(GetParent(owned), parent) << "the owner";
  clear_log();
  ASSERT_TRUE(DestroyWindow(parent));
  // The owned window gets both messages before the parent gets its first. Then WM_DESTROY runs
  // from the parent down, and WM_NCDESTROY runs from the leaves up: grandchild, child, and the
  // parent last.
  std::vector<std::pair<HWND, UINT>> expected = {
      {owned, WM_DESTROY},       {owned, WM_NCDESTROY},  {parent, WM_DESTROY},     {second, WM_DESTROY},
      {child, WM_DESTROY},       {grandchild, WM_DESTROY}, {second, WM_NCDESTROY}, {grandchild, WM_NCDESTROY},
      {child, WM_NCDESTROY},     {parent, WM_NCDESTROY},
  };
  EXPECT_EQ(sequence(), expected);
  for (HWND h : {parent, owned, child, grandchild, second}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(Destruction, VisibleWindowsAreHiddenAndCaptureReleasedFirst) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetCapture(hwnd);
  clear_log();
  DestroyWindow(hwnd);
  EXPECT_EQ(names(messages()),
            "WINDOWPOSCHANGING WINDOWPOSCHANGED NCACTIVATE ACTIVATE KILLFOCUS CAPTURECHANGED DESTROY NCDESTROY");
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Destruction, TimersAndPostedMessagesGoAndHandlesAreNotReused) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  SetTimer(hwnd, 7, 10, nullptr);
  PostMessageW(hwnd, WM_USER, 0, 0);
  DestroyWindow(hwnd);
  // The 10 ms timer would be long due after 100 ms, so a timer that outlived its window would show
  // in the pump.
  winapi_testing::advance_clock(100);
  clear_log();
  for (const MSG& m : pump()) EXPECT_NE(m.hwnd, hwnd) << m.message;
  EXPECT_FALSE(KillTimer(hwnd, 7));
  HWND next = make_window(WS_OVERLAPPEDWINDOW);
  EXPECT_NE(next, hwnd);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
  DestroyWindow(next);
}

TEST_F(Destruction, OnlyTheOwningThreadDestroysAndItsEndTakesItsWindows) {
  HWND mine = make_window(WS_OVERLAPPEDWINDOW);
  HWND theirs = nullptr;
  std::thread([&] {
    EXPECT_FALSE(DestroyWindow(mine));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // Left undestroyed on purpose: join() waits for the thread's end, which has to take this
    // window along.
    theirs = make_window(WS_OVERLAPPEDWINDOW);
  }).join();
  EXPECT_TRUE(IsWindow(mine));
  EXPECT_FALSE(IsWindow(theirs)) << "windows end with their thread";
  DestroyWindow(mine);
}

TEST_F(Destruction, DestroyingFromItsOwnDestroyMessageIsQuiet) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  set_answer([](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_DESTROY) {
      // The nested call comes while the outer one is still sending WM_DESTROY. It reports success
      // but starts no second round of messages.
      EXPECT_TRUE(DestroyWindow(h));
    }
    return std::nullopt;
  });
  clear_log();
  DestroyWindow(hwnd);
  EXPECT_EQ(names(messages()), "DESTROY NCDESTROY");
}

}  // namespace
