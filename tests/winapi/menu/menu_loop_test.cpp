// The menu loop of a press on the menu bar, driven by injected input: sub-menus open as
// top-most "#32768" windows that take no activation, a release on an item chooses it with the
// same messages as a chosen item's, and the ways the loop ends without a choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Tells the tick that drives the steps from other WM_TIMER messages, which run leaves unanswered.
constexpr UINT_PTR step_timer = 77;

// Gives each test a window whose bar holds File (Open, a separator, Recent, Quit, Grey) and Edit
// (Undo), with Recent opening a third level. Tests pass run a list of steps, which it plays one
// timer tick at a time while the menu is open, and then read the recorded messages.
class MenuLoop : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    winapi_testing::reset_input();
    bar = CreateMenu();
    HMENU file = CreatePopupMenu(), recent = CreatePopupMenu(), edit = CreatePopupMenu();
    // The order of these items fixes the y values that the tests pass to on_row, and the command
    // numbers are what command() gives back, so a change here means changing both.
    AppendMenuW(file, MF_STRING, 1, u"&Open\tCtrl+O");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"Recent");
    AppendMenuW(file, MF_STRING, 2, u"Quit");
    AppendMenuW(file, MF_STRING | MF_GRAYED, 5, u"Grey");
    AppendMenuW(recent, MF_STRING, 3, u"a-long-file-name.txt");
    AppendMenuW(edit, MF_STRING, 4, u"Undo");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"File");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), u"Edit");
    hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 600, 500});
    SetMenu(hwnd, bar);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // The bar lies directly above the client area, so the client origin is the bar's bottom left
    // corner and its top is one SM_CYMENU higher.
    bar_top = origin.y - GetSystemMetrics(SM_CYMENU);
    bar_left = origin.x;
    bar_bottom = origin.y;
    pump();
  }
  void TearDown() override {
    // The callback goes before the window, so messages sent by the destruction do not reach it. A
    // test may have destroyed the window already; the result of DestroyWindow is not looked at.
    set_answer(nullptr);
    DestroyWindow(hwnd);
    DestroyMenu(bar);
    WindowTest::TearDown();
  }

  // Presses and releases on the bar at x (from its left), then runs each step when the input
  // before it has been handled (a timer comes after input).
  void run(int x, std::vector<std::function<void()>> steps) {
    size_t next = 0;
    // The callback holds references to next and steps in this call's frame, so it has to be
    // removed again before run returns.
    set_answer([&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
      if (h != hwnd || m != WM_TIMER || w != step_timer) return std::nullopt;
      // A timer repeats until it is killed; without this, one SetTimer could run several steps.
      KillTimer(hwnd, step_timer);
      if (next < steps.size()) {
        // The index moves on before the step runs, so a tick handled inside a step would get the
        // next one and not repeat this one. The timer is armed again only afterwards, behind the
        // input the step has just injected.
        steps[next++]();
        if (next < steps.size()) due();
      }
      return 0;
    });
    // Armed before the click: the tick is then already due when the press is handled, but input is
    // retrieved ahead of it. With no steps, no timer is set at all.
    if (!steps.empty()) due();
    winapi_testing::click({bar_left + x, bar_top + 10});
    for (int i = 0; i < 4; ++i) pump();
    set_answer(nullptr);
  }
  void due() {
    // The timer is set first and the clock then moved by its whole period, so the tick is due at
    // once without real waiting.
    SetTimer(hwnd, step_timer, 10, nullptr);
    winapi_testing::advance_clock(10);
  }

  // The open sub-menus, from left to right.
  static std::vector<HWND> popups() {
    std::vector<HWND> found;
    // The callback captures nothing, as a plain function pointer is required, so the vector
    // travels through the LPARAM. Returning TRUE keeps the enumeration going.
    EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM p) -> BOOL {
      char16_t name[16] = {};
      GetClassNameW(h, name, 16);
      if (std::u16string(name) == u"#32768" && IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
      return TRUE;
    }, reinterpret_cast<LPARAM>(&found));
    // Enumeration follows the stacking of windows, so the order is made stable by position. Index
    // 0 is the leftmost sub-menu, which is the nested one when that opens to the left.
    std::sort(found.begin(), found.end(), [](HWND a, HWND b) {
      RECT ra, rb;
      GetWindowRect(a, &ra), GetWindowRect(b, &rb);
      return ra.left < rb.left;
    });
    return found;
  }

  // A point on a sub-menu's item row, screen coordinates (rows: 22 pixels, separators 9).
  static POINT on_row(HWND popup, int y) {
    // Leaving the border aside, File's rows run from 0 to 22 for Open, to 31 for the separator, to
    // 53 for Recent, to 75 for Quit and to 97 for Grey. Hence 12, 43, 65 and 87 fall near the
    // middle of the four items.
    RECT r;
    GetWindowRect(popup, &r);
    return {r.left + 40, r.top + y};
  }

  // Zero means that no WM_COMMAND was recorded; the menus number their items from 1, so it cannot
  // be mistaken for a choice.
  int command() {
    const recorded* r = last_of(hwnd, WM_COMMAND);
    return r ? int(LOWORD(r->wparam)) : 0;
  }

  HMENU bar = nullptr;
  HWND hwnd = nullptr;
  // Screen coordinates taken in SetUp. They do not follow the window, so a test that moves it must
  // work them out again before calling run.
  LONG bar_left = 0, bar_top = 0, bar_bottom = 0;
};

TEST_F(MenuLoop, APressOpensTheSubMenuAndAReleaseOnAnItemChoosesIt) {
  clear_log();
  // The sub-menu exists only while the loop runs, so the step copies what it sees into these
  // variables and the checks follow after run.
  std::vector<HWND> seen;
  winapi_testing::window_pixels picture;
  winapi_testing::window_pixels screen;
  RECT r{};
  HWND owner = nullptr;
  LONG ex_style = 0;
  run(10, {[&] {
             seen = popups();
             // With an unexpected number of sub-menus there is nothing to click, so Escape ends
             // the loop and the assertion after run reports the count.
             if (seen.size() != 1) return winapi_testing::press_key(VK_ESCAPE);
             picture = winapi_testing::backing_image(seen[0]);
             screen = winapi_testing::screen_image(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
             GetWindowRect(seen[0], &r);
             owner = GetWindow(seen[0], GW_OWNER);
             ex_style = GetWindowLongW(seen[0], GWL_EXSTYLE);
             winapi_testing::click(on_row(seen[0], 12));
           }});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(r.left, bar_left) << "below the pressed item";
  EXPECT_EQ(r.top, bar_bottom);
  EXPECT_EQ(owner, hwnd);
  EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
  EXPECT_TRUE(ex_style & WS_EX_NOACTIVATE);
  ASSERT_GT(picture.width, 100);
  EXPECT_EQ(picture.at(0, 0), 0xFF999999u) << "border";
  EXPECT_EQ(picture.at(picture.width - 3, 5), 0xFFF9F9F9u) << "face";
  EXPECT_EQ(picture.at(picture.width - 3, 27), 0xFFD7D7D7u) << "the separator's line";
  // One pixel with a blue part below 0x80 is enough: the face is 0xF9, so only dark text can give
  // it, whatever the shape of the letters.
  bool ink = false;
  for (int x = 28; x < 60; ++x)
    for (int y = 4; y < 20; ++y) ink |= (picture.at(x, y) & 0xFF) < 0x80;
  EXPECT_TRUE(ink) << "the label of the first item";
  ASSERT_GT(screen.width, 0);
  EXPECT_EQ(screen.at(bar_left + 2, bar_top + 2), 0xFFCCE8FFu) << "the screen shows the open item on the bar";
  EXPECT_EQ(screen.at(bar_left + 400, bar_top + 10), 0xFFF0F0F0u) << "and the bar's face";
  EXPECT_EQ(screen.at(r.right - 3, r.top + 5), 0xFFF9F9F9u) << "and the sub-menu";
  EXPECT_EQ(names(messages(hwnd)).find("ACTIVATE"), std::string::npos) << "the sub-menu takes no activation";
  // Input, paint and timer messages are mixed in with these, so only the menu's own are kept
  // before comparing the order.
  std::vector<UINT> menu_messages;
  for (UINT m : messages(hwnd))
    if (m == WM_ENTERMENULOOP || m == WM_INITMENU || m == WM_INITMENUPOPUP || m == WM_MENUSELECT ||
        m == WM_EXITMENULOOP || m == WM_COMMAND)
      menu_messages.push_back(m);
  EXPECT_EQ(names(menu_messages), "ENTERMENULOOP INITMENU INITMENUPOPUP MENUSELECT EXITMENULOOP COMMAND");
  EXPECT_EQ(command(), 1);
  EXPECT_TRUE(popups().empty()) << "closed with the loop";
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuLoop, EndingsAndSwitches) {
  using step_list = std::vector<std::function<void()>>;
  // A command of 0 means nothing chosen. popups_opened counts WM_INITMENUPOPUP over the whole run,
  // not windows open together: moving from File to Edit gives 2.
  struct {
    const char* name;
    step_list steps;
    int command;
    int popups_opened;
  } cases[] = {
      {"a press outside every menu cancels",
       {[this] { winapi_testing::click({bar_left + 300, bar_bottom + 300}); }}, 0, 1},
      {"a grayed item is not chosen; Escape ends",
       {[] { winapi_testing::click(on_row(popups().at(0), 87)); }, [] { winapi_testing::press_key(VK_ESCAPE); }}, 0, 1},
      {"a press on the open bar item closes", {[this] { winapi_testing::click({bar_left + 10, bar_top + 10}); }}, 0, 1},
      {"moving along the bar opens the next sub-menu",
       {[this] { winapi_testing::mouse_move({bar_left + 55, bar_top + 10}); },
        [] { winapi_testing::click(on_row(popups().at(0), 12)); }},
       4, 2},
      {"resting on a sub-menu's item opens its own to the right",
       {[] { winapi_testing::mouse_move(on_row(popups().at(0), 43)); },
        [] { winapi_testing::click(on_row(popups().at(1), 12)); }},
       3, 2},
      {"a release on an item that opens a sub-menu chooses nothing; Quit then does",
       {[] { winapi_testing::click(on_row(popups().at(0), 43)); }, [] { winapi_testing::click(on_row(popups().at(0), 65)); }},
       2, 2},
  };
  for (auto& c : cases) {
    // The cases share one window, so the log is emptied for each; otherwise counts and the last
    // command would carry over.
    clear_log();
    run(10, c.steps);
    EXPECT_EQ(command(), c.command) << c.name;
    auto all = messages(hwnd);
    EXPECT_EQ(std::count(all.begin(), all.end(), UINT(WM_INITMENUPOPUP)), c.popups_opened) << c.name;
    EXPECT_EQ(std::count(all.begin(), all.end(), UINT(WM_EXITMENULOOP)), 1) << c.name;
    EXPECT_TRUE(popups().empty()) << c.name;
  }
}

TEST_F(MenuLoop, SubMenusStayOnTheScreen) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  const RECT work = info.rcWork;
  // The window's bar ends a few pixels above the work area's bottom right corner.
  SetWindowPos(hwnd, nullptr, work.right - 60, work.bottom - 80, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  // The move made the coordinates from SetUp stale, and run aims its click with them.
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  bar_left = origin.x;
  bar_top = origin.y - GetSystemMetrics(SM_CYMENU);
  RECT menu{}, nested{};
  run(10, {[] { winapi_testing::mouse_move(on_row(popups().at(0), 43)); },
           [&] {
             auto open = popups();
             // Sorted by left edge, the nested sub-menu comes first here, because it had to open
             // to the left. If two are not open, both rectangles stay zero and the checks below
             // fail.
             if (open.size() == 2) GetWindowRect(open[0], &nested), GetWindowRect(open[1], &menu);
             winapi_testing::press_key(VK_ESCAPE);
           }});
  EXPECT_EQ(menu.bottom, bar_top) << "above the bar, where below has no room";
  EXPECT_EQ(menu.right, work.right) << "moved in from the right edge";
  EXPECT_EQ(nested.right, menu.left) << "the sub-menu of Recent opens to the left";
  EXPECT_GE(nested.left, work.left);
  EXPECT_LE(nested.bottom, work.bottom);
}

TEST_F(MenuLoop, APressBesideTheItemsOrAWindowGoneEndsCleanly) {
  clear_log();
  // This x is on the bar but past File and Edit, and with no steps run only presses and releases.
  run(450, {});
  EXPECT_EQ(names(messages(hwnd)).find("ENTERMENULOOP"), std::string::npos) << "no item there";
  // The window that owns the loop vanishes while a sub-menu is open; the loop still has to close
  // that sub-menu and give up the capture.
  run(10, {[this] { DestroyWindow(hwnd); }});
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(popups().empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
