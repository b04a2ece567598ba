// Positions, sizes and states: SetWindowPos, MoveWindow and ShowWindow with their message
// sequences, the placement, and the non-client sizes of AdjustWindowRectEx.
#include <gtest/gtest.h>

#include "platform/winapi/user/window_fixture.h"

using namespace window_test;

namespace {

class Positions : public WindowTest {};

RECT rect_of(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// One window goes through all the rows in turn, and each row starts from the state the one before
// left. "show again" expects no messages because the window is already visible, and "restore to
// maximised" depends on the two rows before it. Moving or adding a row changes what the later ones
// see.
TEST_F(Positions, SequencesOfMovingSizingShowingAndHiding) {
  struct {
    const char* name;
    std::function<void(HWND)> change;
    const char* expected;
  } cases[] = {
      {"move", [](HWND h) { SetWindowPos(h, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       "WINDOWPOSCHANGING WINDOWPOSCHANGED MOVE"},
      {"size", [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER); },
       "WINDOWPOSCHANGING NCCALCSIZE WINDOWPOSCHANGED SIZE"},
      {"move and size", [](HWND h) { MoveWindow(h, 5, 5, 250, 250, TRUE); },
       "WINDOWPOSCHANGING NCCALCSIZE WINDOWPOSCHANGED MOVE SIZE"},
      {"frame changed", [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED); },
       "WINDOWPOSCHANGING NCCALCSIZE WINDOWPOSCHANGED"},
      {"show", [](HWND h) { ShowWindow(h, SW_SHOW); },
       "SHOWWINDOW WINDOWPOSCHANGING NCACTIVATE ACTIVATE SETFOCUS NCPAINT WINDOWPOSCHANGED"},
      {"show again", [](HWND h) { ShowWindow(h, SW_SHOW); }, ""},
      {"hide", [](HWND h) { ShowWindow(h, SW_HIDE); },
       "SHOWWINDOW WINDOWPOSCHANGING WINDOWPOSCHANGED NCACTIVATE ACTIVATE KILLFOCUS"},
      {"show without activating", [](HWND h) { ShowWindow(h, SW_SHOWNA); },
       "SHOWWINDOW WINDOWPOSCHANGING NCPAINT WINDOWPOSCHANGED"},
      {"hide again", [](HWND h) { ShowWindow(h, SW_HIDE); }, "SHOWWINDOW WINDOWPOSCHANGING WINDOWPOSCHANGED"},
      {"maximise", [](HWND h) { ShowWindow(h, SW_SHOWMAXIMIZED); },
       "GETMINMAXINFO SHOWWINDOW WINDOWPOSCHANGING NCCALCSIZE NCACTIVATE ACTIVATE SETFOCUS NCPAINT WINDOWPOSCHANGED "
       "MOVE SIZE"},
      {"minimise", [](HWND h) { ShowWindow(h, SW_MINIMIZE); },
       "WINDOWPOSCHANGING NCCALCSIZE NCPAINT WINDOWPOSCHANGED MOVE SIZE NCACTIVATE ACTIVATE KILLFOCUS"},
      {"restore to maximised", [](HWND h) { ShowWindow(h, SW_RESTORE); },
       "GETMINMAXINFO WINDOWPOSCHANGING NCCALCSIZE NCACTIVATE ACTIVATE SETFOCUS NCPAINT WINDOWPOSCHANGED MOVE SIZE"},
      {"restore", [](HWND h) { ShowWindow(h, SW_RESTORE); },
       "WINDOWPOSCHANGING NCCALCSIZE NCPAINT WINDOWPOSCHANGED MOVE SIZE"},
  };
  // Created hidden, so that the first "show" row has something to do.
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  for (auto& c : cases) {
    // Drops the messages of creation and of the row before, leaving only this change's own.
    clear_log();
    c.change(hwnd);
    EXPECT_EQ(names(messages(hwnd)), c.expected) << c.name;
  }
  DestroyWindow(hwnd);
}

TEST_F(Positions, StatesGiveTheirRectanglesSizeKindsAndPlacement) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  // The kind carried by the first WM_SIZE in the log, so the log has to be cleared before each
  // change of state. 99 is none of the SIZE_ values and makes a missing message fail the
  // comparison.
  auto size_kind = [&] {
    for (auto& r : log())
      if (r.message == WM_SIZE) return r.wparam;
    return WPARAM(99);
  };
  clear_log();
  ShowWindow(hwnd, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(hwnd));
  EXPECT_EQ(size_kind(), WPARAM(SIZE_MAXIMIZED));
  // With the 8-pixel frame taken off each side, this is a work area of 1920 by 1040 at the origin.
  EXPECT_TRUE(same(rect_of(hwnd), {-8, -8, 1928, 1048})) << "the work area with the frame outside it";
  clear_log();
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_EQ(size_kind(), WPARAM(SIZE_MINIMIZED));
  // A minimised window is parked far outside the screen rather than hidden.
  EXPECT_EQ(rect_of(hwnd).left, -32000);
  WINDOWPLACEMENT p{};
  // The call checks the length, so it has to be set first.
  p.length = sizeof p;
  ASSERT_TRUE(GetWindowPlacement(hwnd, &p));
  EXPECT_EQ(p.showCmd, UINT(SW_SHOWMINIMIZED));
  // The window was maximised when it was minimised, so restoring leads back there; the normal
  // rectangle is kept all the while.
  EXPECT_EQ(p.flags, UINT(WPF_RESTORETOMAXIMIZED));
  EXPECT_TRUE(same(p.rcNormalPosition, {100, 100, 500, 400}));
  // The first restore returns to the maximised state, the second to the normal rectangle.
  ShowWindow(hwnd, SW_RESTORE);
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_TRUE(same(rect_of(hwnd), {100, 100, 500, 400}));
  ASSERT_TRUE(GetWindowPlacement(hwnd, &p));
  EXPECT_EQ(p.showCmd, UINT(SW_SHOWNORMAL));
  DestroyWindow(hwnd);
}

TEST_F(Positions, TheChangingHandlerMayAlterThePosition) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  // The message carries a pointer to the position about to be applied, so writing to it changes
  // the outcome. Returning no answer lets the usual handling go on.
  set_answer([](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 222;
    return std::nullopt;
  });
  MoveWindow(hwnd, 0, 0, 600, 300, FALSE);
  // The width of 600 became 222; the height of 300, which the handler left alone, stays.
  EXPECT_TRUE(same(rect_of(hwnd), {0, 0, 222, 300}));
  // Taken out again so that it does not act on windows made later.
  set_answer(nullptr);
  DestroyWindow(hwnd);
}

TEST_F(Positions, ZOrderAndTopmost) {
  // Both windows cover the same square, so the point (50, 50) finds whichever is higher.
  HWND a = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  EXPECT_EQ(WindowFromPoint({50, 50}), b) << "the newest is on top";
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint({50, 50}), a);
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLongW(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // HWND_TOP raises a window only among those of its own kind, so a stays below the topmost b.
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint({50, 50}), b) << "a topmost window stays above";
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(Positions, FrameSizesOfTheStyles) {
  struct {
    DWORD style, ex_style;
    BOOL menu;
    RECT expected;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, FALSE, {-8, -31, 108, 108}},
      {WS_OVERLAPPEDWINDOW, 0, TRUE, {-8, -51, 108, 108}},
      {WS_CAPTION | WS_SYSMENU, 0, FALSE, {-3, -26, 103, 103}},
      {WS_POPUP | WS_BORDER, 0, FALSE, {-1, -1, 101, 101}},
      {WS_POPUP, WS_EX_CLIENTEDGE, FALSE, {-2, -2, 102, 102}},
      {WS_POPUP, 0, FALSE, {0, 0, 100, 100}},
  };
  for (auto& c : cases) {
    // A client area at the origin makes the result read as the frame itself. The overlapped style
    // has 8 pixels at the sides and 8 + 23 = 31 at the top; a menu adds 20 for 51.
    RECT r{0, 0, 100, 100};
    AdjustWindowRectEx(&r, c.style, c.menu, c.ex_style);
    EXPECT_TRUE(same(r, c.expected)) << std::hex << c.style << " " << c.ex_style << ": " << std::dec << r.left << ","
                                     << r.top << "," << r.right << "," << r.bottom;
  }
  RECT r{0, 0, 100, 100};
  AdjustWindowRectExForDpi(&r, WS_OVERLAPPEDWINDOW, FALSE, 0, 144);
  // 144 dpi is 1.5 times 96: the sides go from 8 to 12, and the top from 31 to 46.5, which comes
  // out as 47.
  EXPECT_TRUE(same(r, {-12, -47, 112, 112})) << "scaled by 1.5";
}

}  // namespace
