// SystemParametersInfoW(SPI_GETNONCLIENTMETRICS): the fonts are the test configuration's
// sans family at 9 points for the screen's resolution, the sizes follow the system metrics,
// both structure sizes Windows knows are filled and any other fails, and tests can set other
// metrics.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "winapi/test_text.h"
#include "windows.h"
#include "winapi_testing.h"

namespace {

// Reads the metrics through SystemParametersInfoW and compares them with fixed font values and
// with GetSystemMetrics, at several resolutions and structure sizes. The resolution and the
// substitute metrics are shared by the whole program, so TearDown resets both after each test,
// even a failed one.
class NonclientMetrics : public testing::Test {
 protected:
  void TearDown() override {
    winapi_testing::set_screen_dpi(96, 96);
    winapi_testing::set_nonclient_metrics(nullptr);
  }
  static NONCLIENTMETRICSW read(UINT size = sizeof(NONCLIENTMETRICSW)) {
    NONCLIENTMETRICSW m{};
    m.cbSize = size;
    // The -7 is a marker: if the call leaves the field alone, as for the shorter structure, the
    // caller still finds it.
    m.iPaddedBorderWidth = -7;
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, size, &m, 0));
    return m;
  }
};

TEST_F(NonclientMetrics, FontsAreTheSansFamilyAtNinePoints) {
  NONCLIENTMETRICSW m = read();
  EXPECT_EQ(m.cbSize, 504u);
  for (const LOGFONTW* f : {&m.lfCaptionFont, &m.lfSmCaptionFont, &m.lfMenuFont, &m.lfStatusFont, &m.lfMessageFont}) {
    EXPECT_EQ(winapi_test::narrow(f->lfFaceName), "DejaVu Sans");
    // 9 points at 96 dpi are 9 * 96 / 72 = 12 pixels; the minus sign means character height,
    // without internal leading.
    EXPECT_EQ(f->lfHeight, -12);
    EXPECT_EQ(f->lfWeight, FW_NORMAL);
    EXPECT_EQ(f->lfItalic, 0);
  }
  EXPECT_EQ(m.iScrollWidth, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(m.iCaptionHeight + GetSystemMetrics(SM_CYBORDER), GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(m.iPaddedBorderWidth, GetSystemMetrics(SM_CXPADDEDBORDER));
}

TEST_F(NonclientMetrics, FollowTheScreensResolution) {
  winapi_testing::set_screen_dpi(144, 144);
  NONCLIENTMETRICSW m = read();
  // The same 9 points give 9 * 144 / 72 = 18 pixels, and 15 at 120 dpi.
  EXPECT_EQ(m.lfMessageFont.lfHeight, -18);
  EXPECT_EQ(m.iScrollWidth, GetSystemMetricsForDpi(SM_CXVSCROLL, 144));
  winapi_testing::set_screen_dpi(120, 120);
  EXPECT_EQ(read().lfMenuFont.lfHeight, -15);
  winapi_testing::set_screen_dpi(96, 96);
  EXPECT_EQ(read().lfMenuFont.lfHeight, -12);
}

TEST_F(NonclientMetrics, StructureSizesAreChecked) {
  // Without iPaddedBorderWidth, as systems before Vista have it: that field is left alone.
  NONCLIENTMETRICSW old = read(offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth));
  EXPECT_EQ(old.cbSize, 500u);
  EXPECT_EQ(old.iPaddedBorderWidth, -7);
  EXPECT_EQ(old.lfMessageFont.lfHeight, -12);
  // 503 and 505 sit right beside the full size of 504, so a check that only asks for a minimum or
  // maximum would fail here.
  for (UINT wrong : {0u, 100u, 503u, 505u}) {
    NONCLIENTMETRICSW m{};
    m.cbSize = wrong;
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, wrong, &m, 0)) << wrong;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(m.lfMessageFont.lfHeight, 0) << "nothing written";
  }
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(NONCLIENTMETRICSW), nullptr, 0));
}

TEST_F(NonclientMetrics, TestsCanSetThem) {
  // Starting from the current metrics keeps the size and the untouched fields valid.
  NONCLIENTMETRICSW set = read();
  set.lfMessageFont.lfHeight = -20;
  set.lfMessageFont.lfItalic = 1;
  std::u16string name = u"Liberation Serif";
  // The extra element copies the terminating null: 17 units in all, within the 32 of lfFaceName.
  std::copy(name.begin(), name.end() + 1, set.lfCaptionFont.lfFaceName);
  winapi_testing::set_nonclient_metrics(&set);
  NONCLIENTMETRICSW m = read();
  EXPECT_EQ(m.lfMessageFont.lfHeight, -20);
  EXPECT_EQ(m.lfMessageFont.lfItalic, 1);
  EXPECT_EQ(winapi_test::narrow(m.lfCaptionFont.lfFaceName), "Liberation Serif");
  winapi_testing::set_nonclient_metrics(nullptr);
  EXPECT_EQ(read().lfMessageFont.lfHeight, -12);
}

}  // namespace
