/*
 * Checks the resolution reported by the screen's device context and the answers to unknown handles
 * and indexes. The resolution outlives the test that sets it, so a guard restores it.
 */
#include <gtest/gtest.h>

#include "winapi_testing.h"
#include "windows.h"

namespace {

// Puts the screen back to 96 pixels per inch whatever a test set.
struct screen_dpi_guard {
  // As a destructor it also runs when a failed ASSERT leaves the test early.
  ~screen_dpi_guard() { winapi_testing::set_screen_dpi(96, 96); }
};

TEST(ScreenDeviceContext, ReportsTheResolutionTestsSet) {
  screen_dpi_guard guard;
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDC(nullptr), screen) << "one screen device context";
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);

  // The unequal pair shows that the two axes are kept apart, and 0 must come back as it is. The
  // handle obtained earlier is used throughout, so it has to follow each change.
  struct {
    int x, y;
  } cases[] = {{144, 144}, {120, 96}, {0, 0}};
  for (const auto& c : cases) {
    winapi_testing::set_screen_dpi(c.x, c.y);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), c.x) << c.x << "x" << c.y;
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), c.y) << c.x << "x" << c.y;
  }
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(ScreenDeviceContext, UnknownHandlesAndIndexes) {
  HDC screen = GetDC(nullptr);
  // The address of a local serves as a non-null handle that GetDC did not return.
  HDC other = reinterpret_cast<HDC>(&screen);
  EXPECT_EQ(GetDeviceCaps(screen, 0), 0) << "an index it does not know";
  EXPECT_EQ(GetDeviceCaps(other, LOGPIXELSX), 0) << "a device context it did not give";
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
  EXPECT_EQ(ReleaseDC(nullptr, other), 0);
  EXPECT_EQ(ReleaseDC(nullptr, nullptr), 0);

  HWND window = reinterpret_cast<HWND>(&other);
  SetLastError(0);
  EXPECT_EQ(GetDC(window), nullptr) << "no window handle is valid yet";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(ReleaseDC(window, screen), 0) << "the screen's context was not given for that window";
}

}  // namespace
