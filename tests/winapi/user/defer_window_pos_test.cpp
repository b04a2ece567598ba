// Batches of window moves: nothing moves before the batch ends, then every window in the order
// given; a window that is gone ends the batch; unknown batches and counts are refused.
#include <gtest/gtest.h>

#include "winapi/user/window_fixture.h"

using namespace window_test;

namespace {

// Follows a batch from BeginDeferWindowPos through DeferWindowPos to EndDeferWindowPos, and checks
// that positions change at the last step alone. One test takes the path that succeeds, the other
// the refusals at each stage. The handle returned by one call is the one passed to the next.
class DeferredPositions : public WindowTest {};

RECT deferred_rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

TEST_F(DeferredPositions, MovesWaitForTheEndAndComeInOrder) {
  HWND a = make_window(WS_OVERLAPPED, {0, 0, 100, 100});
  HWND b = make_window(WS_OVERLAPPED, {0, 0, 100, 100});
  HDWP batch = BeginDeferWindowPos(2);
  ASSERT_NE(batch, nullptr);
  // b is queued first although a was created first, so the log can tell batch order from creation
  // order.
  batch = DeferWindowPos(batch, b, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_NE(batch, nullptr);
  batch = DeferWindowPos(batch, a, nullptr, 30, 40, 50, 60, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(deferred_rect(a).left, 0) << "nothing moves before the end";
  clear_log();
  EXPECT_TRUE(EndDeferWindowPos(batch));
  EXPECT_EQ(deferred_rect(b).left, 10);
  EXPECT_EQ(deferred_rect(b).top, 20);
  RECT r = deferred_rect(a);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.bottom - r.top, 60);
  // The labels follow the list given, so A is b and B is a. Only a was resized, hence its size
  // messages.
  EXPECT_EQ(story({b, a}, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}), "A:MOVE B:GETMINMAXINFO B:MOVE B:SIZE");
  EXPECT_FALSE(EndDeferWindowPos(batch)) << "an ended batch is gone";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(DeferredPositions, RefusalsTable) {
  HWND a = make_window(WS_OVERLAPPED, {0, 0, 100, 100});
  EXPECT_EQ(BeginDeferWindowPos(-1), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // A made-up batch handle is refused even though the window is valid.
  EXPECT_EQ(DeferWindowPos(reinterpret_cast<HDWP>(uintptr_t(0xBAD0)), a, nullptr, 1, 1, 0, 0, SWP_NOSIZE), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  // A window that is gone ends the batch and moves nothing.
  HDWP batch = BeginDeferWindowPos(0);
  // A batch begun with a count of 0 still takes a window.
  batch = DeferWindowPos(batch, a, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ASSERT_NE(batch, nullptr);
  HWND gone = make_window(WS_OVERLAPPED);
  DestroyWindow(gone);
  // The null result is not stored, so batch keeps the old handle and the next call can show that
  // it has ended.
  EXPECT_EQ(DeferWindowPos(batch, gone, nullptr, 1, 1, 0, 0, SWP_NOSIZE), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(EndDeferWindowPos(batch));
  // The move to 5 queued earlier was dropped along with the batch.
  EXPECT_EQ(deferred_rect(a).left, 0);
  EXPECT_FALSE(EndDeferWindowPos(nullptr));
  DestroyWindow(a);
}

}  // namespace
