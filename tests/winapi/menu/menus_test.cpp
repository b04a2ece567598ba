// Menus of the layer: items by position and by command, sub-menus, removal, the states and
// texts read back, the menu bar's room in the frame, and a chosen item's messages.
#include <gtest/gtest.h>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

class Menus : public WindowTest {};

// The buffer starts zeroed, so a position without text gives an empty string; texts over 63
// characters would be cut.
std::u16string text_at(HMENU menu, UINT position) {
  char16_t text[64] = {};
  GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
  return text;
}

TEST_F(Menus, ItemsByPositionAndCommand) {
  HMENU bar = CreateMenu();
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(sub, MF_STRING, 21, u"Open"));
  ASSERT_TRUE(AppendMenuW(sub, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuW(sub, MF_STRING | MF_CHECKED, 22, u"Wrap"));
  ASSERT_TRUE(InsertMenuW(bar, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"File"));
  // Position -1 means after the last item.
  ASSERT_TRUE(InsertMenuW(bar, UINT(-1), MF_BYPOSITION | MF_STRING | MF_MENUBARBREAK, 30, u"Help"));
  // A search by command goes down into sub-menus, so although bar is passed, Save lands in sub at
  // index 2, where Wrap was, and Wrap moves to 3.
  ASSERT_TRUE(InsertMenuW(bar, 22, MF_BYCOMMAND | MF_STRING, 23, u"Save")) << "before Wrap, in the sub-menu";
  EXPECT_FALSE(InsertMenuW(bar, 99, MF_BYCOMMAND | MF_STRING, 24, u"x")) << "no item 99";
  // A menu inside itself would be a cycle that searches and destruction could never finish
  // walking.
  EXPECT_FALSE(InsertMenuW(bar, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(bar), u"self"));

  EXPECT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetMenuItemCount(sub), 4);
  EXPECT_EQ(GetSubMenu(bar, 0), sub);
  EXPECT_EQ(GetMenuItemID(bar, 0), UINT(-1)) << "a sub-menu item";
  EXPECT_EQ(GetMenuItemID(bar, 1), 30u);
  EXPECT_EQ(text_at(bar, 0), u"File");
  EXPECT_EQ(text_at(sub, 2), u"Save");
  // For an item that opens a sub-menu, the second byte carries that menu's item count: 4 << 8 is
  // 0x400, and with MF_POPUP, 0x10, the state is 0x410.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), UINT(MF_POPUP | (4 << 8)));
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), UINT(MF_MENUBARBREAK));
  EXPECT_EQ(GetMenuState(bar, 22, MF_BYCOMMAND), UINT(MF_CHECKED)) << "found in the sub-menu";
  EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(bar, 5, MF_BYPOSITION), UINT(-1));

  // Command 23 is again found through bar inside sub. Removing position 0 then takes File off the
  // bar, leaving only Help.
  EXPECT_TRUE(RemoveMenu(bar, 23, MF_BYCOMMAND));
  EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
  EXPECT_FALSE(RemoveMenu(bar, 5, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_TRUE(IsMenu(sub)) << "removing does not destroy the sub-menu";
  // RemoveMenu only detached sub, so it is put back to have DestroyMenu reach it through the bar.
  ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"File"));
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(sub)) << "destroyed with its bar";
  EXPECT_EQ(GetMenuItemCount(bar), -1);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
}

TEST_F(Menus, TheMenuBarTakesRoomFromTheClientArea) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  RECT before{}, after{};
  GetClientRect(hwnd, &before);
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_STRING, 1, u"One");
  clear_log();
  ASSERT_TRUE(SetMenu(hwnd, bar));
  EXPECT_EQ(GetMenu(hwnd), bar);
  GetClientRect(hwnd, &after);
  // A client rectangle starts at 0, so the difference of the bottoms is the height the bar has
  // taken.
  EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
  EXPECT_NE(last_of(hwnd, WM_NCCALCSIZE), nullptr);
  EXPECT_NE(last_of(hwnd, WM_SIZE), nullptr);
  RECT w{}, c{};
  GetWindowRect(hwnd, &w);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // Three pixels above the client area is inside the bar; three above the bar's top is in the
  // caption. With a bar 20 pixels high, these would be 3 and 23 above the client origin.
  EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(origin.x + 100, origin.y - 3)), HTMENU);
  EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(origin.x + 100, origin.y - GetSystemMetrics(SM_CYMENU) - 3)),
            HTCAPTION);
  EXPECT_TRUE(DrawMenuBar(hwnd));
  HWND child = make_window(WS_CHILD, {0, 0, 20, 20}, hwnd);
  EXPECT_FALSE(SetMenu(child, bar)) << "child windows have no menu bar";
  // Passing null detaches the bar without destroying it, so the client area gets its height back
  // and the bar still has to be destroyed below.
  ASSERT_TRUE(SetMenu(hwnd, nullptr));
  GetClientRect(hwnd, &c);
  EXPECT_EQ(c.bottom, before.bottom);
  DestroyMenu(bar);
  DestroyWindow(hwnd);
}

TEST_F(Menus, ChoosingAnItemRunsTheMenuLoopThenTheCommand) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HMENU bar = CreateMenu(), sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 7, u"Seven");
  AppendMenuW(sub, MF_STRING | MF_GRAYED, 8, u"Eight");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Numbers");
  // The same command is tried before and after SetMenu, so the refusal is due to the missing bar,
  // not to the item.
  EXPECT_FALSE(winapi_testing::choose_menu_item(hwnd, 7)) << "no menu bar yet";
  SetMenu(hwnd, bar);
  clear_log();
  EXPECT_TRUE(winapi_testing::choose_menu_item(hwnd, 7));
  // The whole log is compared, so it has to be cleared after SetMenu, and any additional message
  // to the window would fail the test.
  EXPECT_EQ(names(messages(hwnd)), "ENTERMENULOOP INITMENU INITMENUPOPUP MENUSELECT EXITMENULOOP COMMAND");
  EXPECT_EQ(last_of(hwnd, WM_COMMAND)->wparam, WPARAM(7));
  EXPECT_FALSE(winapi_testing::choose_menu_item(hwnd, 8)) << "grayed";
  EXPECT_FALSE(winapi_testing::choose_menu_item(hwnd, 9)) << "absent";
  DestroyWindow(hwnd);
  DestroyMenu(bar);
}

}  // namespace
