// Render targets over windows, read back through the windows' backing images: a frame drawn
// and presented by EndDraw, premultiplied pixels, a failed EndDraw that presents nothing, the
// first frame drawn into the window's image and the frames after it into a copy,
// resizing (from a zero-sized client area too), the window's state, IsSupported with and
// without the test switch that reports hardware, and refused windows and formats.
#include <vector>

#include "winapi/d2d/d2d_fixture.h"
#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace d2d_test;
using window_test::make_window;

namespace {

D2D1_RENDER_TARGET_PROPERTIES target_properties(D2D1_RENDER_TARGET_TYPE type = D2D1_RENDER_TARGET_TYPE_DEFAULT,
                                                D2D1_ALPHA_MODE alpha = D2D1_ALPHA_MODE_UNKNOWN) {
  return {type, {DXGI_FORMAT_UNKNOWN, alpha}, 96, 96, D2D1_RENDER_TARGET_USAGE_NONE, D2D1_FEATURE_LEVEL_DEFAULT};
}

class HwndTarget : public window_test::WindowTest {
 protected:
  void TearDown() override {
    winapi_testing::report_hardware_direct2d(false);
    for (HWND w : windows_)
      if (IsWindow(w)) DestroyWindow(w);
    window_test::WindowTest::TearDown();
  }

  // A window the test leaves to the fixture to destroy.
  HWND window(DWORD style, RECT r) {
    windows_.push_back(make_window(style, r));
    return windows_.back();
  }

  // Factory 1, as the engine asks for it.
  ptr<ID2D1Factory1> factory = [] {
    ptr<ID2D1Factory1> f;
    EXPECT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, IID_ID2D1Factory1, nullptr, f.out_void()), S_OK);
    return f;
  }();

  HRESULT make(HWND hwnd, D2D1_SIZE_U size, ptr<ID2D1HwndRenderTarget>& target,
               D2D1_RENDER_TARGET_PROPERTIES p = target_properties()) {
    D2D1_HWND_RENDER_TARGET_PROPERTIES window{hwnd, size, D2D1_PRESENT_OPTIONS_NONE};
    return factory->CreateHwndRenderTarget(&p, &window, target.out());
  }
  std::vector<HWND> windows_;

  static void fill(ID2D1RenderTarget* target, D2D1_RECT_F r, uint32_t argb) {
    ptr<ID2D1SolidColorBrush> brush;
    D2D1_COLOR_F c = color(argb);
    ASSERT_EQ(target->CreateSolidColorBrush(&c, nullptr, brush.out()), S_OK);
    target->FillRectangle(&r, brush.get());
  }
};

TEST_F(HwndTarget, EndDrawPresentsTheFrameIntoTheWindow) {
  HWND hwnd = window(WS_POPUP | WS_VISIBLE, {0, 0, 60, 40});
  window_test::pump();
  ptr<ID2D1HwndRenderTarget> target;
  ASSERT_EQ(make(hwnd, {60, 40}, target), S_OK);
  EXPECT_EQ(target->GetHwnd(), hwnd);
  EXPECT_EQ(target->GetPixelFormat().alphaMode, D2D1_ALPHA_MODE_IGNORE) << "a window's default";
  target->BeginDraw();
  D2D1_COLOR_F translucent_red = color(0x40FF0000);
  target->Clear(&translucent_red);
  fill(target.get(), {10, 10, 20, 20}, blue);
  ASSERT_EQ(target->EndDraw(), S_OK);
  auto image = winapi_testing::backing_image(hwnd);
  EXPECT_EQ(image.at(0, 0), red) << "alpha ignored: opaque";
  EXPECT_EQ(image.at(59, 39), red);
  EXPECT_EQ(image.at(10, 10), blue);
  EXPECT_EQ(image.at(19, 19), blue);
  EXPECT_EQ(image.at(20, 20), red);

  // The back buffer keeps the frame: a session that draws a little presents all of it.
  target->BeginDraw();
  fill(target.get(), {0, 0, 5, 5}, blue);
  ASSERT_EQ(target->EndDraw(), S_OK);
  image = winapi_testing::backing_image(hwnd);
  EXPECT_EQ(image.at(2, 2), blue);
  EXPECT_EQ(image.at(15, 15), blue);
  EXPECT_EQ(image.at(40, 30), red);
}

TEST_F(HwndTarget, PremultipliedTargetsPresentTheirAlpha) {
  HWND hwnd = window(WS_POPUP | WS_VISIBLE, {0, 0, 20, 20});
  ptr<ID2D1HwndRenderTarget> target;
  ASSERT_EQ(
      make(hwnd, {20, 20}, target, target_properties(D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1_ALPHA_MODE_PREMULTIPLIED)),
      S_OK);
  target->BeginDraw();
  D2D1_COLOR_F none = color(0);
  target->Clear(&none);
  fill(target.get(), {0, 0, 10, 20}, 0x80FF0000);
  ASSERT_EQ(target->EndDraw(), S_OK);
  auto image = winapi_testing::backing_image(hwnd);
  EXPECT_TRUE(near_pixel(image.at(5, 5), 0x80800000));
  EXPECT_EQ(image.at(15, 5), 0u);
}

// The first frame, drawn into the window's image, as well as a later one: a failed first frame
// leaves the image as it was made.
TEST_F(HwndTarget, AFailedEndDrawPresentsNothing) {
  HWND hwnd = window(WS_POPUP | WS_VISIBLE, {0, 0, 20, 20});
  ptr<ID2D1HwndRenderTarget> target;
  ASSERT_EQ(make(hwnd, {20, 20}, target), S_OK);
  auto failed_frame = [&](uint32_t argb) {
    winapi_testing::fail_next_end_draw(D2DERR_RECREATE_TARGET);
    target->BeginDraw();
    D2D1_COLOR_F c = color(argb);
    target->Clear(&c);
    EXPECT_EQ(target->EndDraw(), D2DERR_RECREATE_TARGET);
  };
  failed_frame(blue);
  EXPECT_EQ(winapi_testing::backing_image(hwnd).at(5, 5), 0u) << "a failed first frame";
  target->BeginDraw();
  D2D1_COLOR_F c = color(red);
  target->Clear(&c);
  ASSERT_EQ(target->EndDraw(), S_OK);
  failed_frame(blue);
  EXPECT_EQ(winapi_testing::backing_image(hwnd).at(5, 5), red);
}

// A window that has presented nothing gets its first frame drawn straight into its image, so it
// holds one frame; the target draws the next into a copy of its own, which keeps the first.
TEST_F(HwndTarget, AWindowsFirstFrameIsDrawnIntoItsImage) {
  HWND hwnd = window(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
  const size_t frame = size_t(400) * 300 * 4, before = winapi_testing::frame_bytes_held();
  ptr<ID2D1HwndRenderTarget> target;
  ASSERT_EQ(make(hwnd, {400, 300}, target), S_OK);
  target->BeginDraw();
  D2D1_COLOR_F c = color(red);
  target->Clear(&c);
  ASSERT_EQ(target->EndDraw(), S_OK);
  EXPECT_EQ(winapi_testing::frame_bytes_held(), before + frame) << "the window's image alone";
  EXPECT_EQ(winapi_testing::backing_image(hwnd).at(399, 299), red) << "opaque";

  target->BeginDraw();
  fill(target.get(), {0, 0, 10, 10}, blue);
  ASSERT_EQ(target->EndDraw(), S_OK);
  EXPECT_EQ(winapi_testing::frame_bytes_held(), before + 2 * frame);
  auto image = winapi_testing::backing_image(hwnd);
  EXPECT_EQ(image.at(5, 5), blue);
  EXPECT_EQ(image.at(399, 299), red) << "the copy starts from the first frame";
}

TEST_F(HwndTarget, ResizeGivesANewBackBufferOfTheSize) {
  // A window without a client area gets a target of 0 by 0 pixels, resized once it has one.
  HWND hwnd = window(WS_POPUP | WS_VISIBLE, {0, 0, 0, 0});
  ptr<ID2D1HwndRenderTarget> target;
  ASSERT_EQ(make(hwnd, {0, 0}, target), S_OK);
  EXPECT_EQ(target->GetPixelSize().width, 0u);
  target->BeginDraw();
  EXPECT_EQ(target->EndDraw(), S_OK);

  MoveWindow(hwnd, 0, 0, 80, 30, FALSE);
  EXPECT_EQ(target->Resize(D2D1_SIZE_U{80, 30}), S_OK);
  EXPECT_EQ(target->GetPixelSize().width, 80u);
  EXPECT_EQ(target->GetSize().height, 30.0f);
  target->BeginDraw();
  EXPECT_EQ(target->Resize(D2D1_SIZE_U{10, 10}), D2DERR_WRONG_STATE) << "not while drawing";
  fill(target.get(), {70, 0, 80, 30}, blue);
  ASSERT_EQ(target->EndDraw(), S_OK);
  EXPECT_EQ(winapi_testing::backing_image(hwnd).at(75, 29), blue);
  EXPECT_EQ(target->Resize(D2D1_SIZE_U{16385, 1}), D2DERR_MAX_TEXTURE_SIZE_EXCEEDED);
}

TEST_F(HwndTarget, WindowStateAndAWindowThatIsGone) {
  HWND hwnd = window(WS_POPUP, {0, 0, 20, 20});
  ptr<ID2D1HwndRenderTarget> target;
  ASSERT_EQ(make(hwnd, {20, 20}, target), S_OK);
  EXPECT_EQ(target->CheckWindowState(), D2D1_WINDOW_STATE_OCCLUDED) << "hidden";
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_EQ(target->CheckWindowState(), D2D1_WINDOW_STATE_NONE);
  DestroyWindow(hwnd);
  EXPECT_EQ(target->CheckWindowState(), D2D1_WINDOW_STATE_OCCLUDED);
  target->BeginDraw();
  EXPECT_EQ(target->EndDraw(), HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(HwndTarget, SaySoftwareUnlessHardwareIsReported) {
  HWND hwnd = window(WS_POPUP | WS_VISIBLE, {0, 0, 20, 20});
  D2D1_RENDER_TARGET_PROPERTIES hardware = target_properties(D2D1_RENDER_TARGET_TYPE_HARDWARE);
  D2D1_RENDER_TARGET_PROPERTIES software = target_properties(D2D1_RENDER_TARGET_TYPE_SOFTWARE);
  D2D1_RENDER_TARGET_PROPERTIES any = target_properties(D2D1_RENDER_TARGET_TYPE_DEFAULT);
  ptr<ID2D1HwndRenderTarget> target;
  EXPECT_EQ(make(hwnd, {20, 20}, target, hardware), D2DERR_NO_HARDWARE_DEVICE);
  ASSERT_EQ(make(hwnd, {20, 20}, target), S_OK);
  EXPECT_FALSE(target->IsSupported(hardware)) << "windows say direct2d-warp";
  EXPECT_TRUE(target->IsSupported(software));
  EXPECT_TRUE(target->IsSupported(any));
  D2D1_RENDER_TARGET_PROPERTIES premultiplied =
      target_properties(D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1_ALPHA_MODE_PREMULTIPLIED);
  EXPECT_FALSE(target->IsSupported(premultiplied)) << "not its own alpha mode";

  winapi_testing::report_hardware_direct2d(true);
  EXPECT_FALSE(target->IsSupported(hardware)) << "made before the hardware was reported";
  ASSERT_EQ(make(hwnd, {20, 20}, target), S_OK);
  EXPECT_TRUE(target->IsSupported(hardware));
  EXPECT_FALSE(target->IsSupported(software));
  ASSERT_EQ(make(hwnd, {20, 20}, target, hardware), S_OK);
  EXPECT_TRUE(target->IsSupported(hardware));
  ASSERT_EQ(make(hwnd, {20, 20}, target, software), S_OK);
  EXPECT_FALSE(target->IsSupported(hardware)) << "a software target stays one";
  ptr<ID2D1DCRenderTarget> dc_target;
  D2D1_RENDER_TARGET_PROPERTIES dc = dc_properties();
  dc.type = D2D1_RENDER_TARGET_TYPE_DEFAULT;
  ASSERT_EQ(factory->CreateDCRenderTarget(&dc, dc_target.out()), S_OK);
  EXPECT_TRUE(dc_target->IsSupported(hardware)) << "device-context targets follow the switch too";
}

TEST_F(HwndTarget, RefusesWindowsAndFormatsItCannotDrawInto) {
  HWND hwnd = window(WS_POPUP | WS_VISIBLE, {0, 0, 20, 20});
  ptr<ID2D1HwndRenderTarget> target;
  EXPECT_EQ(make(reinterpret_cast<HWND>(0x1234), {20, 20}, target), HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(make(hwnd, {20, 20}, target, target_properties(D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1_ALPHA_MODE_STRAIGHT)),
            D2DERR_UNSUPPORTED_PIXEL_FORMAT);
  EXPECT_EQ(make(hwnd, {20000, 20}, target), D2DERR_MAX_TEXTURE_SIZE_EXCEEDED);
  EXPECT_FALSE(target);
  D2D1_RENDER_TARGET_PROPERTIES p = target_properties();
  EXPECT_EQ(factory->CreateHwndRenderTarget(&p, nullptr, target.out()), E_INVALIDARG);
}

}  // namespace
