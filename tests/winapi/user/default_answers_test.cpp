// DefWindowProcW's answers, the keyboard state of an idle US keyboard and message boxes.
#include <gtest/gtest.h>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Exercises what happens when a window procedure leaves a message to the default, along with
// neighbouring services that answer without any input device or user. Some tests call
// DefWindowProcW directly to look at one answer, while others send through the window so that
// follow-up messages are logged too. The keyboard is idle with no key held, which the character
// test relies on. Message boxes and beeps go to process-wide records, cleared before they are
// counted.
class DefaultAnswers : public WindowTest {};

TEST_F(DefaultAnswers, HitTestOfTheFrame) {
  // Window (100, 100)-(500, 400): frame 8, caption 23, client from (108, 131) to (492, 392).
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // With y 120 inside the caption, x alone decides: 112 is the system menu, and from the right
  // come close at 480, maximise at 450 and minimise at 410. (102, 102) lies in both the left and
  // the top frame, so it is a corner.
  struct {
    POINT p;
    LRESULT expected;
  } cases[] = {
      {{200, 200}, HTCLIENT}, {{200, 120}, HTCAPTION},  {{480, 120}, HTCLOSE},      {{450, 120}, HTMAXBUTTON},
      {{410, 120}, HTMINBUTTON}, {{112, 120}, HTSYSMENU}, {{102, 200}, HTLEFT},       {{497, 200}, HTRIGHT},
      {{200, 102}, HTTOP},    {{200, 397}, HTBOTTOM},   {{102, 102}, HTTOPLEFT},    {{497, 397}, HTBOTTOMRIGHT},
      {{50, 50}, HTNOWHERE},
  };
  for (auto& c : cases)
    EXPECT_EQ(DefWindowProcW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.p.x, c.p.y)), c.expected) << c.p.x << "," << c.p.y;
  DestroyWindow(hwnd);
}

TEST_F(DefaultAnswers, CursorCloseAndSystemCommands) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Starting from no cursor shows that the one found afterwards was set by the message.
  SetCursor(nullptr);
  EXPECT_EQ(DefWindowProcW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW)) << "the class cursor";
  // The low word of lParam holds the hit-test code, so a left border gives the horizontal sizing
  // arrow.
  DefWindowProcW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTLEFT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(hwnd));
  // Leaves out the messages of creating and maximising, so the log holds just the close.
  clear_log();
  // The command turns into WM_CLOSE, whose default destroys the window: it is hidden first, then
  // deactivated, then destroyed.
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(names(messages(hwnd)),
            "SYSCOMMAND CLOSE WINDOWPOSCHANGING WINDOWPOSCHANGED NCACTIVATE ACTIVATE KILLFOCUS DESTROY NCDESTROY");
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(DefaultAnswers, ChildWindowsLetTheParentChooseTheCursor) {
  HWND parent = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, parent);
  set_answer([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == parent && m == WM_SETCURSOR) return TRUE;
    return std::nullopt;
  });
  SetCursor(nullptr);
  // The child's default passes the message up, and a TRUE from the parent ends it before the class
  // cursor is set.
  EXPECT_EQ(SendMessageW(child, WM_SETCURSOR, reinterpret_cast<WPARAM>(child), MAKELPARAM(HTCLIENT, 0)), TRUE);
  EXPECT_EQ(GetCursor(), nullptr) << "the parent answered";
  DestroyWindow(parent);
}

TEST_F(DefaultAnswers, IconsAndUnknownMessages) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  // HCURSOR and HICON are the same type, so a stock cursor can serve as the icon.
  HICON icon = LoadCursorW(nullptr, IDC_HAND);
  // WM_SETICON returns the icon it replaces, and there was none. The big and small icons are kept
  // apart, so the small one is still empty afterwards.
  EXPECT_EQ(SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
  UINT whois = RegisterWindowMessageW(u"TrovexWhois");
  EXPECT_EQ(SendMessageW(hwnd, whois, 0, 0), 0);
  EXPECT_EQ(SendMessageW(hwnd, WM_APP + 0xAF, 1, 2), 0);
  DestroyWindow(hwnd);
}

TEST_F(DefaultAnswers, AnIdleUsKeyboard) {
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
  EXPECT_EQ(GetMessageExtraInfo(), 0);
  // The low word 0x0409 is the language, US English, and the high word the layout.
  EXPECT_EQ(GetKeyboardLayout(0), reinterpret_cast<HKL>(uintptr_t(0x04090409)));
  EXPECT_FALSE(ImmIsIME(GetKeyboardLayout(0)));
  // The _EX forms tell left from right: scan code 0x2A gives VK_LSHIFT with it and plain VK_SHIFT
  // without. An 0xE0 high byte marks extended keys, as for right Control and right Alt. 0x200 is
  // no virtual key, so it gives 0.
  struct {
    UINT code, type, expected;
  } cases[] = {
      {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT}, {0x2A, MAPVK_VSC_TO_VK_EX, VK_LSHIFT}, {0x2A, MAPVK_VSC_TO_VK, VK_SHIFT},
      {0xE01D, MAPVK_VSC_TO_VK_EX, VK_RCONTROL}, {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A}, {'A', MAPVK_VK_TO_VSC, 0x1E},
      {'A', MAPVK_VK_TO_CHAR, 'A'}, {VK_RMENU, MAPVK_VK_TO_VSC_EX, 0xE038}, {0x4B, MAPVK_VSC_TO_VK, VK_LEFT},
      {0x200, MAPVK_VK_TO_VSC, 0},
  };
  for (auto& c : cases) EXPECT_EQ(MapVirtualKeyW(c.code, c.type), c.expected) << std::hex << c.code << " " << c.type;
}

TEST_F(DefaultAnswers, KeyDownTranslatesToItsCharacter) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  MSG key{hwnd, WM_KEYDOWN, 'Q', 0x00100001, 0, {}};
  EXPECT_TRUE(TranslateMessage(&key));
  key.wParam = VK_LEFT;
  EXPECT_TRUE(TranslateMessage(&key)) << "every key message, whether or not it gives a character";
  key.message = WM_CHAR;
  EXPECT_FALSE(TranslateMessage(&key));
  auto taken = pump();
  // The arrow key and the WM_CHAR posted nothing, so the only message is from Q, in lower case
  // since Shift is up.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].message, UINT(WM_CHAR));
  EXPECT_EQ(taken[0].wParam, WPARAM('q'));
  DestroyWindow(hwnd);
}

TEST_F(DefaultAnswers, MessageBoxesAreRecordedAndScripted) {
  winapi_testing::clear_message_boxes();
  EXPECT_EQ(MessageBoxW(nullptr, u"CreateWindowEx failed", u"Error", MB_OK), IDOK);
  // The scripted answer goes to the next box; the one before had none and returned IDOK.
  winapi_testing::script_message_box_answer(IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Again?", nullptr, MB_YESNO), IDNO);
  auto shown = winapi_testing::message_boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, u"CreateWindowEx failed");
  EXPECT_EQ(shown[0].caption, u"Error");
  EXPECT_EQ(shown[1].type, UINT(MB_YESNO));
}

TEST_F(DefaultAnswers, BeepsAreCountedByTheirType) {
  winapi_testing::clear_beeps();
  EXPECT_TRUE(MessageBeep(MB_ICONWARNING));
  EXPECT_TRUE(MessageBeep(MB_ICONWARNING));
  EXPECT_TRUE(MessageBeep(0xFFFFFFFFu)) << "the simple beep";
  EXPECT_TRUE(MessageBeep(0x1234)) << "an unknown type still sounds the default";
  // MB_ICONWARNING and MB_ICONEXCLAMATION are the same value, so both warnings count here.
  EXPECT_EQ(winapi_testing::beep_count(MB_ICONEXCLAMATION), 2);
  EXPECT_EQ(winapi_testing::beep_count(0xFFFFFFFFu), 1);
  // The unknown type is counted under its own number and not under MB_OK.
  EXPECT_EQ(winapi_testing::beep_count(0x1234), 1);
  EXPECT_EQ(winapi_testing::beep_count(MB_OK), 0);
  winapi_testing::clear_beeps();
  EXPECT_EQ(winapi_testing::beep_count(MB_ICONWARNING), 0);
}

}  // namespace
