// Coordinate mapping (mirrored windows included), WindowFromPoint and the cursor position.
#include <gtest/gtest.h>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Checks translation between client and screen coordinates, hit testing by point and the scripted
// cursor. Windows are placed at fixed rectangles given as left, top, right and bottom, so the
// expected points follow from the frame sizes and the parents' origins. Mappings are made both
// ways where that shows an error in either direction, and the mirrored case repeats the idea with
// x running leftwards.
class Coordinates : public WindowTest {};

TEST_F(Coordinates, ClientAndScreenOfWindowsAndChildren) {
  HWND top = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {10, 20, 110, 70}, top);
  // The frame takes 8 pixels at the left and 31 at the top, so the client origin is (108, 131);
  // the child adds (10, 20) to reach (118, 151). Points outside the client area, such as y -5, map
  // too.
  struct {
    HWND hwnd;
    POINT client, screen;
  } cases[] = {
      {top, {0, 0}, {108, 131}},
      {top, {5, -5}, {113, 126}},
      {child, {0, 0}, {118, 151}},
  };
  for (auto& c : cases) {
    POINT p = c.client;
    ClientToScreen(c.hwnd, &p);
    EXPECT_EQ(p.x, c.screen.x);
    EXPECT_EQ(p.y, c.screen.y);
    ScreenToClient(c.hwnd, &p);
    EXPECT_EQ(p.x, c.client.x);
    EXPECT_EQ(p.y, c.client.y);
  }
  POINT pts[1] = {{1, 2}};
  // The result packs the shift that was applied, x in the low word and y in the high word.
  int offset = MapWindowPoints(child, top, pts, 1);
  EXPECT_EQ(pts[0].x, 11);
  EXPECT_EQ(pts[0].y, 22);
  EXPECT_EQ(offset, MAKELONG(10, 20));
  RECT window;
  GetWindowRect(child, &window);
  EXPECT_EQ(window.left, 118);
  EXPECT_EQ(window.right, 218);
  DestroyWindow(top);
}

TEST_F(Coordinates, MirroredWindowsCountFromTheRight) {
  HWND rtl = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 300, 200}, nullptr, WS_EX_LAYOUTRTL);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 50, 20}, rtl);
  EXPECT_TRUE(GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) << "inherited";
  // The popup has no frame and its right edge is 300, so screen x is 300 minus client x.
  struct {
    POINT client;
    LONG screen_x;
  } cases[] = {{{0, 0}, 300}, {{1, 0}, 299}, {{200, 0}, 100}};
  for (auto& c : cases) {
    POINT p = c.client;
    ClientToScreen(rtl, &p);
    EXPECT_EQ(p.x, c.screen_x) << c.client.x;
    ScreenToClient(rtl, &p);
    EXPECT_EQ(p.x, c.client.x);
  }
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 250) << "children of a mirrored window are placed from its right edge";
  EXPECT_EQ(r.right, 300);
  // Client x 10 maps to 290 and 40 to 260; the two are swapped so that left stays below right.
  RECT mapped{10, 5, 40, 15};
  MapWindowPoints(rtl, nullptr, reinterpret_cast<POINT*>(&mapped), 2);
  EXPECT_EQ(mapped.left, 260) << "two points are a rectangle, kept in order";
  EXPECT_EQ(mapped.right, 290);
  DestroyWindow(rtl);
}

TEST_F(Coordinates, WindowFromPointTakesTheTopmostVisibleEnabledWindow) {
  HWND back = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 400, 400});
  HWND front = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, front);
  HWND hidden = make_window(WS_POPUP, {0, 0, 400, 400});
  // The hidden window was made last and covers every point up to 400, yet is passed over. The
  // right edge is exclusive: x 399 hits and 400 misses.
  struct {
    POINT p;
    HWND expected;
  } cases[] = {
      {{50, 50}, back}, {{150, 150}, front}, {{115, 115}, child}, {{500, 500}, nullptr}, {{399, 0}, back}, {{400, 0}, nullptr},
  };
  for (auto& c : cases) EXPECT_EQ(WindowFromPoint(c.p), c.expected) << c.p.x << "," << c.p.y;
  EnableWindow(child, FALSE);
  EXPECT_EQ(WindowFromPoint({115, 115}), front) << "a disabled child leaves its parent";
  // With a top-level window disabled, the search goes on to the window behind it.
  EnableWindow(front, FALSE);
  EXPECT_EQ(WindowFromPoint({150, 150}), back);
  for (HWND h : {back, front, hidden}) DestroyWindow(h);
}

TEST_F(Coordinates, TheCursorIsWhereTestsPutIt) {
  POINT p;
  winapi_testing::set_cursor_pos({321, 123});
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 321);
  EXPECT_EQ(p.y, 123);
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW);
  PostMessageW(hwnd, WM_USER, 0, 0);
  // GetMessagePos speaks of the last message retrieved, so one has to be pumped after the cursor
  // is set.
  pump();
  EXPECT_EQ(GetMessagePos(), DWORD(MAKELONG(321, 123)));
  DestroyWindow(hwnd);
}

}  // namespace
