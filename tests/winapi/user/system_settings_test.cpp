// The settings tests change: metrics, the BOOL and high-contrast parameters and composition,
// each with its default and back after a reset; the screen's colours.
#include <gtest/gtest.h>

#include "uxtheme.h"
#include "windows.h"
#include "winapi_testing.h"

namespace {

class SystemSettings : public ::testing::Test {
protected:
  // Undoes whatever a test changed, so no test depends on the one before it.
  void TearDown() override { winapi_testing::reset_system_settings(); }
  static BOOL flag(UINT action) {
    // -1 is neither TRUE nor FALSE, so a call that succeeds without writing the flag fails either
    // comparison.
    BOOL on = -1;
    EXPECT_TRUE(SystemParametersInfoW(action, 0, &on, 0)) << action;
    return on;
  }
  static DWORD contrast() {
    // Starts with flag bits set, so the 0 expected by default must have been written by the call.
    HIGHCONTRASTW hc{sizeof hc, 0xFFFF, nullptr};
    EXPECT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0));
    return hc.dwFlags;
  }
};

TEST_F(SystemSettings, DefaultsAndSetAnswers) {
  struct {
    UINT action;
    BOOL by_default;
  } flags[] = {{SPI_GETSCREENREADER, FALSE}, {SPI_GETMENUANIMATION, TRUE}, {SPI_GETCOMBOBOXANIMATION, TRUE},
               {SPI_GETTOOLTIPANIMATION, TRUE}};
  for (const auto& f : flags) {
    EXPECT_EQ(flag(f.action), f.by_default) << f.action;
    // Sets the opposite of the default; setting the same value would not show that the setter
    // works.
    winapi_testing::set_system_parameter(f.action, !f.by_default);
    EXPECT_EQ(flag(f.action), !f.by_default) << f.action;
  }
  EXPECT_EQ(contrast(), 0u);
  winapi_testing::set_system_parameter(SPI_GETHIGHCONTRAST, HCF_HIGHCONTRASTON);
  EXPECT_EQ(contrast(), DWORD(HCF_HIGHCONTRASTON));
  // cbSize must be the structure's real size; 3 is not, so the call is refused.
  HIGHCONTRASTW wrong{3, 0, nullptr};
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, 0, &wrong, 0));

  EXPECT_EQ(GetSystemMetrics(SM_DIGITIZER), 0);
  EXPECT_EQ(GetSystemMetrics(SM_MOUSEPRESENT), 1);
  winapi_testing::set_system_metric(SM_DIGITIZER, 0x41);
  winapi_testing::set_system_metric(SM_MOUSEPRESENT, 0);
  EXPECT_EQ(GetSystemMetrics(SM_DIGITIZER), 0x41);
  EXPECT_EQ(GetSystemMetrics(SM_MOUSEPRESENT), 0);

  EXPECT_TRUE(IsCompositionActive());
  winapi_testing::set_composition_active(false);
  EXPECT_FALSE(IsCompositionActive());

  // Called here as well as in TearDown, so that the return to the defaults can be checked, with
  // one value of each kind.
  winapi_testing::reset_system_settings();
  EXPECT_EQ(flag(SPI_GETMENUANIMATION), TRUE);
  EXPECT_EQ(GetSystemMetrics(SM_DIGITIZER), 0);
  EXPECT_TRUE(IsCompositionActive());
}

TEST_F(SystemSettings, TheScreensColours) {
  HDC screen = GetDC(nullptr);
  // 32 bits are stored for a pixel but only 24 carry colour, 8 for each of red, green and blue.
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0) << "no palette";
  EXPECT_EQ(GetDeviceCaps(screen, COLORRES), 24);
  ReleaseDC(nullptr, screen);
}

}  // namespace
