// The screen as captures read it: top-level windows by z-order, layered ones blended by the
// picture UpdateLayeredWindow gave them; BitBlt between device contexts and from the screen;
// the screen's device capabilities.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

constexpr uint32_t desktop = 0xFF000000u;

HMONITOR primary() { return MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY); }

// Fills the window's client image with one premultiplied pixel.
void paint_client(HWND hwnd, uint32_t pixel) {
  RECT c{};
  GetClientRect(hwnd, &c);
  std::vector<uint32_t> frame(size_t(c.right) * size_t(c.bottom), pixel);
  ASSERT_TRUE(winapi_testing::present_frame(hwnd, frame, c.right, c.bottom));
}

// A memory device context holding a top-down 32-bit section of the size.
struct section {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  uint32_t* bits = nullptr;
  int width;

  section(int w, int h) : width(w) {
    BITMAPINFO info{};
    // The negative height puts row 0 at the top, which at() relies on. With 32 bits a pixel the
    // rows have no padding, so the row length is the width itself: in a 4 x 2 section at(3, 1) is
    // index 1 * 4 + 3 = 7, the last of the eight.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* p = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint32_t*>(p);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
  }
  ~section() {
    // The context goes first: a bitmap cannot be deleted while it is still selected into one.
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  uint32_t& at(int x, int y) { return bits[size_t(y) * size_t(width) + size_t(x)]; }
};

// Keeps the windows of a test and puts the shared display settings back after it. Monitors, dpi
// and millimetres live outside the fixture, so a test that changes one of them would otherwise
// change what the next test reads.
class ScreenComposition : public window_test::WindowTest {
 protected:
  // A window the test destroys at its end.
  HWND make_window(DWORD style, RECT r, HWND parent = nullptr, DWORD ex_style = 0) {
    HWND hwnd = window_test::make_window(style, r, parent, ex_style);
    made.push_back(hwnd);
    return hwnd;
  }
  void TearDown() override {
    for (HWND hwnd : made) DestroyWindow(hwnd);
    window_test::pump();
    winapi_testing::reset_monitors();
    // -1 withdraws the set size, so that the millimetres follow from the dpi again; 0 would be
    // kept as a size of nothing.
    winapi_testing::set_screen_millimetres(-1, -1);
    winapi_testing::set_screen_dpi(96, 96);
    WindowTest::TearDown();
  }
  std::vector<HWND> made;
};

// The two 200 x 200 windows share the square from 200 to 300: (150, 150) lies in the lower one
// alone, (250, 250) in both and (50, 50) in neither.
TEST_F(ScreenComposition, OrdinaryWindowsCoverWhatIsBelowByZOrder) {
  HWND below = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  HWND above = make_window(WS_POPUP | WS_VISIBLE, {200, 200, 400, 400});
  paint_client(below, 0xFF0000FFu);
  paint_client(above, 0x80008000u);  // a see-through pixel of an ordinary window shows opaque
  auto screen = winapi_testing::screen_image(primary());
  ASSERT_EQ(screen.width, 1920);
  ASSERT_EQ(screen.height, 1080);
  EXPECT_EQ(screen.at(50, 50), desktop);
  EXPECT_EQ(screen.at(150, 150), 0xFF0000FFu);
  // The alpha byte 0x80 becomes 0xFF and the colour is kept as it is; nothing of the blue below is
  // mixed in.
  EXPECT_EQ(screen.at(250, 250), 0xFF008000u);
  SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(winapi_testing::screen_image(primary()).at(250, 250), 0xFF0000FFu) << "raised";
  ShowWindow(below, SW_HIDE);
  EXPECT_EQ(winapi_testing::screen_image(primary()).at(150, 150), desktop) << "hidden";
  EXPECT_TRUE(winapi_testing::screen_image(reinterpret_cast<HMONITOR>(&below)).pixels.empty()) << "no monitor";
}

TEST_F(ScreenComposition, LayeredWindowsBlendTheirPicture) {
  HWND base = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 400, 400});
  paint_client(base, 0xFFFFFFFFu);
  HWND layered = make_window(WS_POPUP | WS_VISIBLE, {10, 10, 20, 20}, nullptr, WS_EX_LAYERED);
  paint_client(layered, 0xFF00FF00u);
  EXPECT_EQ(winapi_testing::screen_image(primary()).at(12, 12), 0xFFFFFFFFu) << "nothing before its first update";

  section picture(4, 2);
  picture.at(0, 0) = 0x00000000u;  // a rounded corner: transparent
  picture.at(1, 0) = 0x80000080u;  // half-covered blue, premultiplied
  picture.at(2, 0) = 0xFFFF0000u;
  picture.at(3, 0) = 0x40000000u;  // a shadow: black at quarter alpha
  // The picture lies over white, and a channel comes out as source + 255 * (255 - alpha) / 255.
  // Half-covered blue has alpha 0x80, so red and green become 0x7F and blue 0x80 + 0x7F = 0xFF;
  // the shadow leaves 255 - 64 = 0xBF. A constant of 128 first scales the whole source by 128 /
  // 255: the shadow's alpha falls from 64 to 32, which leaves 0xDF.
  struct {
    const char* name;
    DWORD flags;
    // Without AC_SRC_ALPHA the picture's alpha byte is ignored, so the transparent corner shows as
    // black. The opaque case passes a constant of 0, which would make the picture vanish if
    // ULW_OPAQUE took notice of the blend.
    BYTE constant, format;
    uint32_t corner, half, solid, shadow;
  } cases[] = {
      {"per-pixel alpha", ULW_ALPHA, 255, AC_SRC_ALPHA, 0xFFFFFFFFu, 0xFF7F7FFFu, 0xFFFF0000u, 0xFFBFBFBFu},
      {"per-pixel and constant alpha", ULW_ALPHA, 128, AC_SRC_ALPHA, 0xFFFFFFFFu, 0xFFBFBFFFu, 0xFFFF7F7Fu, 0xFFDFDFDFu},
      {"constant alpha only", ULW_ALPHA, 255, 0, 0xFF000000u, 0xFF000080u, 0xFFFF0000u, 0xFF000000u},
      {"opaque", ULW_OPAQUE, 0, 0, 0xFF000000u, 0xFF000080u, 0xFFFF0000u, 0xFF000000u},
  };
  for (const auto& c : cases) {
    POINT at{100, 50}, from{0, 0};
    SIZE size{4, 2};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constant, c.format};
    ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &at, &size, picture.dc, &from, 0, &blend, c.flags)) << c.name;
    auto screen = winapi_testing::screen_image(primary());
    EXPECT_EQ(screen.at(100, 50), c.corner) << c.name;
    EXPECT_EQ(screen.at(101, 50), c.half) << c.name;
    EXPECT_EQ(screen.at(102, 50), c.solid) << c.name;
    EXPECT_EQ(screen.at(103, 50), c.shadow) << c.name;
    EXPECT_EQ(screen.at(12, 12), 0xFFFFFFFFu) << c.name << ": moved away";
  }
  RECT r{};
  GetWindowRect(layered, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right, 104) << "sized to the picture";
  EXPECT_EQ(r.bottom, 52);

  POINT moved{200, 60};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Size, source context and source point are null, so the call changes the position alone. The
  // red third column must then be found at 200 + 2.
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &moved, nullptr, nullptr, nullptr, 0, &blend, ULW_ALPHA));
  EXPECT_EQ(winapi_testing::screen_image(primary()).at(202, 60), 0xFFFF0000u) << "a move keeps the picture";
}

TEST_F(ScreenComposition, BlurBehindAccentsShowWhatIsBehindTheClientArea) {
  HWND below = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  paint_client(below, 0xFF0000FFu);
  // Where the blend applies, the premultiplied half green keeps its 0x80 and lets 255 * 127 / 255
  // = 0x7F of the blue through.
  struct {
    DWORD accent;
    uint32_t shown;
  } cases[] = {
      {0, 0xFF008000u},  // none: opaque
      {2, 0xFF008000u},  // a gradient is drawn by the system, not through the window
      {3, 0xFF00807Fu},  // blur-behind: half of the blue below
      {4, 0xFF00807Fu},  // acrylic
  };
  for (const auto& c : cases) {
    HWND above = make_window(WS_POPUP | WS_VISIBLE, {150, 150, 250, 250});
    paint_client(above, 0x80008000u);
    DWORD accent[4] = {c.accent, 0, 0, 0};
    WINDOWCOMPOSITIONATTRIBDATA data{WCA_ACCENT_POLICY, accent, sizeof accent};
    ASSERT_TRUE(SetWindowCompositionAttribute(above, &data));
    auto screen = winapi_testing::screen_image(primary());
    EXPECT_EQ(screen.at(200, 200), c.shown) << c.accent;
    EXPECT_EQ(screen.at(120, 120), 0xFF0000FFu) << c.accent;
    // Destroyed within the loop, or the next window would lie over this one and blend with its
    // green instead of the blue.
    DestroyWindow(above);
  }
}

TEST_F(ScreenComposition, UpdateLayeredWindowRefusals) {
  HWND plain = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
  HWND layered = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, nullptr, WS_EX_LAYERED);
  section picture(2, 2);
  POINT at{0, 0};
  SIZE size{2, 2}, empty{0, 2}, negative{-5, -5};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Each case departs from a good call in one argument, so the refusal has one cause. Size and
  // blend are pointers because a null blend is itself a case.
  struct {
    const char* name;
    HWND hwnd;
    SIZE* size;
    HDC source;
    BLENDFUNCTION* blend;
    DWORD flags;
  } cases[] = {
      {"not layered", plain, &size, picture.dc, &blend, ULW_ALPHA},
      {"empty size", layered, &empty, picture.dc, &blend, ULW_ALPHA},
      {"negative size", layered, &negative, picture.dc, &blend, ULW_ALPHA},
      {"alpha without a blend", layered, &size, picture.dc, nullptr, ULW_ALPHA},
      {"unknown flags", layered, &size, picture.dc, &blend, 0x100},
      {"source that is no device context", layered, &size, reinterpret_cast<HDC>(&at), &blend, ULW_ALPHA},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(UpdateLayeredWindow(c.hwnd, nullptr, &at, c.size, c.source, &at, 0, c.blend, c.flags)) << c.name;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << c.name;
  }
}

TEST_F(ScreenComposition, BitBltReadsTheScreenAndCopiesBetweenContexts) {
  winapi_testing::add_monitor({-2560, -1440, 0, 0}, {-2560, -1440, 0, -40});
  HWND left = make_window(WS_POPUP | WS_VISIBLE, {-100, -100, -50, -50});
  paint_client(left, 0xFF123456u);
  section capture(4, 4);
  HDC screen = GetDC(nullptr);
  // Capture pixel (x, y) is screen (x - 52, y - 52). The window's right edge of -50 is exclusive,
  // so columns 0 and 1 hold it and column 2 holds the desktop.
  ASSERT_TRUE(BitBlt(capture.dc, 0, 0, 4, 4, screen, -52, -52, SRCCOPY));
  EXPECT_EQ(capture.at(0, 0), 0xFF123456u);
  EXPECT_EQ(capture.at(1, 1), 0xFF123456u);
  EXPECT_EQ(capture.at(2, 2), desktop) << "past the window's right and bottom edges";
  auto image = winapi_testing::screen_image(MonitorFromPoint({-1, -1}, MONITOR_DEFAULTTONULL));
  ASSERT_EQ(image.width, 2560);
  EXPECT_EQ(image.at(2560 - 52, 1440 - 52), capture.at(0, 0)) << "the screen image reads the same";
  ReleaseDC(nullptr, screen);

  section copy(4, 4);
  capture.at(3, 3) = 0x11223344u;
  // Moves logical (0, 0) to pixel (1, 1), so the 3 x 3 copy fills pixels 1 to 3 both ways, and
  // capture (3, 3) lands on copy (3, 3) with its alpha byte.
  SetViewportOrgEx(copy.dc, 1, 1, nullptr);
  ASSERT_TRUE(BitBlt(copy.dc, 0, 0, 3, 3, capture.dc, 1, 1, SRCCOPY));
  EXPECT_EQ(copy.at(1, 1), 0xFF123456u) << "through the target's viewport origin";
  EXPECT_EQ(copy.at(3, 3), 0x11223344u);
  EXPECT_EQ(copy.at(0, 0), 0u) << "outside the copy";
  // Source and target overlap, shifted one column to the right. Pixel (2, 1) held the desktop
  // before, as screen column -50 is outside the window, and now takes the value of (1, 1).
  ASSERT_TRUE(BitBlt(capture.dc, 1, 0, 3, 4, capture.dc, 0, 0, SRCCOPY)) << "within one bitmap";
  EXPECT_EQ(capture.at(1, 0), 0xFF123456u);
  EXPECT_EQ(capture.at(2, 1), 0xFF123456u);

  EXPECT_FALSE(BitBlt(copy.dc, 0, 0, 1, 1, capture.dc, 0, 0, 0x00EE0086)) << "only SRCCOPY";
  EXPECT_FALSE(BitBlt(copy.dc, 0, 0, -1, 1, capture.dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(copy.dc, 0, 0, 1, 1, reinterpret_cast<HDC>(&copy), 0, 0, SRCCOPY));
  // Source x plus width goes past INT32_MAX and is refused, while a target that far out, as in the
  // call after this, is clipped to nothing and counts as success.
  EXPECT_FALSE(BitBlt(copy.dc, 0, 0, 2, 2, capture.dc, INT32_MAX, 0, SRCCOPY)) << "corners past the limits";
  EXPECT_TRUE(BitBlt(copy.dc, INT32_MAX, INT32_MIN, 2, 2, capture.dc, 0, 0, SRCCOPY)) << "clipped away";
}

TEST_F(ScreenComposition, DeviceCapsOfTheScreen) {
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1920);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 1080);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  // Without a set size the millimetres are pixels * 25.4 / dpi, rounded: 1080 * 25.4 / 96 = 285.75
  // gives 286, and 1080 * 25.4 / 144 = 190.5 gives 191. A dpi of 0 gives 0, and a set size, 0
  // included, goes before the dpi.
  struct {
    const char* name;
    int dpi, set_width, set_height, width_mm, height_mm;
  } cases[] = {
      {"96 dpi", 96, -1, -1, 508, 286},
      {"144 dpi", 144, -1, -1, 339, 191},
      {"no resolution", 0, -1, -1, 0, 0},
      {"set", 96, 600, 340, 600, 340},
      {"set to none", 96, 0, 0, 0, 0},
  };
  // The context was got before the loop, so these values must be worked out when asked, not when
  // GetDC ran.
  for (const auto& c : cases) {
    winapi_testing::set_screen_dpi(c.dpi, c.dpi);
    winapi_testing::set_screen_millimetres(c.set_width, c.set_height);
    EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), c.width_mm) << c.name;
    EXPECT_EQ(GetDeviceCaps(screen, VERTSIZE), c.height_mm) << c.name;
  }
  ReleaseDC(nullptr, screen);
}

// A layered picture larger than the room left before the end of the coordinate range: the
// window is cut at the edge and the screen there shows what fits.
TEST_F(ScreenComposition, ALayeredPictureAtTheLimitIsCutAtTheEdge) {
  constexpr LONG most = INT32_MAX;
  RECT area{most - 100, most - 100, most, most};
  HMONITOR m = winapi_testing::add_monitor(area, area);
  HWND layered = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, nullptr, WS_EX_LAYERED);
  section picture(4, 2);
  for (int x = 0; x < 4; ++x) picture.at(x, 0) = picture.at(x, 1) = 0xFFFF0000u;
  // Four columns from most - 2 would end at most + 2, beyond a LONG; two columns and both rows
  // fit.
  POINT at{most - 2, most - 2}, from{0, 0};
  SIZE size{4, 2};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &at, &size, picture.dc, &from, 0, &blend, ULW_ALPHA));
  RECT r{};
  GetWindowRect(layered, &r);
  EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}), (std::array{most - 2, most - 2, most, most}));
  auto screen = winapi_testing::screen_image(m);
  // In the image of a monitor that starts at most - 100, the window's corner is 100 - 2 = 98, and
  // 99 is the last pixel.
  EXPECT_EQ(screen.at(98, 98), 0xFFFF0000u);
  EXPECT_EQ(screen.at(99, 99), 0xFFFF0000u);
  EXPECT_NE(screen.at(97, 97), 0xFFFF0000u);
}

}  // namespace
