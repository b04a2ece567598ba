// Key input injected through the testing API: key messages with their lParam bits, system keys,
// the characters TranslateMessage gives, the key state functions, where keys go, and the
// default answers to keys and the right button.
#include <gtest/gtest.h>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;
namespace input = winapi_testing;

namespace {

// Injects keys, text and clicks through the testing API, pumps the queue and compares the messages
// the windows logged. Input passes through two stages: injection changes the device state and
// queues input, and retrieval updates the thread's key state and delivers the message. Many checks
// therefore depend on when the queue is pumped and when the log is cleared. pump() is used where
// key messages alone matter, pump_translated() where characters are wanted. Tests reset the input
// or release keys between cases, since held keys change the messages that follow.
class KeyboardInput : public WindowTest {};

// The defaulted comparison covers all three fields, so whole message lists can be compared in one
// check.
struct key_message {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  bool operator==(const key_message&) const = default;
};

// Lets a failed comparison print the message name and the values in hex, where the lParam bits can
// be read off.
std::ostream& operator<<(std::ostream& out, const key_message& k) {
  return out << names({k.message}) << "(" << std::hex << k.wparam << ", " << k.lparam << ")";
}

// The range takes in WM_CHAR and WM_SYSCHAR as well as key-downs and key-ups, so key_messages()
// also returns the characters.
bool is_key_message(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// The key and character messages the windows got.
std::vector<key_message> key_messages() {
  std::vector<key_message> out;
  for (const recorded& r : log())
    if (is_key_message(r.message)) out.push_back({r.message, r.wparam, r.lparam});
  return out;
}

// Retrieves and dispatches everything, translating keys as a message loop does.
void pump_translated() {
  MSG msg;
  // The bound of 1000 messages ends the loop even if handlers keep posting new ones.
  for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    // The character is queued as a message of its own, and a later turn of this loop retrieves it.
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

using step = std::pair<UINT, bool>;  // a key, down or up

TEST_F(KeyboardInput, KeyMessagesCarryScanCodesAndStateBits) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  // In the lParam the low word is the repeat count, the next byte the scan code, bit 24 the
  // extended mark, bit 29 Alt, bit 30 "was down" and bit 31 "released". For 'A' with scan code 1E,
  // the press is 0x001E0001, the repeat adds bit 30 for 0x401E0001, and the release adds bits 30
  // and 31 for 0xC01E0001.
  struct {
    const char* name;
    std::vector<step> steps;
    std::vector<key_message> expected;
  } cases[] = {
      {"a letter", {{'A', true}, {'A', false}},
       {{WM_KEYDOWN, 'A', 0x001E0001}, {WM_KEYUP, 'A', LPARAM(0xC01E0001)}}},
      {"held, it repeats", {{'A', true}, {'A', true}, {'A', false}},
       {{WM_KEYDOWN, 'A', 0x001E0001}, {WM_KEYDOWN, 'A', 0x401E0001}, {WM_KEYUP, 'A', LPARAM(0xC01E0001)}}},
      {"an arrow is extended", {{VK_LEFT, true}}, {{WM_KEYDOWN, VK_LEFT, 0x014B0001}}},
      {"insert", {{VK_INSERT, true}}, {{WM_KEYDOWN, VK_INSERT, 0x01520001}}},
      {"delete", {{VK_DELETE, true}}, {{WM_KEYDOWN, VK_DELETE, 0x01530001}}},
      {"home", {{VK_HOME, true}}, {{WM_KEYDOWN, VK_HOME, 0x01470001}}},
      {"end", {{VK_END, true}}, {{WM_KEYDOWN, VK_END, 0x014F0001}}},
      {"page up", {{VK_PRIOR, true}}, {{WM_KEYDOWN, VK_PRIOR, 0x01490001}}},
      {"page down", {{VK_NEXT, true}}, {{WM_KEYDOWN, VK_NEXT, 0x01510001}}},
      {"keypad divide", {{VK_DIVIDE, true}}, {{WM_KEYDOWN, VK_DIVIDE, 0x01350001}}},
      {"a keypad digit is not", {{VK_NUMPAD4, true}}, {{WM_KEYDOWN, VK_NUMPAD4, 0x004B0001}}},
      {"right shift has its own scan code", {{VK_RSHIFT, true}}, {{WM_KEYDOWN, VK_SHIFT, 0x00360001}}},
      {"right control is extended", {{VK_RCONTROL, true}}, {{WM_KEYDOWN, VK_CONTROL, 0x011D0001}}},
      {"left control", {{VK_CONTROL, true}}, {{WM_KEYDOWN, VK_CONTROL, 0x001D0001}}},
      {"right alt, tapped", {{VK_RMENU, true}, {VK_RMENU, false}},
       {{WM_SYSKEYDOWN, VK_MENU, 0x21380001}, {WM_SYSKEYUP, VK_MENU, LPARAM(0xC1380001)}}},
      {"alt with a key",
       {{VK_MENU, true}, {'F', true}, {'F', false}, {VK_MENU, false}},
       {{WM_SYSKEYDOWN, VK_MENU, 0x20380001},
        {WM_SYSKEYDOWN, 'F', 0x20210001},
        {WM_SYSKEYUP, 'F', LPARAM(0xE0210001)},
        {WM_KEYUP, VK_MENU, LPARAM(0xC0380001)}}},
      {"control and alt make no system key", {{VK_CONTROL, true}, {VK_MENU, true}, {'E', true}},
       {{WM_KEYDOWN, VK_CONTROL, 0x001D0001}, {WM_KEYDOWN, VK_MENU, 0x20380001}, {WM_KEYDOWN, 'E', 0x20120001}}},
      {"F10 is a system key", {{VK_F10, true}, {VK_F10, false}},
       {{WM_SYSKEYDOWN, VK_F10, 0x00440001}, {WM_SYSKEYUP, VK_F10, LPARAM(0xC0440001)}}},
      {"an unknown key passes through", {{0xFF, true}}, {{WM_KEYDOWN, 0xFF, 0x00000001}}},
  };
  // The Alt rows differ in how they end: Alt tapped alone comes up as WM_SYSKEYUP, but after Alt+F
  // its release is a plain WM_KEYUP without the Alt bit. With Control held as well the messages
  // are plain key-downs, although bit 29 stays set.
  for (auto& c : cases) {
    clear_log();
    for (auto [vk, down] : c.steps) input::key(vk, down);
    pump();
    EXPECT_EQ(key_messages(), c.expected) << c.name;
    // Many rows leave their keys down. Without the reset, a later press could arrive as a repeat
    // or as a system key.
    input::reset_input();
  }
  // Here the virtual key is given as 0 and has to be found from the scan code. The E0 prefix of
  // 0xE01C turns into the extended bit, giving 0x011C0001. Scan code 4B without the prefix also
  // means left, but lacks that bit, unlike the arrow key in the table above.
  struct {
    const char* name;
    UINT scan;
    key_message expected;
  } by_scan[] = {
      {"keypad enter", 0xE01C, {WM_KEYDOWN, VK_RETURN, 0x011C0001}},
      {"enter", 0x1C, {WM_KEYDOWN, VK_RETURN, 0x001C0001}},
      {"keypad 4 without num lock", 0x4B, {WM_KEYDOWN, VK_LEFT, 0x004B0001}},
      {"an unknown scan code", 0x7F, {WM_KEYDOWN, 0, 0x007F0001}},
  };
  for (auto& c : by_scan) {
    clear_log();
    input::key(0, true, c.scan);
    pump();
    EXPECT_EQ(key_messages(), std::vector<key_message>{c.expected}) << c.name;
    input::reset_input();
  }
  DestroyWindow(hwnd);
}

TEST_F(KeyboardInput, TranslationGivesTheCharacterOfTheKeyState) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  struct {
    const char* name;
    std::vector<UINT> held;  // pressed and kept down, in order
    UINT key;
    UINT message;            // 0: no character
    char16_t ch;
  } cases[] = {
      {"a letter", {}, 'A', WM_CHAR, u'a'},
      {"with shift", {VK_SHIFT}, 'A', WM_CHAR, u'A'},
      {"a shifted digit", {VK_RSHIFT}, '1', WM_CHAR, u'!'},
      {"a shifted sign", {VK_SHIFT}, VK_OEM_7, WM_CHAR, u'"'},
      {"caps lock", {VK_CAPITAL}, 'A', WM_CHAR, u'A'},
      {"caps lock and shift", {VK_CAPITAL, VK_SHIFT}, 'A', WM_CHAR, u'a'},
      {"caps lock leaves digits", {VK_CAPITAL}, '1', WM_CHAR, u'1'},
      {"control and a letter", {VK_CONTROL}, 'A', WM_CHAR, 1},
      {"control and bracket", {VK_CONTROL}, VK_OEM_4, WM_CHAR, 0x1B},
      {"control and enter", {VK_CONTROL}, VK_RETURN, WM_CHAR, 0x0A},
      {"control and backspace", {VK_CONTROL}, VK_BACK, WM_CHAR, 0x7F},
      {"control and a digit", {VK_CONTROL}, '1', 0, 0},
      {"alt and a letter", {VK_MENU}, 'F', WM_SYSCHAR, u'f'},
      {"control and alt", {VK_CONTROL, VK_MENU}, 'A', 0, 0},
      {"an arrow", {}, VK_LEFT, 0, 0},
      {"enter", {}, VK_RETURN, WM_CHAR, u'\r'},
      {"a keypad digit", {}, VK_NUMPAD5, WM_CHAR, u'5'},
      {"keypad divide", {}, VK_DIVIDE, WM_CHAR, u'/'},
  };
  for (auto& c : cases) {
    for (UINT vk : c.held) input::key(vk, true);
    // Caps Lock works by its toggle, so it is let go again, while the other held keys stay down.
    // The check looks at the first entry alone, so a row must list VK_CAPITAL first.
    if (!c.held.empty() && c.held.front() == VK_CAPITAL) input::key(VK_CAPITAL, false);
    // The held keys must be retrieved before the tested key, because translation reads the key
    // state as of retrieval. Clearing the log afterwards keeps their messages out of the counts.
    pump_translated();
    clear_log();
    input::key(c.key, true);
    pump_translated();
    std::vector<key_message> got = key_messages();
    ASSERT_FALSE(got.empty()) << c.name;
    // A row with a character expects exactly two messages, the key-down and its character. The
    // others expect the key-down alone.
    if (c.message) {
      ASSERT_EQ(got.size(), 2u) << c.name;
      EXPECT_EQ(got[1].message, c.message) << c.name;
      EXPECT_EQ(got[1].wparam, WPARAM(c.ch)) << c.name;
      EXPECT_EQ(got[1].lparam, got[0].lparam) << c.name << ": the key's own bits";
    } else {
      EXPECT_EQ(got.size(), 1u) << c.name;
    }
    input::reset_input();
  }
  clear_log();
  // The emoji lies outside the 16-bit range and takes two UTF-16 units, so the text arrives as
  // three WM_CHAR messages. Joining their wParams in order gives the string back.
  input::type_text(u"é😀");
  pump_translated();
  std::u16string typed;
  for (const key_message& k : key_messages())
    if (k.message == WM_CHAR) typed += char16_t(k.wparam);
  EXPECT_EQ(typed, u"é😀") << "text without keys comes as VK_PACKET and its characters";
  EXPECT_EQ(key_messages().front().wparam, WPARAM(VK_PACKET));
  DestroyWindow(hwnd);
}

TEST_F(KeyboardInput, TheCharacterIsRetrievedRightAfterItsKey) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  clear_log();
  PostMessageW(hwnd, WM_USER, 0, 0);
  input::press_key('Q');
  MSG msg;
  // The filter takes the key-down and leaves WM_USER in the queue, so a posted message is still
  // waiting when the character is made.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) << "the key, past the posted message";
  EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
  EXPECT_TRUE(TranslateMessage(&msg));
  DispatchMessageW(&msg);
  pump_translated();
  // WM_USER was posted before the key was pressed, yet the character overtakes it. The key-up
  // comes last, as input still waiting behind the posted message.
  EXPECT_EQ(names(messages(hwnd)), "KEYDOWN CHAR USER KEYUP");
  DestroyWindow(hwnd);
}

TEST_F(KeyboardInput, InputAndPostedWorkAreBothServedWhileEitherFloods) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  // Each posted message posts the next: posted work never runs out.
  set_answer([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) PostMessageW(h, WM_USER, 0, 0);
    return std::nullopt;
  });
  PostMessageW(hwnd, WM_USER, 0, 0);
  MSG msg;
  // Five rounds get the chain going before the key arrives. Dispatching one WM_USER posts the
  // next, so the queue still holds one afterwards.
  for (int i = 0; i < 5; ++i)
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  input::press_key('A');
  int taken = 0;
  bool key_seen = false;
  // The limit of 100 is needed because this queue does not run dry: if the key were starved, the
  // loop would otherwise not end.
  while (!key_seen && taken < 100 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++taken;
    key_seen = msg.message == WM_KEYDOWN;
    DispatchMessageW(&msg);
  }
  EXPECT_TRUE(key_seen) << "the key waits behind a few posts only";
  EXPECT_LE(taken, 10);
  // The handler has to go before the pump, or every WM_USER dispatched there would post another.
  set_answer(nullptr);
  pump();
  // Thousands of keys waiting: a posted message still comes soon.
  for (int i = 0; i < 3000; ++i) input::press_key('B');
  // Posted behind 3000 presses, which are 6000 key messages with their releases, yet it must turn
  // up within ten retrievals.
  PostMessageW(hwnd, WM_USER + 1, 0, 0);
  taken = 0;
  bool posted_seen = false;
  while (!posted_seen && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++taken;
    posted_seen = msg.message == WM_USER + 1;
  }
  EXPECT_TRUE(posted_seen);
  EXPECT_LE(taken, 10);
  pump();
  DestroyWindow(hwnd);
}

TEST_F(KeyboardInput, KeyStateFollowsRetrievalAsyncStateTheDevice) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  input::key(VK_RSHIFT, true);
  // A negative result means the high bit is set, that is, the key is down. GetAsyncKeyState sees
  // the injected key at once, while GetKeyState waits until the message has been removed from the
  // queue.
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetAsyncKeyState(VK_RSHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0) << "not retrieved yet";
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0) << "looking does not retrieve";
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(VK_RSHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_LSHIFT), 0);
  // The message itself says just VK_SHIFT, so the side comes from its scan code: 0x00360001
  // shifted right by 16 and masked gives 0x36, which maps to VK_RSHIFT.
  EXPECT_EQ(MapVirtualKeyW((msg.lParam >> 16) & 0xFF, MAPVK_VSC_TO_VK_EX), UINT(VK_RSHIFT)) << "the dispatcher's side";
  input::key(VK_RSHIFT, false);
  input::press_key(VK_CAPITAL);
  pump();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "up";
  // The low bit is the toggle and the high bit "down". One full press turns the toggle on and
  // leaves the key up, hence exactly 1.
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 1) << "toggled, up";
  BYTE state[256];
  ASSERT_TRUE(GetKeyboardState(state));
  EXPECT_EQ(state[VK_CAPITAL], 1);
  input::set_input_extra_info(LPARAM(0xFF515700));
  input::press_key('A');
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(GetMessageExtraInfo(), LPARAM(0xFF515700)) << "the touch mark of the input";
  PostMessageW(hwnd, WM_USER, 0, 0);
  // The release of 'A' is still queued. The filter reaches past it to the posted message, whose
  // retrieval must replace the extra information of the key.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(GetMessageExtraInfo(), 0) << "posted messages carry none";
  EXPECT_EQ(GetKeyboardLayout(0), reinterpret_cast<HKL>(uintptr_t(0x04090409)));
  EXPECT_FALSE(ImmIsIME(GetKeyboardLayout(0)));
  pump();
  DestroyWindow(hwnd);
}

TEST_F(KeyboardInput, KeysGoToTheFocusOrAsSystemKeysToTheActiveWindow) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, hwnd);
  pump();
  // Gives the messages of one key press as text, with A for the top-level window and B for the
  // child. The second list names messages to leave out, so that focus changes do not clutter the
  // answer.
  auto pressed = [&](UINT vk) {
    clear_log();
    input::press_key(vk);
    pump();
    return story({hwnd, child}, {WM_KILLFOCUS, WM_SETFOCUS, WM_CANCELMODE, WM_ENABLE});
  };
  EXPECT_EQ(pressed('A'), "A:KEYDOWN A:KEYUP");
  SetFocus(child);
  EXPECT_EQ(pressed('A'), "B:KEYDOWN B:KEYUP");
  SetFocus(nullptr);
  EXPECT_EQ(pressed('A'), "A:SYSKEYDOWN A:SYSKEYUP") << "no focus: the active window, as system keys";
  SetFocus(child);
  EnableWindow(hwnd, FALSE);
  EXPECT_EQ(GetFocus(), nullptr) << "disabling takes the focus away";
  EXPECT_EQ(pressed('A'), "") << "disabled windows get no keys";
  EnableWindow(hwnd, TRUE);
  // The window is enabled again first, so the silence that follows comes from its being hidden and
  // not from its being disabled.
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(pressed('A'), "") << "no foreground window, nobody gets keys";
  DestroyWindow(hwnd);
}

TEST_F(KeyboardInput, DefaultAnswersOfKeysAndTheRightButton) {
  HWND parent = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, parent);
  pump();
  auto context_menus = [&] {
    std::vector<std::pair<HWND, LPARAM>> out;
    for (const recorded& r : log())
      if (r.message == WM_CONTEXTMENU) out.emplace_back(r.hwnd, r.lparam);
    return out;
  };
  clear_log();
  // The window's corner is at 100, 100. Frame and padding of 8 and a caption of 23 put the client
  // area at 108, 131, so this point is 12, 9 inside it and falls on the child.
  input::click({120, 140}, VK_RBUTTON);
  pump();
  using menus = std::vector<std::pair<HWND, LPARAM>>;
  EXPECT_EQ(context_menus(), (menus{{child, MAKELPARAM(120, 140)}, {parent, MAKELPARAM(120, 140)}}))
      << "the screen point, passed up by default";
  clear_log();
  // At y 120 the point is 20 below the window's top, above the client area that starts at 131, so
  // it hits the caption and the child is not involved.
  input::click({300, 120}, VK_RBUTTON);
  pump();
  EXPECT_EQ(context_menus(), (menus{{parent, MAKELPARAM(300, 120)}})) << "on the caption too";
  SetFocus(child);
  clear_log();
  input::key(VK_SHIFT, true);
  input::press_key(VK_F10);
  input::key(VK_SHIFT, false);
  input::press_key(VK_APPS);
  pump();
  // An lParam of -1 marks a menu asked for by keyboard, with no point. Each of the two gestures
  // reaches the focused child first and then its parent, which makes four entries.
  EXPECT_EQ(context_menus(), (menus{{child, -1}, {parent, -1}, {child, -1}, {parent, -1}})) << "Shift+F10, the menu key";
  clear_log();
  input::key(VK_MENU, true);
  input::key(VK_F4, true);
  pump();
  // The two key messages go to the child, which has the focus, but the close command goes to its
  // top-level window.
  EXPECT_EQ(story({parent, child}, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE,
                                    WM_KILLFOCUS, WM_PARENTNOTIFY}),
            "B:SYSKEYDOWN B:SYSKEYDOWN A:SYSCOMMAND A:CLOSE A:DESTROY B:DESTROY B:NCDESTROY A:NCDESTROY")
      << "Alt+F4 closes the top-level window";
  EXPECT_FALSE(IsWindow(parent));
  // The windows are gone, but the injected keys still count as down, so they are let go before the
  // next test.
  input::key(VK_F4, false);
  input::key(VK_MENU, false);
}

}  // namespace
