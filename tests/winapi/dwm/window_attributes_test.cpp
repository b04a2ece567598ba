// The desktop window manager's window attributes answer as the reported build knows them
// (Windows 10 build 19045, Windows 11 builds 22000 and 22621); the frame extension and the
// composition attribute are kept with the window.
#include <gtest/gtest.h>

#include "dwmapi.h"
#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

// Gives each test a fresh popup window and sets attributes on it through the public calls, then
// checks them against the state the test library reports for that window. One test walks a table
// of builds and attributes, changing the reported version while the window stays the same, so
// values set by earlier rows are still there for later ones. The other covers frame margins and
// the accent policy. TearDown destroys the window and restores the version, which would otherwise
// carry over into later tests.
class DwmWindowAttributes : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    hwnd = window_test::make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  }
  void TearDown() override {
    DestroyWindow(hwnd);
    winapi_testing::reset_version();
    WindowTest::TearDown();
  }
  HRESULT set(DWORD attribute, DWORD value) { return DwmSetWindowAttribute(hwnd, attribute, &value, sizeof value); }
  HWND hwnd = nullptr;
};

TEST_F(DwmWindowAttributes, KnownByBuild) {
  struct {
    DWORD build, attribute, value;
    HRESULT set_result;
    // Whether reading succeeds, apart from whether setting did: the rendering policy can be set
    // but not read, and a refused corner value leaves the attribute readable.
    bool readable;
  } cases[] = {
      {19045, DWMWA_NCRENDERING_POLICY, DWMNCRP_ENABLED, S_OK, false},
      {19045, DWMWA_USE_IMMERSIVE_DARK_MODE, 1, S_OK, true},
      {19045, DWMWA_WINDOW_CORNER_PREFERENCE, DWMWCP_ROUND, E_INVALIDARG, false},
      {19045, DWMWA_SYSTEMBACKDROP_TYPE, 3, E_INVALIDARG, false},
      {22000, DWMWA_WINDOW_CORNER_PREFERENCE, DWMWCP_ROUNDSMALL, S_OK, true},
      {22000, DWMWA_SYSTEMBACKDROP_TYPE, 3, E_INVALIDARG, false},
      {22621, DWMWA_WINDOW_CORNER_PREFERENCE, DWMWCP_DONOTROUND, S_OK, true},
      {22621, DWMWA_SYSTEMBACKDROP_TYPE, 4, S_OK, true},
      {22621, DWMWA_WINDOW_CORNER_PREFERENCE, 4, E_INVALIDARG, true},
      {22621, 9999, 0, E_INVALIDARG, false},
  };
  for (const auto& c : cases) {
    winapi_testing::set_version(10, 0, c.build);
    std::string name = std::to_string(c.build) + " attribute " + std::to_string(c.attribute);
    // The value a refused set must leave in place. Corner preference 4 on build 22621 is refused,
    // so the read still gives DWMWCP_DONOTROUND from two rows earlier.
    DWORD before = 0;
    DwmGetWindowAttribute(hwnd, c.attribute, &before, sizeof before);
    EXPECT_EQ(set(c.attribute, c.value), c.set_result) << name;
    // No row sets 77, so a read that succeeds without writing anything would be noticed.
    DWORD read = 77;
    HRESULT got = DwmGetWindowAttribute(hwnd, c.attribute, &read, sizeof read);
    EXPECT_EQ(SUCCEEDED(got), c.readable) << name;
    if (c.readable) {
      EXPECT_EQ(read, SUCCEEDED(c.set_result) ? c.value : before) << name;
    }
  }
  // What the whole table leaves behind: the last accepted value of each attribute, including the
  // rendering policy, which cannot be checked by reading.
  auto state = winapi_testing::dwm_window_state(hwnd);
  EXPECT_EQ(state.corners, DWORD(DWMWCP_DONOTROUND));
  EXPECT_EQ(state.backdrop, 4u);
  EXPECT_EQ(state.nc_rendering, DWORD(DWMNCRP_ENABLED));
  EXPECT_EQ(state.dark_mode, 1u);

  DWORD value = 1;
  EXPECT_EQ(DwmSetWindowAttribute(hwnd, DWMWA_USE_IMMERSIVE_DARK_MODE, &value, 2), E_INVALIDARG) << "size";
  EXPECT_EQ(DwmSetWindowAttribute(hwnd, DWMWA_USE_IMMERSIVE_DARK_MODE, nullptr, 4), E_INVALIDARG);
  // The address of a local variable is no window's handle.
  EXPECT_EQ(DwmSetWindowAttribute(reinterpret_cast<HWND>(&value), DWMWA_USE_IMMERSIVE_DARK_MODE, &value, 4), E_HANDLE);
  EXPECT_EQ(DwmGetWindowAttribute(reinterpret_cast<HWND>(&value), DWMWA_USE_IMMERSIVE_DARK_MODE, &value, 4), E_HANDLE);
}

TEST_F(DwmWindowAttributes, FrameExtensionAndAccentAreKept) {
  MARGINS m{1, 0, -1, 2};
  ASSERT_EQ(DwmExtendFrameIntoClientArea(hwnd, &m), S_OK);
  EXPECT_EQ(DwmExtendFrameIntoClientArea(hwnd, nullptr), E_INVALIDARG);
  EXPECT_EQ(DwmExtendFrameIntoClientArea(reinterpret_cast<HWND>(&m), &m), E_HANDLE);
  auto state = winapi_testing::dwm_window_state(hwnd);
  EXPECT_EQ(state.margins[0], 1);
  // The margins follow the order of MARGINS, left, right, top, bottom, so this is the top one; its
  // -1 is kept as given.
  EXPECT_EQ(state.margins[2], -1);
  EXPECT_EQ(state.margins[3], 2);

  DWORD accent[4] = {3, 0, 0, 0};
  WINDOWCOMPOSITIONATTRIBDATA data{WCA_ACCENT_POLICY, accent, sizeof accent};
  ASSERT_TRUE(SetWindowCompositionAttribute(hwnd, &data));
  WINDOWCOMPOSITIONATTRIBDATA other{5, accent, sizeof accent};
  EXPECT_FALSE(SetWindowCompositionAttribute(hwnd, &other)) << "only the accent policy";
  WINDOWCOMPOSITIONATTRIBDATA empty{WCA_ACCENT_POLICY, nullptr, 0};
  EXPECT_FALSE(SetWindowCompositionAttribute(hwnd, &empty));
  EXPECT_FALSE(SetWindowCompositionAttribute(hwnd, nullptr));
  state = winapi_testing::dwm_window_state(hwnd);
  EXPECT_EQ(state.accent, 3u);
  // Four calls were made, and the three refused ones are not counted.
  EXPECT_EQ(state.accent_calls, 1);
}

}  // namespace
