// Long pointers, styles, class values, registered messages, window text and the questions
// about a window.
#include <gtest/gtest.h>

#include <thread>

#include "winapi/user/window_fixture.h"

using namespace window_test;

namespace {

class WindowValues : public WindowTest {};

TEST_F(WindowValues, LongPointersAndExtraBytes) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0x1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0x1234);
  // Offset 8 is the last place where an 8-byte value fits into the 16 extra bytes, filling 8 to
  // 15.
  EXPECT_EQ(SetWindowLongPtrW(hwnd, 8, -5), 0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, 8), -5);
  // The 32-bit read takes the low half of the stored value, 0xFFFFFFFB, which is -5 again.
  EXPECT_EQ(GetWindowLongW(hwnd, 8), -5);
  // 0 can be a stored value as well as a failure, so the last error is cleared first to tell them
  // apart.
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, 9), 0) << "16 extra bytes: 9..16 is beyond them";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), GetClassLongPtrW(hwnd, GCLP_WNDPROC));
  // Captures nothing, so it converts to a plain WNDPROC. While it is installed, messages bypass
  // the recording procedure and do not reach the log.
  WNDPROC replacement = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    return m == WM_USER ? 77 : DefWindowProcW(h, m, w, l);
  };
  LONG_PTR old = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replacement));
  EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 77);
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, old);
  EXPECT_TRUE(IsWindowUnicode(hwnd));
  DestroyWindow(hwnd);
}

TEST_F(WindowValues, StyleChangesAreAnnouncedAndMayBeAltered) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  set_answer([](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    // The cast is made for every message, but the pointer is used only for WM_STYLECHANGING, whose
    // lparam is a STYLESTRUCT. A change to styleNew there, before the style is stored, becomes
    // part of the new style.
    auto* s = reinterpret_cast<STYLESTRUCT*>(l);
    if (m == WM_STYLECHANGING && w == WPARAM(GWL_EXSTYLE)) s->styleNew |= WS_EX_TOOLWINDOW;
    return std::nullopt;
  });
  // Drops the messages of creation, so that entry 1 of the log is WM_STYLECHANGED.
  clear_log();
  DWORD before = DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE));
  EXPECT_EQ(DWORD(SetWindowLongW(hwnd, GWL_EXSTYLE, LONG(before | WS_EX_LAYERED))), before);
  EXPECT_EQ(names(messages(hwnd)), "STYLECHANGING STYLECHANGED");
  auto changed = log()[1];
  EXPECT_EQ(changed.wparam, WPARAM(GWL_EXSTYLE));
  EXPECT_EQ(DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE)), before | WS_EX_LAYERED | WS_EX_TOOLWINDOW);
  DestroyWindow(hwnd);
}

TEST_F(WindowValues, ClassValuesAreSharedByTheClassesWindows) {
  HWND a = make_window(WS_OVERLAPPEDWINDOW), b = make_window(WS_OVERLAPPEDWINDOW);
  DWORD style = GetClassLongW(a, GCL_STYLE);
  SetClassLongW(a, GCL_STYLE, LONG(style | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(GetClassLongW(b, GCL_STYLE), style | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  // Put back because all test windows of the process share this class, including those of later
  // tests.
  SetClassLongW(a, GCL_STYLE, LONG(style));
  EXPECT_EQ(GetClassLongPtrW(b, GCLP_HCURSOR), reinterpret_cast<ULONG_PTR>(LoadCursorW(nullptr, IDC_ARROW)));
  WCHAR name[32];
  // The count leaves out the terminator: "velko-test-window" has 17 characters.
  EXPECT_EQ(GetClassNameW(a, name, 32), 17);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(WindowValues, RegisteredMessagesHaveOneNumberPerName) {
  // Registered messages are numbered from 0xC000 to 0xFFFF, and names that differ only in case
  // share a number.
  UINT whois = RegisterWindowMessageW(u"TrovexWhois");
  EXPECT_GE(whois, 0xC000u);
  EXPECT_LE(whois, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessageW(u"trovexwhois"), whois);
  EXPECT_NE(RegisterWindowMessageW(u"TrovexIdle"), whois);
  EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
}

TEST_F(WindowValues, TextGoesThroughTheMessages) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  clear_log();
  EXPECT_TRUE(SetWindowTextW(hwnd, u"caption"));
  // Five places hold four characters and the terminator, so "caption" is cut to "capt".
  WCHAR text[5];
  EXPECT_EQ(GetWindowTextW(hwnd, text, 5), 4);
  EXPECT_EQ(std::u16string(text), u"capt");
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 7);
  // 14 is WM_GETTEXTLENGTH, sent by GetWindowTextLengthW; names() has no word for it.
  EXPECT_EQ(names(messages(hwnd)), "SETTEXT GETTEXT 14");
  DestroyWindow(hwnd);
}

TEST_F(WindowValues, ThreadsAndSendKinds) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(hwnd, &pid), GetCurrentThreadId());
  EXPECT_EQ(pid, GetCurrentProcessId());
  // 99 marks a kind not yet recorded; the wait below relies on it.
  DWORD kinds[2] = {99, 99};
  set_answer([&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) kinds[w] = InSendMessageEx(nullptr);
    return std::nullopt;
  });
  // A send within the thread calls the procedure directly, so it does not count as a message sent
  // from elsewhere.
  SendMessageW(hwnd, WM_USER, 0, 0);
  // This send blocks until the window's own thread handles it, so that thread must pump before it
  // joins. The hook runs there too, which is why it sees the message and why `kinds` needs no
  // lock.
  std::thread sender([&] { SendMessageW(hwnd, WM_USER, 1, 0); });
  while (kinds[1] == 99) {
    // Sleeps until a sent message is waiting; the PeekMessageW in pump() then runs the window
    // procedure for it.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE);
    pump();
  }
  sender.join();
  EXPECT_EQ(kinds[0], DWORD(ISMEX_NOSEND));
  EXPECT_EQ(kinds[1], DWORD(ISMEX_SEND));
  DestroyWindow(hwnd);
}

TEST_F(WindowValues, EnablingSendsWmEnableOnChange) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  clear_log();
  // EnableWindow answers whether the window was disabled before the call, not whether the call
  // worked.
  EXPECT_FALSE(EnableWindow(hwnd, FALSE)) << "was enabled";
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  EXPECT_TRUE(EnableWindow(hwnd, FALSE)) << "was disabled; no message";
  EXPECT_TRUE(EnableWindow(hwnd, TRUE));
  // One ENABLE comes from the first disabling and one from the enabling; the repeated disabling
  // adds none.
  EXPECT_EQ(names(messages(hwnd)), "CANCELMODE ENABLE ENABLE") << "disabling cancels modes first";
  DestroyWindow(hwnd);
}

}  // namespace
