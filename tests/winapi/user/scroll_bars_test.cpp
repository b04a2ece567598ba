// The frame's scroll bars: their room in the non-client area, shown and hidden by the range,
// positions kept within the range, hit codes, and the requests a press on a bar sends.
#include <gtest/gtest.h>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Each test drives one bar of a real overlapped window and reads the result back through
// GetScrollInfo, the window style or the recorded WM_VSCROLL messages.
class ScrollBars : public WindowTest {};

// The position fields stay 0 and are ignored unless `extra` holds SIF_POS, so setting a range this
// way names no new position.
SCROLLINFO range_info(int min, int max, UINT page, UINT extra = 0) {
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | extra, min, max, page, 0, 0};
  return si;
}

SCROLLINFO read(HWND hwnd, int bar) {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_TRUE(GetScrollInfo(hwnd, bar, &si));
  return si;
}

TEST_F(ScrollBars, TheRangeShowsAndHidesTheBar) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(hwnd, SB_VERT, &si)) << "never set and not in the style";
  RECT before{}, now{};
  // Measured while no bar is shown, so that before.right - now.right is exactly the width a bar
  // takes from the client area.
  GetClientRect(hwnd, &before);
  struct {
    const char* name;
    SCROLLINFO in;
    bool shown;
  } cases[] = {
      {"range beyond the page", range_info(0, 999, 200), true},
      {"range within the page", range_info(0, 99, 200), false},
      {"kept by SIF_DISABLENOSCROLL", range_info(0, 99, 200, SIF_DISABLENOSCROLL), true},
      {"empty range", range_info(0, 0, 0), false},
      {"whole int range", range_info(INT32_MIN, INT32_MAX, 0xFFFFFFFFu), true},
  };
  // The cases share one window and alternate between shown and hidden, so each one has to flip the
  // state the case before it left.
  for (auto& c : cases) {
    SetScrollInfo(hwnd, SB_VERT, &c.in, TRUE);
    bool shown = (GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0;
    EXPECT_EQ(shown, c.shown) << c.name;
    GetClientRect(hwnd, &now);
    EXPECT_EQ(before.right - now.right, c.shown ? GetSystemMetrics(SM_CXVSCROLL) : 0) << c.name;
  }
  DestroyWindow(hwnd);
}

TEST_F(ScrollBars, PositionsStayWithinTheRangeLessThePage) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // The highest position is max - page + 1, here 109 - 20 + 1 = 90, and the lowest is 10. Asking
  // for 500 therefore gives 90, and -5 gives 10.
  SCROLLINFO r = range_info(10, 109, 20);
  SetScrollInfo(hwnd, SB_HORZ, &r, TRUE);
  struct {
    int asked, got;
  } cases[] = {{50, 50}, {-5, 10}, {500, 90}, {INT32_MAX, 90}, {INT32_MIN, 10}};
  for (auto& c : cases) {
    // SIF_POS alone leaves the range and page set above in force. SetScrollInfo answers the
    // position after it was brought into range, not the one asked for.
    SCROLLINFO p{sizeof p, SIF_POS, 0, 0, 0, c.asked, 0};
    EXPECT_EQ(SetScrollInfo(hwnd, SB_HORZ, &p, TRUE), c.got) << c.asked;
    EXPECT_EQ(read(hwnd, SB_HORZ).nPos, c.got) << c.asked;
    EXPECT_EQ(read(hwnd, SB_HORZ).nTrackPos, c.got) << c.asked;
  }
  // 0 to 9 holds ten positions, so a page of 500 is cut to 10.
  SCROLLINFO big_page = range_info(0, 9, 500);
  SetScrollInfo(hwnd, SB_HORZ, &big_page, TRUE);
  EXPECT_EQ(read(hwnd, SB_HORZ).nPage, 10u) << "the page is at most the range";
  EXPECT_EQ(SetScrollInfo(hwnd, 7, &r, TRUE), 0) << "unknown bar";
  DestroyWindow(hwnd);
}

TEST_F(ScrollBars, APressOnTheBarSendsItsRequests) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SCROLLINFO r = range_info(0, 999, 100);
  SetScrollInfo(hwnd, SB_VERT, &r, TRUE);
  // With range 0 to 999 and page 100 the highest position is 900. 450 is half of that, which
  // centres the thumb, so a press at `mid` lands on it.
  SCROLLINFO p{sizeof p, SIF_POS, 0, 0, 0, 450, 0};
  SetScrollInfo(hwnd, SB_VERT, &p, TRUE);
  RECT c{};
  GetClientRect(hwnd, &c);
  // The bar lies outside the client area, just right of it. Two pixels past the right edge is on
  // the bar, and two pixels from its ends is on the arrows.
  POINT top{c.right + 2, 2}, bottom{c.right + 2, c.bottom - 2};
  ClientToScreen(hwnd, &top);
  ClientToScreen(hwnd, &bottom);
  // The bar's width also serves as the height of an arrow button, to find points just past the
  // arrows and still short of the thumb.
  int arrow = GetSystemMetrics(SM_CXVSCROLL);
  int mid = (top.y + bottom.y) / 2;
  EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(top.x, mid)), HTVSCROLL);
  set_answer([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_VSCROLL) return 0;  // the window keeps its position: tracking reads the bar
    return std::nullopt;
  });
  struct {
    const char* name;
    POINT at;
    const char* codes;
  } cases[] = {
      {"upper arrow", top, "0 8"},
      {"lower arrow", bottom, "1 8"},
      {"above the thumb", {top.x, top.y + arrow + 2}, "2 8"},
      {"below the thumb", {top.x, bottom.y - arrow - 2}, "3 8"},
  };
  for (auto& k : cases) {
    // Press and release are both queued before pump(), so the tracking that the press starts
    // during dispatch already finds its end waiting.
    winapi_testing::mouse_button(VK_LBUTTON, true, k.at);
    winapi_testing::mouse_button(VK_LBUTTON, false, k.at);
    clear_log();
    pump();
    std::string codes;
    for (const recorded& m : log())
      if (m.message == WM_VSCROLL) codes += (codes.empty() ? "" : " ") + std::to_string(LOWORD(m.wparam));
    // The codes are the low words of WM_VSCROLL in order: "0 8" is SB_LINEUP and then
    // SB_ENDSCROLL, which closes every press here.
    EXPECT_EQ(codes, k.codes) << k.name;
    EXPECT_EQ(GetCapture(), nullptr) << k.name;
  }
  // The thumb dragged down by 40 pixels: the track position follows, the position waits.
  winapi_testing::mouse_button(VK_LBUTTON, true, {top.x, mid});
  winapi_testing::mouse_move({top.x, mid + 40});
  SCROLLINFO during{};
  // The hook reads the bar in the middle of the drag, when position and track position differ. It
  // holds a reference to `during`, so it is removed before the test ends.
  set_answer([&during](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_VSCROLL) return std::nullopt;
    if (LOWORD(w) == SB_THUMBTRACK) {
      during = {sizeof during, SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(h, SB_VERT, &during);
    }
    return 0;
  });
  winapi_testing::mouse_button(VK_LBUTTON, false, {top.x, mid + 40});
  clear_log();
  pump();
  std::string codes;
  WPARAM last_track = 0;
  for (const recorded& m : log())
    if (m.message == WM_VSCROLL) {
      codes += (codes.empty() ? "" : " ") + std::to_string(LOWORD(m.wparam));
      // Taken from SB_THUMBPOSITION, the code sent on release. The high word has only 16 bits,
      // enough for positions up to 900.
      if (LOWORD(m.wparam) == SB_THUMBPOSITION) last_track = HIWORD(m.wparam);
    }
  EXPECT_EQ(codes, "5 4 8");
  // Still 450, because the hook answers WM_VSCROLL without setting a position; only the track
  // position moved.
  EXPECT_EQ(during.nPos, 450);
  EXPECT_GT(during.nTrackPos, 450);
  EXPECT_EQ(int(last_track), during.nTrackPos);
  EXPECT_EQ(read(hwnd, SB_VERT).nTrackPos, 450) << "back at the position after the drag";
  set_answer(nullptr);
  winapi_testing::reset_input();
  DestroyWindow(hwnd);
}

TEST_F(ScrollBars, TrackingTinyBarsOverTheWholeIntRange) {
  for (int height : {90, 40}) {
    HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 300, 100 + height});
    // The range has 2^32 values, one more than 32 bits can count. The highest position is
    // 2147483647 - 2147483647 + 1 = 1, far below the INT32_MAX asked for next.
    SCROLLINFO r = range_info(INT32_MIN, INT32_MAX, 0x7FFFFFFF);
    SetScrollInfo(hwnd, SB_VERT, &r, TRUE);
    SCROLLINFO p{sizeof p, SIF_POS, 0, 0, 0, INT32_MAX, 0};
    SetScrollInfo(hwnd, SB_VERT, &p, TRUE);
    RECT c{};
    GetClientRect(hwnd, &c);
    // Presses every third pixel down the bar and drags each by 7, to meet whatever parts fit at
    // this height. The codes are not compared: tracking must end and let go of the capture.
    for (int y = 0; y < c.bottom; y += 3) {
      POINT at{c.right + 2, y};
      ClientToScreen(hwnd, &at);
      winapi_testing::mouse_button(VK_LBUTTON, true, at);
      winapi_testing::mouse_move({at.x, at.y + 7});
      winapi_testing::mouse_button(VK_LBUTTON, false, {at.x, at.y + 7});
      pump();
    }
    EXPECT_EQ(GetCapture(), nullptr) << height;
    winapi_testing::reset_input();
    DestroyWindow(hwnd);
  }
}

}  // namespace
