// The composition device over a Direct2D device: a target per window and layer, surfaces drawn
// through device contexts with target bitmaps, and Commit, which shows the root surface in the
// window by per-pixel alpha on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "dcomp.h"
#include "winapi/d2d/software_device.h"
#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using d2d_test::ptr;

namespace {

// Makes the composition device the tests start from: targets, visuals and surfaces all come from
// it, and its Commit puts them on the screen. The rendering device may be null, which is enough
// for targets but not for drawing on a surface. A failure is recorded without ending the test, so
// the result can then be empty.
ptr<IDCompositionDesktopDevice> composition_device(IUnknown* rendering) {
  ptr<IDCompositionDesktopDevice> device;
  EXPECT_EQ(DCompositionCreateDevice2(rendering, IID_IDCompositionDesktopDevice, device.out_void()), S_OK);
  return device;
}

D2D1_COLOR_F colour(float r, float g, float b, float a) { return {r, g, b, a}; }

// Keeps a list of the windows a test makes, so that they are destroyed even when an assertion
// leaves the test early.
class Composition : public window_test::WindowTest {
 protected:
  HWND make_window(RECT r) {
    // The qualified name is needed: the member hides the function of the same name and would
    // otherwise call itself. A popup without a border has its client area at the corner of its
    // rectangle, so surface positions are screen positions less that corner.
    HWND hwnd = window_test::make_window(WS_POPUP | WS_VISIBLE, r);
    made.push_back(hwnd);
    return hwnd;
  }
  void TearDown() override {
    // The windows go first and the messages this causes are pumped before the base fixture takes
    // down its own state.
    for (HWND hwnd : made) DestroyWindow(hwnd);
    window_test::pump();
    WindowTest::TearDown();
  }
  std::vector<HWND> made;
};

// The point (0, 0) belongs to the primary monitor by definition.
HMONITOR primary_monitor() { return MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY); }

TEST_F(Composition, CommitShowsTheRootSurfaceByItsAlpha) {
  HWND below = make_window({100, 100, 300, 300});
  // Opaque blue under the composed window makes transparency visible: where nothing is composed,
  // the screen reads exactly 0xFF0000FF.
  std::vector<uint32_t> blue(200 * 200, 0xFF0000FFu);
  ASSERT_TRUE(winapi_testing::present_frame(below, blue, 200, 200));
  HWND hwnd = make_window({150, 150, 250, 250});
  auto d2d = d2d_test::make_software_device().device;
  auto device = composition_device(d2d.get());
  ptr<IDCompositionTarget> target;
  ptr<IDCompositionVisual> visual;
  ptr<IDCompositionVirtualSurface> surface;
  ASSERT_EQ(device->CreateTargetForHwnd(hwnd, TRUE, target.out()), S_OK);
  ASSERT_EQ(device->CreateVisual(visual.out()), S_OK);
  ASSERT_EQ(device->CreateVirtualSurface(50, 50, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_ALPHA_MODE_PREMULTIPLIED, surface.out()),
            S_OK);
  // The chain is target, root visual, content. All of it, like the drawing below, waits for
  // Commit.
  ASSERT_EQ(target->SetRoot(visual.get()), S_OK);
  ASSERT_EQ(visual->SetContent(surface.get()), S_OK);

  RECT update{10, 10, 40, 40};
  POINT offset{};
  ptr<ID2D1DeviceContext> context;
  ASSERT_EQ(surface->BeginDraw(&update, IID_ID2D1DeviceContext, context.out_void(), &offset), S_OK);
  // The offset says where the update rectangle's corner lies in the bitmap to draw on. Here it
  // equals the rectangle's own corner, so the box below is given in surface coordinates.
  EXPECT_EQ(offset.x, 10);
  EXPECT_EQ(offset.y, 10);
  ptr<ID2D1DeviceContext> second;
  // One drawing at a time: a second BeginDraw is refused until the surface's EndDraw.
  EXPECT_EQ(surface->BeginDraw(nullptr, IID_ID2D1DeviceContext, second.out_void(), &offset),
            DCOMPOSITION_ERROR_SURFACE_BEING_RENDERED);
  // The context has a BeginDraw and EndDraw of its own, which are nested inside the surface's
  // pair.
  context->BeginDraw();
  D2D1_COLOR_F clear = colour(0, 0, 0, 0);
  context->Clear(&clear);
  // Brush colours have straight alpha, while the surface stores them premultiplied, so this green
  // becomes about 128 at alpha 128.
  D2D1_COLOR_F half_green = colour(0, 1, 0, 0.5f);
  ptr<ID2D1SolidColorBrush> brush;
  ASSERT_EQ(context->CreateSolidColorBrush(&half_green, nullptr, brush.out()), S_OK);
  D2D1_RECT_F box{10, 10, 40, 40};
  context->FillRectangle(&box, brush.get());
  ASSERT_EQ(context->EndDraw(nullptr, nullptr), S_OK);
  ASSERT_EQ(surface->EndDraw(), S_OK);
  EXPECT_EQ(surface->EndDraw(), DCOMPOSITION_ERROR_SURFACE_NOT_BEING_RENDERED);

  // Nothing shows before Commit: the composed window lets what is below through.
  EXPECT_EQ(winapi_testing::screen_image(primary_monitor()).at(170, 170), 0xFF0000FFu);
  ASSERT_EQ(device->Commit(), S_OK);
  // One picture serves the four checks. Screen (170, 170) is surface (20, 20), inside the box;
  // green is 0.5 x 255, about 128, and the blue below keeps the other half, about 127.
  auto screen = winapi_testing::screen_image(primary_monitor());
  EXPECT_NEAR(int(screen.at(170, 170) >> 8 & 0xFF), 128, 1) << "half green";
  EXPECT_NEAR(int(screen.at(170, 170) & 0xFF), 127, 1) << "over half the blue";
  EXPECT_EQ(screen.at(155, 155), 0xFF0000FFu) << "cleared to transparent";
  // This is (70, 70) in the window: inside its 100 x 100 but beyond the 50 x 50 surface.
  EXPECT_EQ(screen.at(220, 220), 0xFF0000FFu) << "outside the surface";

  // A larger surface keeps what was drawn.
  ASSERT_EQ(surface->Resize(100, 100), S_OK);
  ASSERT_EQ(device->Commit(), S_OK);
  EXPECT_NEAR(int(winapi_testing::screen_image(primary_monitor()).at(170, 170) >> 8 & 0xFF), 128, 1);
  // The content shows whatever the layered bit says.
  SetWindowLongW(hwnd, GWL_EXSTYLE, WS_EX_LAYERED);
  // On Windows a layered window shows nothing until its attributes or image are set. None are set
  // here, so the pixel must come from the composition.
  EXPECT_NEAR(int(winapi_testing::screen_image(primary_monitor()).at(170, 170) >> 8 & 0xFF), 128, 1) << "layered";
}

TEST_F(Composition, OneTargetPerWindowAndLayer) {
  HWND hwnd = make_window({100, 100, 200, 200});
  auto device = composition_device(nullptr);
  ptr<IDCompositionTarget> top, again, below;
  ASSERT_EQ(device->CreateTargetForHwnd(hwnd, TRUE, top.out()), S_OK);
  // The second target is refused while the first is held, though the other layer, asked for with
  // FALSE, is still free.
  EXPECT_EQ(device->CreateTargetForHwnd(hwnd, TRUE, again.out()), DCOMPOSITION_ERROR_WINDOW_ALREADY_COMPOSED);
  EXPECT_EQ(device->CreateTargetForHwnd(hwnd, FALSE, below.out()), S_OK);
  // Assigning an empty pointer drops the last reference to the target, which frees its layer for
  // the next call.
  top = ptr<IDCompositionTarget>();
  EXPECT_EQ(device->CreateTargetForHwnd(hwnd, TRUE, again.out()), S_OK) << "released";
  EXPECT_EQ(device->CreateTargetForHwnd(nullptr, TRUE, top.out()), E_INVALIDARG);
}

TEST_F(Composition, Refusals) {
  auto d2d = d2d_test::make_software_device().device;
  ptr<IDCompositionDesktopDevice> device;
  // The rendering device is a good one here, so the refusal is for the interface asked for.
  EXPECT_EQ(DCompositionCreateDevice2(d2d.get(), IID_ID2D1Device, device.out_void()), E_NOINTERFACE);
  ptr<ID2D1Factory> factory;
  ASSERT_EQ(D2D1CreateFactory(D2D1_FACTORY_TYPE_MULTI_THREADED, IID_ID2D1Factory, nullptr, factory.out_void()), S_OK);
  EXPECT_EQ(DCompositionCreateDevice2(factory.get(), IID_IDCompositionDesktopDevice, device.out_void()), E_INVALIDARG)
      << "a rendering device that is no Direct2D device";
  EXPECT_FALSE(device);

  device = composition_device(d2d.get());
  // Each row is wrong in one respect only. The width 16385 is one more than the largest side of a
  // Direct3D 11 texture, 16384.
  struct {
    const char* name;
    UINT width, height;
    DXGI_FORMAT format;
    DXGI_ALPHA_MODE alpha;
  } surfaces[] = {
      {"format", 10, 10, DXGI_FORMAT_UNKNOWN, DXGI_ALPHA_MODE_PREMULTIPLIED},
      {"straight alpha", 10, 10, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_ALPHA_MODE_STRAIGHT},
      {"too wide", 16385, 10, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_ALPHA_MODE_PREMULTIPLIED},
  };
  for (const auto& c : surfaces) {
    ptr<IDCompositionVirtualSurface> s;
    EXPECT_EQ(device->CreateVirtualSurface(c.width, c.height, c.format, c.alpha, s.out()), E_INVALIDARG) << c.name;
  }
  ptr<IDCompositionVirtualSurface> surface;
  ASSERT_EQ(device->CreateVirtualSurface(20, 20, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_ALPHA_MODE_PREMULTIPLIED, surface.out()),
            S_OK);
  POINT offset{};
  ptr<IUnknown> object;
  EXPECT_EQ(surface->BeginDraw(nullptr, IID_ID2D1Bitmap, object.out_void(), &offset), E_NOINTERFACE);
  // In turn: one pixel past the right edge of the 20 x 20 surface, a negative left edge, and an
  // empty rectangle with left equal to right.
  for (RECT r : {RECT{0, 0, 21, 20}, RECT{-1, 0, 5, 5}, RECT{5, 5, 5, 10}}) {
    EXPECT_EQ(surface->BeginDraw(&r, IID_ID2D1DeviceContext, object.out_void(), &offset), E_INVALIDARG)
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  EXPECT_EQ(surface->Resize(16385, 1), E_INVALIDARG);

  // Visuals show surfaces of their own device only.
  auto other = composition_device(d2d.get());
  // Both composition devices share one Direct2D device, so the refusal below shows that sharing it
  // does not make their surfaces interchangeable.
  ptr<IDCompositionVisual> visual;
  ASSERT_EQ(other->CreateVisual(visual.out()), S_OK);
  EXPECT_EQ(visual->SetContent(surface.get()), E_INVALIDARG);
  EXPECT_EQ(visual->SetContent(factory.get()), E_INVALIDARG);
  // Null is a valid content, unlike an object that is no surface.
  EXPECT_EQ(visual->SetContent(nullptr), S_OK);

  // Without a Direct2D device there is nothing to draw with.
  auto bare = composition_device(nullptr);
  ptr<IDCompositionVirtualSurface> undrawable;
  // Creating the surface succeeds without a rendering device; the lack of one is reported by
  // BeginDraw.
  ASSERT_EQ(bare->CreateVirtualSurface(20, 20, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_ALPHA_MODE_PREMULTIPLIED, undrawable.out()),
            S_OK);
  EXPECT_EQ(undrawable->BeginDraw(nullptr, IID_ID2D1DeviceContext, object.out_void(), &offset), E_INVALIDARG);
}

}  // namespace
