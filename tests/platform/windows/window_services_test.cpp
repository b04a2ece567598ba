// Services of the window layer: right-to-left coordinates, the byte-wise WM_CHAR decoder of
// non-Unicode windows, and the safety pump that serves only the calling thread's views.
#include <atomic>
#include <thread>

#include "api/key_codes.h"
#include "gool/system_colors.h"
#include "html/view/view_registry.h"
#include "platform/windows/ansi_chars.h"
#include "platform/windows/coordinates.h"
#include "platform/windows/key_state.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Adds nothing to the base fixture and serves to group these tests under one name. Most work on
// real window handles, either from services_popup or from make_frame.
class WindowServices : public WindowFixture {};

// WS_POPUP without a border makes the client area as large as the window, so both have the same
// origin. The caller has to dispose of the handle, by pushing it to the fixture's windows or by
// destroying it.
HWND services_popup(DWORD ex_style) {
  auto w = CreateWindowExW(ex_style, child_class_name, u"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
  return w;
}

TEST_F(WindowServices, RightToLeftPointsLandInsideTheClientArea) {
  HWND hwnd = services_popup(WS_EX_LAYOUTRTL);
  windows.push_back(hwnd);
  struct {
    LONG screen_x;
    LONG expected;
  } cases[] = {{100, 199}, {299, 0}, {150, 149}};
  for (auto c : cases) {
    for (bool to_client : {false, true}) {
      POINT p{c.screen_x, 120};
      screen_to_window(hwnd, p, to_client);
      EXPECT_EQ(p.x, c.expected) << c.screen_x << (to_client ? " client" : " window");
      EXPECT_EQ(p.y, 20);
      // Takes the point just converted, so an error in either direction shows as a screen x other
      // than the one it started from.
      window_to_screen(hwnd, p, to_client);
      EXPECT_EQ(p.x, c.screen_x) << "back to the screen";
    }
  }
  // The same window without the mirrored layout: its left edge must give 0, where the mirrored one
  // gave 199.
  HWND plain = services_popup(0);
  windows.push_back(plain);
  POINT p{100, 100};
  screen_to_window(plain, p, false);
  EXPECT_EQ(p.x, 0);
}

TEST_F(WindowServices, AnsiCharactersConvertWholeInTheirCodePage) {
  struct {
    UINT code_page;
    std::vector<BYTE> bytes;
    char16_t expected;
  } cases[] = {
      {1252, {0xE9}, u'\u00E9'},      {1252, {0x41}, u'A'},           {932, {0x82, 0xA0}, u'\u3042'},
      {932, {0x41}, u'A'},            {936, {0xC4, 0xE3}, u'\u4F60'}, {949, {0xB0, 0xA1}, u'\uAC00'},
      {950, {0xA4, 0xA4}, u'\u4E2D'},
  };
  for (const auto& c : cases) {
    // The decoder remembers a lead byte between calls, so each case starts with a new one. In code
    // page 932, 0x82 is a lead byte and feed returns false; 0xA0 completes the character and feed
    // returns true.
    ansi_char_decoder decoder;
    char16_t out = 0;
    for (size_t i = 0; i < c.bytes.size(); ++i)
      EXPECT_EQ(decoder.feed(c.code_page, c.bytes[i], out), i + 1 == c.bytes.size()) << c.code_page << " byte " << i;
    EXPECT_EQ(out, c.expected) << c.code_page;
  }
}

TEST_F(WindowServices, SafetyPumpServesOnlyTheCallingThreadsViews) {
  auto ours = make_frame();
  // Written by one thread and polled by the other, so both this handle and the flag below are
  // atomic.
  std::atomic<HWND> theirs_hwnd{nullptr};
  std::atomic<bool> done{false};
  std::thread other([&] {
    // A window belongs to the thread that creates it, and only that thread may destroy it. The
    // thread therefore stays alive until done is set.
    theirs_hwnd = services_popup(0);
    while (!done) std::this_thread::yield();
    DestroyWindow(theirs_hwnd);
  });
  while (!theirs_hwnd) std::this_thread::yield();
  html::window_params params;
  tool::handle<d2d::window> theirs(new d2d::window(params));
  // This thread creates the view, but the handle it is bound to belongs to the other thread, which
  // is what the pump has to notice.
  html::attach_hwnd(theirs.ptr(), theirs_hwnd);
  theirs->hwnd = theirs_hwnd;
  int ran_ours = 0, ran_theirs = 0;
  {
    // The queue is filled under the view's lock, and the block ends before the ticks below, so the
    // lock is not held while they run.
    tool::auto_lock guard(ours->lock);
    ours->posted_functors.push(tool::handle<tool::functor>(new tool::function_functor([&] { ++ran_ours; })));
  }
  {
    tool::auto_lock guard(theirs->lock);
    theirs->posted_functors.push(tool::handle<tool::functor>(new tool::function_functor([&] { ++ran_theirs; })));
  }
  // Repeated ticks show that a posted functor runs once and not again, and that the other thread's
  // view is not served on a later turn either.
  for (int i = 0; i < 16; ++i) html::view::tick_thread_views();
  EXPECT_EQ(ran_ours, 1);
  EXPECT_EQ(ran_theirs, 0);
  // The view is unbound from the handle before done lets the other thread destroy the window.
  html::detach_hwnd(theirs_hwnd);
  theirs->hwnd = nullptr;
  done = true;
  other.join();
}

TEST_F(WindowServices, KeyStateTellsTheShiftKeysApart) {
  winapi_testing::key(VK_RSHIFT, true);
  // 0x02 is in both shift results. The right key with lParam 0 adds 0x08; the left key with bit 24
  // set, the extended-key flag of key messages, adds 0x20.
  EXPECT_EQ(get_key_state_async(0), 0x02u | 0x08u);
  winapi_testing::key(VK_RSHIFT, false);
  winapi_testing::key(VK_LSHIFT, true);
  EXPECT_EQ(get_key_state_async(LPARAM(1) << 24), 0x02u | 0x20u);
  // Releases the left shift still held down before the key codes are checked.
  winapi_testing::reset_input();
  pump();
  // Key messages carry the plain VK_CONTROL and VK_MENU for either side, so the extended-key bit
  // decides: set gives the right key, clear gives the left.
  EXPECT_EQ(map_key_code(VK_CONTROL, LPARAM(1) << 24), engine_api::engine_key_code(VK_RCONTROL));
  EXPECT_EQ(map_key_code(VK_MENU, 0), engine_api::engine_key_code(VK_LMENU));
}

TEST_F(WindowServices, ClassRegistrationInstallsTheAccentResolver) {
  ASSERT_TRUE(is_child_class_registered());
  EXPECT_EQ(gool::system_color_callback, &resolve_system_color);
  EXPECT_EQ(gool::system_color_callback(gool::system_color_tag + 0x26), accent_color());
  EXPECT_NE(messages().whois, 0u);
  // If the two numbers were equal, a window could not tell one message from the other.
  EXPECT_NE(messages().whois, messages().idle);
}

}  // namespace
}  // namespace mswin::testing

namespace mswin::testing {
namespace {

// A frame that counts the moves of its child windows.
class moving_frame : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  // Replaces the base method without calling it, so moves are counted but no child window is
  // moved.
  void move_child_windows() override { ++moves; }
  int moves = 0;
};

TEST_F(WindowServices, MovesAndMoveLoopsReachTheView) {
  auto w = make_frame<moving_frame>();
  HWND hwnd = w->get_hwnd();
  ASSERT_TRUE(hwnd);
  // Creating the frame may already have counted moves, so the check compares with this value and
  // not with 0.
  int before = w->moves;
  SetWindowPos(hwnd, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_GT(w->moves, before) << "the child windows follow the window";
  // SendMessageW returns after the window has handled the message, so the state can be read at
  // once without pumping.
  SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  EXPECT_TRUE(w->is_in_size_move());
  SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
  EXPECT_FALSE(w->is_in_size_move());
}

}  // namespace
}  // namespace mswin::testing
