// The window's notification-area icon, hot keys and flashing: one icon modified in place and
// added again after a taskbar restart, clicks as view events, hot keys ended by their function,
// and the flash requests.
#include "api/key_codes.h"
#include "gool/bitmap.h"
#include "html/view/event.h"
#include "tool/value/value_items.h"
#include "platform/windows/tray.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// A frame whose hot-key function answers as told, counting the calls.
class hotkey_frame : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  // The call is counted before the answer is given, so a test can change `answer` between presses
  // and still compare running totals.
  hotkey_answer on_hotkey(hotkey&) override {
    ++calls;
    return answer;
  }
  int calls = 0;
  hotkey_answer answer = hotkey_answer::handled;
};

class TrayAndHotKeys : public WindowFixture {
protected:
  // The simulated input belongs to winapi_testing and not to a window, so it is reset here, before
  // the base fixture's own teardown.
  void TearDown() override {
    winapi_testing::reset_input();
    WindowFixture::TearDown();
  }
  static std::u16string tip_of(HWND hwnd) {
    for (const auto& i : winapi_testing::tray_icons())
      if (i.hwnd == hwnd) return i.tip;
    return u"<none>";
  }
  // Counts only records that carry an image. A result of 1 therefore says both that the window has
  // an icon and that its picture was not lost; a record with a null image adds 0.
  static size_t icons_of(HWND hwnd) {
    size_t n = 0;
    for (const auto& i : winapi_testing::tray_icons()) n += i.hwnd == hwnd && i.icon ? 1 : 0;
    return n;
  }
  // The modifiers go down before K, since a hot key fires on the key-down that completes its
  // combination. WM_HOTKEY is posted, not sent, so without the pump() at the end the window would
  // not have seen it when the caller counts.
  static void press_ctrl_alt_k() {
    winapi_testing::key(VK_LCONTROL, true);
    winapi_testing::key(VK_LMENU, true);
    winapi_testing::key('K', true);
    winapi_testing::key('K', false);
    winapi_testing::key(VK_LMENU, false);
    winapi_testing::key(VK_LCONTROL, false);
    pump();
  }
};

TEST_F(TrayAndHotKeys, OneIconModifiedInPlaceAndBackAfterATaskbarRestart) {
  auto w = make_frame(200, 100);
  HWND hwnd = w->get_hwnd();
  tool::handle<gool::bitmap> picture(new gool::bitmap(gool::size{16, 16}, true, true));
  ASSERT_TRUE(w->set_tray_icon({picture, u"first"}));
  // No image this time: only the tooltip is to change, and the picture from the first call has to
  // survive.
  ASSERT_TRUE(w->set_tray_icon({nullptr, u"second"}));
  EXPECT_EQ(winapi_testing::tray_icons().size(), 1u) << "modified, not added again";
  EXPECT_EQ(tip_of(hwnd), u"second");
  EXPECT_EQ(icons_of(hwnd), 1u) << "a record without an image keeps the icon";

  gool::rect place{};
  EXPECT_TRUE(w->get_tray_icon_rect(place));
  EXPECT_GT(place.width(), 0);

  // The restart drops the icons at once, and the window adds its own again only while messages are
  // pumped. The empty list is therefore checked before pump().
  winapi_testing::restart_taskbar();
  EXPECT_TRUE(winapi_testing::tray_icons().empty());
  pump();
  EXPECT_EQ(tip_of(hwnd), u"second") << "added again with its tooltip";
  EXPECT_EQ(icons_of(hwnd), 1u) << "and its icon";

  // Events posted so far are dropped, so that the one counted below can only come from the click.
  w->posted_events.clear();
  ASSERT_TRUE(winapi_testing::click_tray_icon(hwnd, 0, WM_LBUTTONDBLCLK));
  pump();
  ASSERT_EQ(w->posted_events.length(), 1u);
  html::event* e = w->posted_events[0].ptr();
  EXPECT_EQ(e->get_event_name(), u"trayicondoubleclick");
  tool::value data = e->get_data();
  ASSERT_TRUE(data.is_map());
  EXPECT_EQ(tool::get_argument(*data.get_function(), tool::value::make_string(tool::wchars(u"buttons"))).get_int32(), 1);
  w->posted_events.clear();

  // The handle `w` is still held here, so it is the end of the HWND that removes the icon, not the
  // release of the frame object.
  DestroyWindow(hwnd);
  EXPECT_TRUE(winapi_testing::tray_icons().empty()) << "the icon goes with its window";
}

TEST_F(TrayAndHotKeys, TooltipsAreCutWithoutSplittingASurrogatePair) {
  std::u16string plain(200, u'a');
  // The pair takes units 126 and 127. A plain cut at 127 would keep its first half alone, so 126
  // units are kept. With 125 letters in front, the pair takes units 125 and 126 and fits whole,
  // leaving 127.
  std::u16string pair_at_cut = std::u16string(126, u'a') + u"\U0001F600" + u"b";
  struct {
    const char* name;
    std::u16string tip;
    size_t kept;
  } cases[] = {
      {"short", u"tip", 3},
      {"long", plain, 127},
      {"exactly 127", std::u16string(127, u'a'), 127},
      {"pair across the cut", pair_at_cut, 126},
      {"pair before the cut", std::u16string(125, u'a') + u"\U0001F600" + u"bb", 127},
  };
  auto w = make_frame(200, 100);
  for (const auto& c : cases) {
    tool::wchars tip(c.tip.data(), c.tip.size());
    // The cut is checked twice: as the length computed here, and below as the tooltip that reached
    // the icon. All cases share one window, so each tooltip also replaces the one before it.
    EXPECT_EQ(tray_tip_length(tip, 127), c.kept) << c.name;
    ASSERT_TRUE(w->set_tray_icon({nullptr, tool::ustring(tip)})) << c.name;
    EXPECT_EQ(tip_of(w->get_hwnd()), c.tip.substr(0, c.kept)) << c.name;
  }
}

TEST_F(TrayAndHotKeys, AHotKeyWhoseFunctionAnswersFalseIsCalledOnceAndFreed) {
  auto w = make_frame<hotkey_frame>(200, 100);
  auto other = make_frame(200, 100);
  SetForegroundWindow(w->get_hwnd());
  int32_t k_code = engine_api::engine_key_code('K');
  // add_hotkey() makes the record and register_hotkey() claims the combination. The test joins the
  // two itself by storing the returned id in `registration`.
  auto k = w->add_hotkey(k_code, 0x1 | 0x4, tool::value());
  ASSERT_EQ(w->register_hotkey(k->id, k_code, 0x1 | 0x4), k->id);
  k->registration = k->id;
  EXPECT_EQ(other->register_hotkey(9, k_code, 0x1 | 0x4), 0u) << "taken";
  // Windows refuses a combination that is already registered, even for another window. This direct
  // call failing shows that 0x1 | 0x4 and k_code were registered as Control+Alt and K.
  EXPECT_FALSE(RegisterHotKey(other->get_hwnd(), 9, MOD_CONTROL | MOD_ALT, 'K')) << "Control+Alt+K";
  EXPECT_EQ(w->register_hotkey(10, 0x7FFF, 0), 0u) << "no virtual key";

  press_ctrl_alt_k();
  EXPECT_EQ(w->calls, 1);
  // The first press was answered with `handled` and left the hot key in place. The second gets
  // `ended`, which frees it, so the third finds nothing to call and the total stays at 2.
  w->answer = hotkey_frame::hotkey_answer::ended;
  press_ctrl_alt_k();
  press_ctrl_alt_k();
  EXPECT_EQ(w->calls, 2) << "called once more, then no longer";
  EXPECT_FALSE(w->find_hotkey(k->id));
  // The same request was refused above while the hot key lived, so its success shows that the
  // registration itself is gone, not just the record.
  EXPECT_EQ(other->register_hotkey(9, k_code, 0x1 | 0x4), 9u) << "the combination is free again";
}

TEST_F(TrayAndHotKeys, AHeldHotKeyCallsOnce) {
  auto w = make_frame<hotkey_frame>(200, 100);
  SetForegroundWindow(w->get_hwnd());
  int32_t k_code = engine_api::engine_key_code('K');
  auto k = w->add_hotkey(k_code, 0x1 | 0x4, tool::value());
  ASSERT_EQ(w->register_hotkey(k->id, k_code, 0x1 | 0x4), k->id);
  k->registration = k->id;
  winapi_testing::key(VK_LCONTROL, true);
  winapi_testing::key(VK_LMENU, true);
  for (int repeat = 0; repeat < 3; ++repeat) winapi_testing::key('K', true);  // the key's auto-repeat
  winapi_testing::key('K', false);
  winapi_testing::key(VK_LMENU, false);
  winapi_testing::key(VK_LCONTROL, false);
  pump();
  EXPECT_EQ(w->calls, 1) << "registered without repeats";
}

TEST_F(TrayAndHotKeys, FlashKinds) {
  auto w = make_frame(200, 100);
  // Kind 1 flashes the taskbar button and kind 2 the caption as well, both until stopped. Kind 0
  // stops the flashing, and so does a kind outside the known ones, such as 7.
  struct {
    int kind;
    DWORD flags;
    UINT count;
  } cases[] = {{1, FLASHW_TRAY | FLASHW_TIMER, 1000}, {2, FLASHW_ALL | FLASHW_TIMER, 1000}, {0, FLASHW_STOP, 0}, {7, FLASHW_STOP, 0}};
  for (const auto& c : cases) {
    winapi_testing::clear_flash_requests();
    w->flash_window(c.kind);
    auto got = winapi_testing::flash_requests();
    ASSERT_EQ(got.size(), 1u) << c.kind;
    EXPECT_EQ(got[0].hwnd, w->get_hwnd()) << c.kind;
    EXPECT_EQ(got[0].dwFlags, c.flags) << c.kind;
    EXPECT_EQ(got[0].uCount, c.count) << c.kind;
    // A zero timeout leaves the rate to the system, which uses the cursor blink rate.
    EXPECT_EQ(got[0].dwTimeout, 0u) << c.kind;
  }
}

}  // namespace
}  // namespace mswin::testing
