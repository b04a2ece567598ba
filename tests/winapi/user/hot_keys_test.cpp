// Hot keys and flashing: a combination belongs to one registration, a press posts WM_HOTKEY
// instead of the key's messages (once per hold with MOD_NOREPEAT), and windows that go free
// theirs; FlashWindowEx requests are recorded.
#include <gtest/gtest.h>

#include <algorithm>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Registers hot keys, injects key presses and counts what the message pump hands back.
// Registration, pressing and the freeing of a combination are tested against real windows, because
// each hot key here belongs to a window and an id. press_ctrl_alt_k() produces the input and
// returns the retrieved messages, and count_of() counts one kind among them. Flash requests are
// checked through the list that the testing API records.
class HotKeys : public WindowTest {
protected:
  // Input state is reset before the base class cleans up, so a test that stops half way leaves no
  // key held for the next one.
  void TearDown() override {
    winapi_testing::reset_input();
    WindowTest::TearDown();
  }
  static int count_of(const std::vector<MSG>& got, UINT message) {
    return int(std::count_if(got.begin(), got.end(), [&](const MSG& m) { return m.message == message; }));
  }
  // Ctrl+Alt held, then K pressed `presses` times without release (the later ones repeat).
  static std::vector<MSG> press_ctrl_alt_k(int presses) {
    // The modifiers go down before K and come up after it, so K counts as pressed with both. The
    // left-hand keys are injected, and they satisfy MOD_CONTROL and MOD_ALT, which name no side.
    winapi_testing::key(VK_LCONTROL, true);
    winapi_testing::key(VK_LMENU, true);
    for (int i = 0; i < presses; ++i) winapi_testing::key('K', true);
    winapi_testing::key('K', false);
    winapi_testing::key(VK_LMENU, false);
    winapi_testing::key(VK_LCONTROL, false);
    return pump();
  }
};

TEST_F(HotKeys, ACombinationBelongsToOneRegistration) {
  HWND a = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND b = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_TRUE(RegisterHotKey(a, 7, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 'K'));
  struct {
    const char* name;
    HWND hwnd;
    int id;
    UINT modifiers, key;
    bool ok;
  } cases[] = {
      {"taken by another window", b, 1, MOD_CONTROL | MOD_ALT, 'K', false},
      {"taken, repeat flag aside", b, 1, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 'K', false},
      {"the window's id in use", a, 7, MOD_SHIFT, 'L', false},
      {"another combination", b, 1, MOD_SHIFT, 'K', true},
      {"no key", b, 2, MOD_SHIFT, 0, false},
  };
  // The rows share their registrations and depend on their order: the fourth succeeds and leaves
  // id 1 with window b, which is removed after the loop.
  for (const auto& c : cases) {
    // Cleared so that an error left by the row before cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(RegisterHotKey(c.hwnd, c.id, c.modifiers, c.key) != FALSE, c.ok) << c.name;
    // The row without a key must fail too, but its error code is left open.
    if (!c.ok && c.key) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED)) << c.name;
    }
  }
  EXPECT_FALSE(UnregisterHotKey(b, 9));
  EXPECT_TRUE(UnregisterHotKey(b, 1));
  // Window a still holds Ctrl+Alt+K under id 7 here, so the registration that follows succeeds
  // only if destruction gave it up.
  DestroyWindow(a);
  EXPECT_TRUE(RegisterHotKey(b, 3, MOD_CONTROL | MOD_ALT, 'K')) << "a destroyed window's combination is free";
  UnregisterHotKey(b, 3);
  DestroyWindow(b);
}

TEST_F(HotKeys, APressPostsWmHotkeyOncePerHoldWithNoRepeat) {
  HWND a = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetForegroundWindow(a);
  struct {
    const char* name;
    UINT modifiers;
    int hotkeys;
  } cases[] = {{"no repeat", MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 1}, {"repeating", MOD_CONTROL | MOD_ALT, 3}};
  for (const auto& c : cases) {
    ASSERT_TRUE(RegisterHotKey(a, 5, c.modifiers, 'K')) << c.name;
    clear_log();
    // K goes down three times in one hold: one WM_HOTKEY with MOD_NOREPEAT, three without.
    auto got = press_ctrl_alt_k(3);
    EXPECT_EQ(count_of(got, WM_HOTKEY), c.hotkeys) << c.name;
    const recorded* hot = last_of(a, WM_HOTKEY);
    ASSERT_NE(hot, nullptr) << c.name;
    EXPECT_EQ(hot->wparam, 5u);
    // The low word holds the modifiers and the high word the key. MOD_NOREPEAT is not reported
    // back, so both rows expect the same value.
    EXPECT_EQ(hot->lparam, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'K'));
    EXPECT_EQ(count_of(got, WM_SYSKEYDOWN) + count_of(got, WM_KEYDOWN), 2) << c.name << ": only Ctrl and Alt";
    UnregisterHotKey(a, 5);
  }
  clear_log();
  auto got = press_ctrl_alt_k(1);
  EXPECT_EQ(count_of(got, WM_HOTKEY), 0) << "unregistered";
  // With no registration K's own key-down arrives again: Ctrl, Alt and K make three.
  EXPECT_EQ(count_of(got, WM_SYSKEYDOWN) + count_of(got, WM_KEYDOWN), 3);
  DestroyWindow(a);
}

TEST_F(HotKeys, FlashRequestsAreRecorded) {
  HWND a = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  winapi_testing::clear_flash_requests();
  FLASHWINFO f{sizeof f, a, FLASHW_TRAY | FLASHW_TIMER, 1000, 0};
  FlashWindowEx(&f);
  FLASHWINFO bad = f;
  // A wrong structure size is refused and must leave no record, which is why one request is
  // expected below.
  bad.cbSize = 0;
  EXPECT_FALSE(FlashWindowEx(&bad));
  auto got = winapi_testing::flash_requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, a);
  EXPECT_EQ(got[0].dwFlags, DWORD(FLASHW_TRAY | FLASHW_TIMER));
  EXPECT_EQ(got[0].uCount, 1000u);
  DestroyWindow(a);
}

}  // namespace
