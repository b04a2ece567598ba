// Monitors described for scripts and the view: the virtual screen, each monitor's rectangles,
// primary flag and name, and indexes past the monitors.
#include <gtest/gtest.h>

#include "platform/windows/screens.h"
#include "winapi_testing.h"

namespace {

// Places simulated monitors on the desktop and checks what the screen functions answer for an
// index: 0 is the monitor the reset leaves, -1 joins them all, and one past the end fails. The
// second test also puts a real window on a monitor and reads its pixels back. The monitors are
// state shared by both tests, so each one resets them before and after.
TEST(Screens, MonitorsAndTheVirtualScreen) {
  winapi_testing::reset_monitors();
  html::screen_info first;
  ASSERT_TRUE(mswin::get_screen_info(0, first));
  EXPECT_EQ(first.monitor, (gool::rect{0, 0, 1920, 1080}));
  EXPECT_EQ(first.work_area, (gool::rect{0, 0, 1920, 1040}));
  EXPECT_TRUE(first.primary);
  EXPECT_EQ(first.device_name, tool::ustring(u"Generic Monitor"));
  html::screen_info none;
  EXPECT_FALSE(mswin::get_screen_info(1, none));
  EXPECT_EQ(mswin::get_monitor_name(1), tool::ustring(u"monitor 1"));

  // The new monitor stands to the right and reaches 200 above the first. The union below is
  // therefore left 0, top min(0, -200) = -200, right 3200 and bottom max(1080, 824) = 1080.
  winapi_testing::add_monitor({1920, -200, 3200, 824}, {1920, -200, 3200, 800});
  html::screen_info second;
  ASSERT_TRUE(mswin::get_screen_info(1, second));
  EXPECT_EQ(second.monitor, (gool::rect{1920, -200, 3200, 824}));
  EXPECT_FALSE(second.primary);
  html::screen_info all;
  ASSERT_TRUE(mswin::get_screen_info(-1, all));
  EXPECT_EQ(all.monitor, (gool::rect{0, -200, 3200, 1080}));
  EXPECT_EQ(all.work_area, all.monitor);
  winapi_testing::reset_monitors();
}

// A monitor's pixels as the screen shows them, by the monitor's index.
TEST(Screens, CaptureReadsTheMonitorsPixels) {
  winapi_testing::reset_monitors();
  winapi_testing::add_monitor({-2560, -1440, 0, 0}, {-2560, -1440, 0, -40}, 144);
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
  wc.lpszClassName = u"screens-test-red";
  RegisterClassW(&wc);
  HWND red = CreateWindowExW(0, u"screens-test-red", u"", WS_POPUP | WS_VISIBLE, -2000, -1000, 100, 50, nullptr,
                             nullptr, nullptr, nullptr);
  ASSERT_TRUE(red);
  // Sends the paint message at once, so the class brush has filled the window before the capture.
  UpdateWindow(red);
  EXPECT_EQ(mswin::get_window_monitor(red), 1);
  tool::handle<gool::bitmap> shot = mswin::capture_screen(1);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->get_size(), (gool::size{2560, 1440}));
  tool::slice<gool::argb> pixels = shot->pixels();
  // The window starts 560 right of and 440 below the monitor's corner (-2000 + 2560, -1000 +
  // 1440), so column 600 of row 440 is 40 pixels into its top row.
  EXPECT_EQ(pixels[size_t(1000 - 560) * 2560 + 600] & 0xFFFFFF, 0xFF0000u) << "inside the window";
  EXPECT_NE(pixels[10] & 0xFFFFFF, 0xFF0000u) << "the desktop beside it";
  EXPECT_FALSE(mswin::capture_screen(2)) << "past the monitors";
  // Unlike get_screen_info, the capture takes no -1 for the whole virtual screen.
  EXPECT_FALSE(mswin::capture_screen(-1));
  DestroyWindow(red);
  UnregisterClassW(u"screens-test-red", nullptr);
  DeleteObject(wc.hbrBackground);
  winapi_testing::reset_monitors();
}

}  // namespace
