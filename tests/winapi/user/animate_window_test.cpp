// AnimateWindow: the end state at once through the show sequence, activation only when asked,
// the refused calls, and the record tests read.
#include <gtest/gtest.h>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Runs a table of flag combinations against fresh owned popups, half the story being which calls
// fail. Each row creates a popup, hands activation back to the owner, empties both records, then
// calls once and compares result, visibility, activation and recorded call. The order matters,
// because creating a visible popup would leave traces of its own.
class AnimateWindowTest : public WindowTest {};

TEST_F(AnimateWindowTest, ReachesTheEndStateAtOnceAndRecordsTheCall) {
  HWND owner = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // A call succeeds here only if it changes visibility: AW_CENTER on a visible popup and AW_HIDE
  // on a hidden one fail. AW_BLEND with AW_CENTER fails even on a hidden popup.
  struct {
    DWORD flags;
    bool starts_visible, ok, visible_after, active_after;
  } cases[] = {
      {AW_SLIDE | AW_VER_POSITIVE, false, true, true, false},
      {AW_BLEND | AW_ACTIVATE, false, true, true, true},
      {AW_HOR_NEGATIVE, false, true, true, false},
      {AW_BLEND | AW_CENTER, false, false, false, false},
      {AW_CENTER, true, false, true, false},
      {AW_HIDE | AW_BLEND, true, true, false, false},
      {AW_HIDE, false, false, false, false},
  };
  for (const auto& c : cases) {
    HWND popup = make_window(WS_POPUP | (c.starts_visible ? WS_VISIBLE : 0), {10, 10, 60, 40}, owner);
    SetActiveWindow(owner);
    winapi_testing::clear_window_animations();
    clear_log();
    EXPECT_EQ(AnimateWindow(popup, 150, c.flags) != FALSE, c.ok) << std::hex << c.flags;
    EXPECT_EQ(IsWindowVisible(popup) != FALSE, c.visible_after) << std::hex << c.flags;
    EXPECT_EQ(GetActiveWindow() == popup, c.active_after) << std::hex << c.flags;
    auto calls = winapi_testing::window_animations();
    // An assertion, since calls[0] is read below; a refused call must leave no record.
    ASSERT_EQ(calls.size(), c.ok ? 1u : 0u) << std::hex << c.flags;
    if (c.ok) {
      EXPECT_EQ(calls[0].hwnd, popup);
      EXPECT_EQ(calls[0].time, 150u);
      EXPECT_EQ(calls[0].flags, c.flags);
      EXPECT_NE(last_of(popup, WM_SHOWWINDOW), nullptr) << std::hex << c.flags;
    }
    DestroyWindow(popup);
  }
  EXPECT_FALSE(AnimateWindow(reinterpret_cast<HWND>(0x7777), 100, AW_BLEND));
  DestroyWindow(owner);
}

}  // namespace
