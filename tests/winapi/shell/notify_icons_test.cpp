// The notification area: adding, modifying and deleting an icon, its place, a click posting
// its callback, and a taskbar restart dropping every icon and posting "TaskbarCreated".
#include <gtest/gtest.h>

#include "winapi/user/window_fixture.h"
#include "shellapi.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

class NotifyIcons : public WindowTest {};

// The icon id stays 0 from the zeroed structure, so the window alone tells one icon from another
// in these calls.
NOTIFYICONDATAW icon_data(HWND hwnd, UINT flags, const char16_t* tip) {
  NOTIFYICONDATAW d{};
  d.cbSize = sizeof d;
  d.hWnd = hwnd;
  d.uFlags = flags;
  d.uCallbackMessage = WM_APP + 3;
  // Stops after 127 characters, which leaves the last of the 128 in szTip as the terminating zero.
  for (int i = 0; tip[i] && i < 127; ++i) d.szTip[i] = tip[i];
  return d;
}

TEST_F(NotifyIcons, AddModifyClickAndRestart) {
  HWND a = make_window(WS_OVERLAPPEDWINDOW);
  NOTIFYICONDATAW d = icon_data(a, NIF_MESSAGE | NIF_TIP, u"first");
  EXPECT_EQ(sizeof d, 976u) << "the 64-bit layout";
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &d)) << "nothing to modify";
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &d)) << "added already";
  // Only the tip is flagged this time, so the callback message given with the add has to survive
  // the change.
  d = icon_data(a, NIF_TIP, u"second");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &d));
  auto icons = winapi_testing::tray_icons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, u"second");
  EXPECT_EQ(icons[0].callback_message, UINT(WM_APP + 3));

  NOTIFYICONIDENTIFIER id{sizeof id, a, 0, {}};
  RECT r{};
  ASSERT_EQ(Shell_NotifyIconGetRect(&id, &r), S_OK);
  EXPECT_GT(r.right, r.left);
  EXPECT_LE(r.right, 1920);
  EXPECT_LE(r.bottom, 1080);

  clear_log();
  ASSERT_TRUE(winapi_testing::click_tray_icon(a, 0, WM_RBUTTONUP));
  pump();
  const recorded* click = last_of(a, WM_APP + 3);
  ASSERT_NE(click, nullptr);
  // The callback carries the mouse message in lparam, which is how a window tells a right click
  // from a left one.
  EXPECT_EQ(click->lparam, LPARAM(WM_RBUTTONUP));
  POINT cursor{};
  GetCursorPos(&cursor);
  // The right and bottom edges lie outside the rectangle, hence the strict comparisons.
  EXPECT_TRUE(cursor.x >= r.left && cursor.x < r.right && cursor.y >= r.top && cursor.y < r.bottom) << "on the icon";

  clear_log();
  winapi_testing::restart_taskbar();
  pump();
  EXPECT_TRUE(winapi_testing::tray_icons().empty());
  // Registering the same string gives the same message number throughout the session, so the test
  // needs no shared constant.
  EXPECT_NE(last_of(a, RegisterWindowMessageW(u"TaskbarCreated")), nullptr);
  EXPECT_NE(Shell_NotifyIconGetRect(&id, &r), S_OK);
  // The restart has already dropped the icon, so there is nothing left to delete; a program has to
  // add it again.
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &d));
  DestroyWindow(a);
}

}  // namespace
