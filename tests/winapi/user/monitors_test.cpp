// Monitors, the work area and the system metrics.
#include <gtest/gtest.h>

#include <vector>

#include "winapi/user/window_fixture.h"
#include "shellscalingapi.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

// Checks what the window manager reports about monitors, metrics and resolution, starting from one
// primary screen of 1920 by 1080. Tests that need more screens add them through the testing API
// and reset the set at their end, because it is shared state outside the fixture's windows.
// enumerate() lists the monitors, and the lookup functions are compared with the handles it or
// add_monitor() returned. The last test moves one window from screen to screen and follows the
// resolution messages it gets.
class Monitors : public WindowTest {};

// A null clip lists every monitor, otherwise those that the rectangle touches. The callback can
// capture nothing, as it has to convert to a plain function pointer, so the vector travels through
// the LPARAM.
std::vector<HMONITOR> enumerate(const RECT* clip = nullptr) {
  std::vector<HMONITOR> out;
  EnumDisplayMonitors(
      nullptr, clip,
      [](HMONITOR m, HDC, LPRECT, LPARAM data) -> BOOL {
        reinterpret_cast<std::vector<HMONITOR>*>(data)->push_back(m);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out;
}

TEST_F(Monitors, OnePrimaryMonitorWithAWorkArea) {
  auto list = enumerate();
  ASSERT_EQ(list.size(), 1u);
  MONITORINFOEXW info{};
  // The size tells GetMonitorInfoW which structure it was given. That of the extended one is
  // needed for szDevice to be filled in, and the size 3 used further down fits neither.
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoW(list[0], reinterpret_cast<LPMONITORINFO>(&info)));
  EXPECT_EQ(info.rcMonitor.right, 1920);
  EXPECT_EQ(info.rcMonitor.bottom, 1080);
  EXPECT_EQ(info.rcWork.bottom, 1040);
  EXPECT_EQ(info.dwFlags, DWORD(MONITORINFOF_PRIMARY));
  EXPECT_EQ(std::u16string(info.szDevice), u"\\\\.\\DISPLAY1");
  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.bottom, 1040);
  MONITORINFO small{};
  small.cbSize = 3;
  EXPECT_FALSE(GetMonitorInfoW(list[0], &small));
}

TEST_F(Monitors, MoreMonitorsAndTheLookupRules) {
  HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTONULL);
  HMONITOR right = winapi_testing::add_monitor({1920, 0, 3200, 1024}, {1920, 0, 3200, 984});
  EXPECT_EQ(enumerate().size(), 2u);
  RECT clip{2000, 0, 2100, 100};
  EXPECT_EQ(enumerate(&clip), std::vector<HMONITOR>{right});
  struct {
    POINT p;
    DWORD flags;
    HMONITOR expected;
  } points[] = {
      {{2000, 10}, MONITOR_DEFAULTTONULL, right},
      {{5000, 10}, MONITOR_DEFAULTTONULL, nullptr},
      {{5000, 10}, MONITOR_DEFAULTTOPRIMARY, primary},
      {{5000, 10}, MONITOR_DEFAULTTONEAREST, right},
      {{-50, 10}, MONITOR_DEFAULTTONEAREST, primary},
  };
  // The point at x 5000 lies on no monitor, so the flag alone decides: null, the primary, or the
  // nearest, which is the one ending at 3200.
  for (auto& c : points) EXPECT_EQ(MonitorFromPoint(c.p, c.flags), c.expected) << c.p.x;
  // From 1800 to 2200 the rectangle has 120 columns on the primary monitor and 280 on the right
  // one.
  RECT straddling{1800, 0, 2200, 100};
  EXPECT_EQ(MonitorFromRect(&straddling, MONITOR_DEFAULTTONULL), right) << "the larger share";
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW, {2000, 100, 2400, 400});
  EXPECT_EQ(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL), right);
  ShowWindow(hwnd, SW_MAXIMIZE);
  RECT r;
  GetWindowRect(hwnd, &r);
  // A maximised window hangs over the work area by its frame of 8: 1920 - 8 = 1912 on the left,
  // and 984 + 8 = 992 at the bottom.
  EXPECT_EQ(r.left, 1912) << "maximised on its own monitor";
  EXPECT_EQ(r.bottom, 992);
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_EQ(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL), right) << "a minimised window counts where it would be";
  DestroyWindow(hwnd);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  // The virtual screen spans both monitors, 1920 + 1280 = 3200, and shrinks back once the added
  // one is removed.
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
  winapi_testing::reset_monitors();
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1920);
}

TEST_F(Monitors, MetricsOfWindows10At96Dpi) {
  struct {
    int index, expected;
  } cases[] = {
      {SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080}, {SM_CYCAPTION, 23},   {SM_CXBORDER, 1},     {SM_CYBORDER, 1},
      {SM_CXDLGFRAME, 3},  {SM_CXFRAME, 4},     {SM_CXPADDEDBORDER, 4}, {SM_CXEDGE, 2},     {SM_CYMENU, 20},
      {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4}, {SM_CXMINTRACK, 136}, {SM_CYMINTRACK, 39}, {SM_CXVSCROLL, 17},
      {SM_CXFULLSCREEN, 1920}, {SM_CYFULLSCREEN, 1017}, {SM_CXMAXIMIZED, 1936}, {SM_CYMAXIMIZED, 1056},
      {SM_CMONITORS, 1},   {SM_CXICON, 32},     {SM_CXSMICON, 16},     {12345, 0},
  };
  // Several values follow from others: the maximised size adds a frame of 8 on both sides, 1920 +
  // 16 = 1936 and 1040 + 16 = 1056, and the full-screen client height is 1040 - 23 = 1017. The
  // unknown index 12345 gives 0.
  for (auto& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.expected) << c.index;
  // The caption scales by 144 / 96: 23 * 1.5 = 34.5, rounded up to 35.
  EXPECT_EQ(GetSystemMetricsForDpi(SM_CYCAPTION, 144), 35);
  EXPECT_EQ(GetSystemMetricsForDpi(SM_CXFRAME, 192), 8);
  EXPECT_EQ(GetSystemMetricsForDpi(SM_CXSCREEN, 192), 1920) << "screen sizes do not scale";
  EXPECT_EQ(GetDoubleClickTime(), 500u);
}

}  // namespace

namespace {

// Per-monitor resolution: GetDpiForMonitor answers the monitor's; a top-level window moved
// (or sized) onto a monitor of another resolution gets WM_DPICHANGED with the resolution in
// both words and its rectangle scaled from its corner; moves within a monitor get none.
TEST_F(Monitors, WindowsMovedOntoAnotherResolutionAreTold) {
  // This monitor has negative coordinates, above and to the left of the primary one, so the moves
  // below also cover positions under zero.
  HMONITOR dense = winapi_testing::add_monitor({-2560, -1440, 0, 0}, {-2560, -1440, 0, -40}, 144);
  HMONITOR blank = winapi_testing::add_monitor({1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 0);
  UINT x = 0, y = 0;
  EXPECT_EQ(GetDpiForMonitor(dense, MDT_EFFECTIVE_DPI, &x, &y), S_OK);
  EXPECT_EQ(x, 144u);
  EXPECT_EQ(y, 144u);
  EXPECT_EQ(GetDpiForMonitor(MonitorFromPoint({5, 5}, MONITOR_DEFAULTTOPRIMARY), MDT_RAW_DPI, &x, &y), S_OK);
  EXPECT_EQ(x, 96u);
  EXPECT_EQ(GetDpiForMonitor(blank, MDT_EFFECTIVE_DPI, &x, &y), S_OK);
  EXPECT_EQ(x, 0u) << "a monitor that reports nothing";
  EXPECT_EQ(GetDpiForMonitor(nullptr, MDT_EFFECTIVE_DPI, &x, &y), E_INVALIDARG);
  EXPECT_EQ(GetDpiForMonitor(dense, MDT_EFFECTIVE_DPI, nullptr, &y), E_INVALIDARG);

  RECT suggested{};
  set_answer([&](HWND, UINT message, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
    if (message != WM_DPICHANGED) return std::nullopt;
    // The rectangle is copied here because the pointer belongs to the message and is not to be
    // kept after it.
    suggested = *reinterpret_cast<const RECT*>(lparam);
    return 0;
  });
  HWND w = make_window(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, w);
  struct {
    POINT to;
    int dpi;  // -1: no WM_DPICHANGED
    RECT suggested;
  } cases[] = {
      {{200, 150}, -1, {}},
      {{-1000, -800}, 144, {-1000, -800, -400, -350}},
      {{-900, -800}, -1, {}},
      {{100, 100}, 96, {100, 100, 500, 400}},
      {{2000, 100}, 0, {2000, 100, 2400, 400}},
      {{100, 100}, 96, {100, 100, 500, 400}},
  };
  // The rows form one journey, each starting where the last one ended. Going to 144, the 400 by
  // 300 window grows by 1.5 to 600 by 450, so from -1000, -800 it reaches -400, -350. On the
  // monitor that reports 0 it keeps its 400 by 300, and coming back from there is announced as 96
  // again.
  for (const auto& c : cases) {
    clear_log();
    // SWP_NOSIZE makes the two zeros count for nothing, so this is a pure move and any new size
    // has to come from the suggestion.
    SetWindowPos(w, nullptr, c.to.x, c.to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(last_of(child, WM_DPICHANGED), nullptr);
    const recorded* r = last_of(w, WM_DPICHANGED);
    if (c.dpi < 0) {
      EXPECT_EQ(r, nullptr) << c.to.x;
      continue;
    }
    ASSERT_NE(r, nullptr) << c.to.x;
    // The resolution is in both words, for x and y, and it is that of the monitor moved to, even
    // when that is 0.
    EXPECT_EQ(r->wparam, MAKEWPARAM(c.dpi, c.dpi)) << c.to.x;
    EXPECT_EQ(std::vector<LONG>({suggested.left, suggested.top, suggested.right, suggested.bottom}),
              std::vector<LONG>({c.suggested.left, c.suggested.top, c.suggested.right, c.suggested.bottom}))
        << c.to.x;
    // The answer takes no action: the window moves as a program would.
    SetWindowPos(w, nullptr, c.suggested.left, c.suggested.top, c.suggested.right - c.suggested.left,
                 c.suggested.bottom - c.suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The handler refers to the local rectangle, so it is removed before that goes out of scope.
  set_answer(nullptr);
  winapi_testing::reset_monitors();
}

}  // namespace
