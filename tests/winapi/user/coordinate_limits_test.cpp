// Window geometry near the ends of the 32-bit range: edges past it are clamped (keeping the size
// where it fits), never wrapped.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Drives geometry calls with coordinates where 32-bit sums would overflow and compares the
// resulting rectangles. Windows made through popup_at go into this shared list, which the
// fixture's TearDown destroys and empties, so cases need no cleanup of their own. One test holds a
// table of callables, run in order by a single loop. State left by one case, such as an added
// monitor, is still there for the cases after it.
std::vector<HWND>& made() {
  static std::vector<HWND> windows;
  return windows;
}

// Windows placed near the limits cover the screens other tests compose there: they go.
class CoordinateLimits : public WindowTest {
 protected:
  // The windows go before the base TearDown runs, and the list is emptied because it is static and
  // would carry stale handles into the next test.
  void TearDown() override {
    for (HWND h : made()) DestroyWindow(h);
    made().clear();
    WindowTest::TearDown();
  }
};

constexpr LONG most = INT32_MAX, least = INT32_MIN;

// Takes a position and a size, not edges as make_window does. Windows created any other way are
// not in the list and would outlive the test.
HWND popup_at(LONG x, LONG y, LONG cx, LONG cy, DWORD style = WS_POPUP) {
  HWND h = CreateWindowExW(0, class_name(), u"", style, x, y, cx, cy, nullptr, nullptr, nullptr, nullptr);
  made().push_back(h);
  return h;
}

RECT window_rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// cbSize has to be set before the call, as GetMonitorInfoW uses it to tell which structure it was
// given.
RECT monitor_rect(HMONITOR m) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(m, &info);
  return info.rcMonitor;
}

TEST_F(CoordinateLimits, CallsNearTheLimitsGiveClampedRectangles) {
  struct {
    const char* name;
    std::function<RECT()> call;
    RECT expected;
  } cases[] = {
      {"SetWindowPos past the right and bottom",
       [] {
         // The right edge would be most - 10 + 100, so it stops at most and the window ends up 10
         // by 20.
         HWND h = popup_at(0, 0, 100, 50);
         SetWindowPos(h, nullptr, most - 10, most - 20, 100, 50, SWP_NOZORDER | SWP_NOACTIVATE);
         return window_rect(h);
       },
       {most - 10, most - 20, most, most}},
      {"SetWindowPos moving only",
       [] {
         // SWP_NOSIZE keeps 100 by 50, but only the height fits: the width shrinks to 5 while the
         // bottom becomes least + 50.
         HWND h = popup_at(-100, 0, 100, 50);
         SetWindowPos(h, nullptr, most - 5, least, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
         return window_rect(h);
       },
       {most - 5, least, most, least + 50}},
      {"MoveWindow at the far corner with the largest size",
       [] {
         HWND h = popup_at(0, 0, 100, 50);
         MoveWindow(h, most, most, most, most, TRUE);
         return window_rect(h);
       },
       {most, most, most, most}},
      {"CreateWindowExW near the limit",
       [] { return window_rect(popup_at(most - 1, most - 2, 500, 500)); },
       {most - 1, most - 2, most, most}},
      {"the client area of a framed window near the limit",
       [] {
         // Only 10 by 10 pixels remain before the limit, less than the frame and caption take, so
         // the client area is empty rather than negative.
         HWND h = popup_at(most - 10, most - 10, 500, 500, WS_OVERLAPPEDWINDOW);
         RECT c{};
         GetClientRect(h, &c);
         return c;
       },
       {0, 0, 0, 0}},
      {"AdjustWindowRectEx of the whole range",
       [] {
         // The frame would push every edge outward, and each is already at its limit.
         RECT r{least, least, most, most};
         AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_CLIENTEDGE);
         return r;
       },
       {least, least, most, most}},
      {"ClientToScreen and ScreenToClient beyond the range",
       [] {
         // In x, most - 10 + 100 clamps to most; in y, least + 10 - 100 clamps to least. The other
         // way, most + 100 clamps while least + 100 fits and stays exact.
         HWND near_end = popup_at(most - 10, least + 10, 10, 10), near_start = popup_at(-100, -100, 10, 10);
         POINT a{100, -100}, b{most, least};
         ClientToScreen(near_end, &a);
         ScreenToClient(near_start, &b);
         return RECT{a.x, a.y, b.x, b.y};
       },
       {most, least, most, least + 100}},
      {"MapWindowPoints between windows at both ends",
       [] {
         // The least x asks for the default place.
         HWND from = popup_at(least + 1, least + 1, 10, 10), to = popup_at(most - 10, most - 10, 10, 10);
         // The offset is (least + 1) - (most - 10), about minus 4.29 billion, so both points clamp
         // to least and the 5 pixels between them are lost.
         POINT p[2]{{0, 0}, {5, 5}};
         MapWindowPoints(from, to, p, 2);
         return RECT{p[0].x, p[0].y, p[1].x, p[1].y};
       },
       {least, least, least, least}},
      {"maximising onto a work area near the limit",
       [] {
         // A maximised window hangs its 8 pixel frame over the work area, giving most - 108 at the
         // left and top, while the right and bottom cannot go 8 past most.
         RECT area{most - 100, most - 100, most, most};
         winapi_testing::add_monitor(area, area);
         HWND h = popup_at(most - 90, most - 90, 50, 50, WS_OVERLAPPEDWINDOW);
         ShowWindow(h, SW_MAXIMIZE);
         return window_rect(h);
       },
       {most - 108, most - 108, most, most}},
      {"a maximised position and size answered near the limit",
       [] {
         set_answer([](HWND, UINT message, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
           if (message != WM_GETMINMAXINFO) return std::nullopt;
           auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
           info->ptMaxPosition = {most, most};
           info->ptMaxSize = {most, most};
           return 0;
         });
         HWND h = popup_at(0, 0, 50, 50, WS_OVERLAPPEDWINDOW);
         ShowWindow(h, SW_MAXIMIZE);
         // The handler would otherwise go on answering for windows made later.
         set_answer(nullptr);
         return window_rect(h);
       },
       {most, most, most, most}},
      {"MonitorFromRect at the far corner takes the nearest monitor",
       [] {
         // The monitor added near most is still present. Its distance from this corner is about
         // 4.29 billion, which does not fit in 32 bits, and a wrapped distance could make it look
         // nearest.
         RECT corner{least, least, least + 1, least + 1};
         return monitor_rect(MonitorFromRect(&corner, MONITOR_DEFAULTTONEAREST));
       },
       {0, 0, 1920, 1080}},
  };
  for (auto& c : cases) {
    RECT r = c.call();
    EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}),
              (std::array{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
        << c.name;
  }
}

}  // namespace
